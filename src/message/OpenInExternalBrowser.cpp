/*
 * Hands link targets to the user's web browser. IsExternalLink picks the targets that leave the
 * window, and BrowserArgument percent-encodes their double quotes. LaunchExternalBrowser passes
 * the encoded URL through BrowserUrl and starts the browser. OpenInExternalBrowser adds an error
 * box when the start fails.
 */
#include "message/OpenInExternalBrowser.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

QString failureText(const TBrowserLaunch &launch, const QString &url)
{
    // The text names how the browser was started: by the browser command, or otherwise through the
    // shell.
    const QString text = launch.Via == TBrowserLaunch::TVia::BrowserCommand
        ? QCoreApplication::translate("OpenInExternalBrowser",
                                      "Fehler Nr. %1 beim Aufruf von \"%2\" über den externen Browser.")
        : QCoreApplication::translate("OpenInExternalBrowser",
                                      "Fehler Nr. %1 beim Aufruf (via Shell) von \"%2\" über den externen Browser.");
    // %1 gets the failure number and %2 the URL as the caller gave it, not the encoded argument.
    return text.arg(QString::number(launch.ErrorNumber), url);
}

} // namespace

bool IsExternalLink(const QString &target)
{
    static const QLatin1String prefixes[] = {QLatin1String("http://"), QLatin1String("https://"),
                                             QLatin1String("ftp://"), QLatin1String("news://"),
                                             QLatin1String("mailto:")};
    for (const QLatin1String prefix : prefixes) {
        if (target.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString BrowserArgument(const QString &url)
{
    QString argument = url;
    // For example, a"b becomes a%22b, so the URL stays one argument.
    argument.replace(u'"', QStringLiteral("%22"));
    return argument;
}

std::optional<TBrowserLaunch> LaunchExternalBrowser(ExternalBrowser *browser, const QString &url)
{
    if (!browser)
        return std::nullopt;
    // BrowserUrl gets the encoded argument; when it returns no value the link is refused and no
    // browser starts.
    const std::optional<QString> browserUrl = BrowserUrl(BrowserArgument(url));
    if (!browserUrl)
        return std::nullopt;
    return browser->Launch(*browserUrl);
}

void OpenInExternalBrowser(ExternalBrowser *browser, QWidget *owner, const QString &url)
{
    const std::optional<TBrowserLaunch> launch = LaunchExternalBrowser(browser, url);
    // A missing launch (no browser, or a refused link) and a started one both end here, so only a
    // failed start is reported.
    if (!launch || launch->Started())
        return;
    // The box runs an event loop: its owner, and the box with it, may go meanwhile.
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, QCoreApplication::translate("OpenInExternalBrowser", "Fehler"),
                        failureText(*launch, url), QMessageBox::NoButton, owner);
    box->addButton(QCoreApplication::translate("OpenInExternalBrowser", "Abbrechen"), QMessageBox::RejectRole);
    box->exec();
    // Deleting the null pointer left behind when the owner took the box with it does nothing.
    delete box.data();
}
