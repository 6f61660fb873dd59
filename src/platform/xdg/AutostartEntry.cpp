/*
 * Writes, reads and removes one desktop entry file at m_filePath. EntryText builds the entry for a
 * program path, SwitchOn writes it whole through QSaveFile, IsOn parses it with TDesktopEntry, and
 * SwitchOff deletes it; both switches clear the error first and set it only on failure.
 */
#include "platform/xdg/AutostartEntry.h"

#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/XdgDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// A value of a key file: backslash, newline, tab and carriage return escaped.
QString EscapedValue(const QString &value)
{
    // Escaping keeps a value on one line of the key file: a newline in a path becomes backslash n
    // rather than a line break.
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// One argument of an Exec line: in double quotes when it holds a character the line reserves
// (inside them " ` $ \ get a backslash), and every "%" doubled, so that no field code arises.
QString ExecArgument(const QString &argument)
{
    // Example: /opt/100%/strandline holds no reserved character and becomes /opt/100%%/strandline;
    // /opt/my apps/strandline holds a space and is put in double quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    // Quoting is decided on the original argument; "%" is not reserved, so the doubling changes
    // nothing here.
    const bool needsQuotes = std::any_of(argument.cbegin(), argument.cend(),
                                         [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return quoted;
    QString inside;
    for (const QChar c : quoted) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            inside += u'\\';
        inside += c;
    }
    return u'"' + inside + u'"';
}

} // namespace

// Example: a configHome of ~/.config gives ~/.config/autostart/strandline.desktop.
TAutostartEntry::TAutostartEntry(const QString &configHome, const QString &program)
    : m_filePath(configHome + QStringLiteral("/autostart/") + Id)
    , m_program(program)
{
}

TAutostartEntry TAutostartEntry::OfThisProgram()
{
    // The configuration folder is the one TXdgDirs reads from the process environment.
    const TXdgDirs dirs = TXdgDirs::FromEnvironment(QProcessEnvironment::systemEnvironment());
    return TAutostartEntry(dirs.ConfigHome, QCoreApplication::applicationFilePath());
}

bool TAutostartEntry::IsOn() const
{
    // When Read gives no entry the setting is off, as it is for an entry marked Hidden.
    const std::optional<TDesktopEntry> entry = TDesktopEntry::Read(m_filePath, Id);
    return entry && !entry->Hidden;
}

QByteArray TAutostartEntry::EntryText(const QString &program)
{
    // Exec gets the path quoted as a command-line argument and then key-file escaped, the order a
    // reader undoes in reverse; TryExec is a plain path and gets only the key-file escaping.
    const QString text = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Strandline\n"
        "Comment=Headlines of RSS and Atom feeds scrolling along the edge of the screen\n"
        "Comment[de]=Schlagzeilen aus RSS- und Atom-Feeds als Laufband am Bildschirmrand\n"
        "Exec=%1\n"
        "TryExec=%2\n"
        "Icon=strandline\n"
        "Terminal=false\n"
        "StartupNotify=false\n")
        .arg(EscapedValue(ExecArgument(program)), EscapedValue(program));
    return text.toUtf8();
}

bool TAutostartEntry::SwitchOn()
{
    m_error.clear();
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        m_error = QCoreApplication::translate("TAutostartEntry", "Der Ordner „%1“ kann nicht angelegt werden.").arg(folder);
        return false;
    }
    // QSaveFile writes a temporary file and renames it over the entry only on commit, so a failure
    // leaves any earlier entry intact.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(EntryText(m_program)) < 0 || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool TAutostartEntry::SwitchOff()
{
    m_error.clear();
    QFile file(m_filePath);
    // QFile::exists follows symbolic links, so a link to nothing would pass as absent; the
    // isSymLink test removes such a link too. A file already absent counts as switched off.
    if (!file.exists() && !QFileInfo(m_filePath).isSymLink())
        return true;
    if (!file.remove()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
