/*
 * Turns a desktop entry's Exec string into a program-and-argument list without a shell.
 * ExecArguments walks the line one character at a time, tracking quoting, and feeds text into
 * TArgumentBuilder, which collects the current argument and commits it at blanks. Field codes go
 * through ExpandFieldCode, which reports whether the URL was placed so that it can be appended
 * otherwise. FindProgram resolves a program name against a PATH value.
 */
#include "platform/xdg/ExecLine.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Builds the argument list while the line is read.
class TArgumentBuilder {
public:
    void Append(const QString &text)
    {
        m_current += text;
        m_open = true;
    }
    void Append(QChar c)
    {
        m_current += c;
        m_open = true;
    }
    // An argument that may be empty ("") has begun.
    void Open() { m_open = true; }
    // Commits only an argument that something opened, so runs of blanks add nothing while a quoted
    // "" still adds one empty argument.
    void Finish()
    {
        if (m_open)
            m_arguments.append(m_current);
        m_current.clear();
        m_open = false;
    }
    bool InArgument() const { return m_open; }
    QStringList &Arguments() { return m_arguments; }

private:
    QStringList m_arguments;
    QString m_current;
    bool m_open = false;
};

bool EscapableInQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

bool IsUrlCode(QChar code)
{
    return code == QLatin1Char('u') || code == QLatin1Char('U') || code == QLatin1Char('f') || code == QLatin1Char('F');
}

// Expands the field code `code`; true when it stood for the URL.
bool ExpandFieldCode(QChar code, const TDesktopEntry &entry, const QString &url, TArgumentBuilder &builder)
{
    switch (code.unicode()) {
    case 'u':
    case 'U':
    case 'f':
    case 'F':
        builder.Append(url);
        return true;
    case '%':
        builder.Append(QLatin1Char('%'));
        break;
    // The current argument is finished first so that "--icon" stands alone; the icon then opens a
    // new argument that the next blank or the end of the line commits. With no icon, nothing is
    // added.
    case 'i':
        if (!entry.Icon.isEmpty()) {
            builder.Finish();
            builder.Arguments().append(QStringLiteral("--icon"));
            builder.Append(entry.Icon);
        }
        break;
    case 'c':
        builder.Append(entry.Name);
        break;
    case 'k':
        builder.Append(entry.FilePath);
        break;
    default:  // deprecated or unknown: removed
        break;
    }
    return false;
}

} // namespace

std::optional<QStringList> ExecArguments(const TDesktopEntry &entry, const QString &url)
{
    const QString &line = entry.Exec;
    TArgumentBuilder builder;
    bool quoted = false;
    qsizetype quoteStart = 0;
    bool urlPlaced = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool hasNext = i + 1 < line.size();
        // A trailing "%" has no code after it and falls through to the branches below as a literal
        // character. Inside quotes a URL code passes only as exactly "\"%u\"": the "%" sits at
        // quoteStart + 1 and a quote follows.
        if (c == QLatin1Char('%') && hasNext) {
            // Quoted together with other text (sh -c "browser %u"), the URL would become part of
            // what the program reads as a script; only a quoted "%u" on its own is one argument.
            if (quoted && IsUrlCode(line[i + 1])
                && (i != quoteStart + 1 || i + 2 >= line.size() || line[i + 2] != QLatin1Char('"')))
                return std::nullopt;
            // The call comes before "||", so every code is expanded even after the URL was placed;
            // a second %u inserts the URL again.
            urlPlaced = ExpandFieldCode(line[++i], entry, url, builder) || urlPlaced;
        } else if (quoted) {
            if (c == QLatin1Char('\\') && hasNext && EscapableInQuotes(line[i + 1]))
                builder.Append(line[++i]);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                builder.Append(c);
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            builder.Finish();
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            quoteStart = i;
            builder.Open();
        } else if (c == QLatin1Char('\\') && hasNext) {
            builder.Append(line[++i]);
        } else {
            builder.Append(c);
        }
    }
    if (quoted)
        return std::nullopt;
    builder.Finish();
    QStringList arguments = builder.Arguments();
    // A line of blanks only, or one starting with "", names no program.
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    if (!urlPlaced)
        arguments.append(url);
    return arguments;
}

QString FindProgram(const QString &program, const QString &searchPath)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? program : QString();
    }
    // Empty parts of the PATH are dropped rather than read as the current folder.
    QStringList dirs = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Without a PATH, the folders the C library searches then.
    if (dirs.isEmpty())
        dirs = QStringList{QStringLiteral("/bin"), QStringLiteral("/usr/bin")};
    return QStandardPaths::findExecutable(program, dirs);
}
