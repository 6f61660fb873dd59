/*
 * Registers a Qt binary resource file for the object's lifetime and reads the template, sound,
 * logo and help page from it. Template, HasSound and Logo first check that registration succeeded.
 * The default constructor picks the file from two candidate paths built from the executable's
 * folder.
 */
#include "shell/ResourceLibrary.h"

#include "l10n/UiLanguage.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QResource>

namespace {

const QString DataFileName = QStringLiteral("Data.rcc");

QString withSlash(const QString &folder)
{
    // The added slash lets file names be appended directly, whether or not the folder came with a
    // slash.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

TResourceLibrary::TResourceLibrary()
    : TResourceLibrary(FindDataFile(ProgramPath()))
{
}

TResourceLibrary::TResourceLibrary(const QString &rccPath)
    : m_path(rccPath)
{
    // An empty path or a failed registration leaves m_loaded false, so the destructor then
    // unregisters nothing.
    m_loaded = !m_path.isEmpty() && QResource::registerResource(m_path);
}

TResourceLibrary::~TResourceLibrary()
{
    if (m_loaded)
        QResource::unregisterResource(m_path);
}

QStringList TResourceLibrary::DataFileCandidates(const QString &programFolder)
{
    const QString folder = withSlash(programFolder);
    return {folder + DataFileName,
            QDir::cleanPath(folder + QStringLiteral(STRANDLINE_DATA_FROM_BIN)) + u'/' + DataFileName};
}

QString TResourceLibrary::FindDataFile(const QString &programFolder)
{
    for (const QString &candidate : DataFileCandidates(programFolder)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QString TResourceLibrary::Template() const
{
    if (!m_loaded)
        return QString();
    QFile file(LocalisedResource(QStringLiteral(":/Template")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    // Because empty text returns here, the split below yields at least one element, so last() has
    // something to check.
    if (text.isEmpty())
        return QString();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // A line end at the very end closes the last line; it does not start another one.
    if (lines.last().isEmpty())
        lines.removeLast();
    // For example, "a\rb\n" splits into "a", "b" and "", the last is dropped, and the result is
    // "a\r\nb\r\n".
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QUrl TResourceLibrary::HelpUrl()
{
    // Prefixing "qrc" to a ":/" path gives a qrc: URL.
    return QUrl(QStringLiteral("qrc") + LocalisedResource(QStringLiteral(":/HTML/Help")));
}

bool TResourceLibrary::HasSound() const
{
    return m_loaded && QFileInfo(QStringLiteral(":/NotifySND")).isFile();
}

QImage TResourceLibrary::Logo(const QSize &bounds) const
{
    if (!m_loaded)
        return QImage();
    QImageReader reader(QStringLiteral(":/LOGO"));
    reader.setDecideFormatFromContent(true);
    const QSize own = reader.size();
    // Scaling is set only when bounds are given and the drawing reports its own size; otherwise
    // the logo is read at its own size.
    if (!bounds.isEmpty() && own.isValid())
        reader.setScaledSize(own.scaled(bounds, Qt::KeepAspectRatio));
    return reader.read();
}
