/*
 * Opens a URL with its scheme's registered handler, or with the desktop's open program when none
 * is usable. Launch extracts the scheme, builds the folders from the stored environment on each
 * call, looks up the handler through DefaultApplication and turns its Exec line into arguments.
 * Start then resolves the program on PATH and starts it detached, reporting errno-style codes.
 */
#include "platform/xdg/XdgExternalBrowser.h"

#include "platform/xdg/ExecLine.h"
#include "platform/xdg/MimeApps.h"
#include "platform/xdg/XdgDirs.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

namespace {

bool IsSchemeChar(QChar c, bool first)
{
    const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    if (first)
        return letter;
    return letter || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
           || c == QLatin1Char('.');
}

} // namespace

XdgExternalBrowser::XdgExternalBrowser(QProcessEnvironment environment) : m_environment(std::move(environment)) {}

QString XdgExternalBrowser::UrlScheme(const QString &url)
{
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return {};
    for (qsizetype i = 0; i < colon; ++i) {
        if (!IsSchemeChar(url[i], i == 0))
            return {};
    }
    return url.left(colon).toLower();
}

TBrowserLaunch XdgExternalBrowser::Launch(const QString &url)
{
    const QString scheme = UrlScheme(url);
    if (scheme.isEmpty())
        return {TBrowserLaunch::TVia::BrowserCommand, EINVAL};
    const TXdgDirs dirs = TXdgDirs::FromEnvironment(m_environment);
    const QString searchPath = m_environment.value(QStringLiteral("PATH"));
    if (const std::optional<TDesktopEntry> browser =
            DefaultApplication(QStringLiteral("x-scheme-handler/") + scheme, dirs, searchPath)) {
        // When the handler's line cannot be built for this URL, such as a %u inside a longer
        // quoted text, the open program is used instead.
        if (const std::optional<QStringList> command = ExecArguments(*browser, url))
            return {TBrowserLaunch::TVia::BrowserCommand, Start(*command, browser->WorkingDirectory)};
    }
    return {TBrowserLaunch::TVia::DesktopOpen, Start({DesktopOpenProgram(), url}, QString())};
}

int XdgExternalBrowser::Start(const QStringList &command, const QString &workingDirectory) const
{
    const QString &name = command.first();
    const QString program = FindProgram(name, m_environment.value(QStringLiteral("PATH")));
    if (program.isEmpty())
        return name.contains(QLatin1Char('/')) && QFileInfo::exists(name) ? EACCES : ENOENT;
    if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        return ENOENT;

    QProcess process;
    process.setProgram(program);
    process.setArguments(command.mid(1));
    process.setProcessEnvironment(m_environment);
    process.setWorkingDirectory(workingDirectory);
    // Found and executable, yet not started: the file is no program the system can run.
    return process.startDetached() ? 0 : ENOEXEC;
}
