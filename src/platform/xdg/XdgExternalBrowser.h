#pragma once
// XdgExternalBrowser: the default browser as the freedesktop.org desktops register it. The
// handler of the URL's scheme ("x-scheme-handler/http" for "http://…") comes from the MIME
// associations (MimeApps.h); its Exec line is started with the URL as one argument (ExecLine.h),
// detached, without a shell. Without a handler the URL goes to the desktop's "open" (xdg-open),
// started the same way. A text without a scheme starts nothing: it is no URL, and one that
// begins with "-" would reach the program as an option.
//
// The environment given (the program's own by default) is where the folders and the PATH are
// read, and what the started program gets.

#include "platform/ExternalBrowser.h"

#include <QProcessEnvironment>
#include <QStringList>

class XdgExternalBrowser : public ExternalBrowser {
public:
    explicit XdgExternalBrowser(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // EINVAL, and nothing started, for a text without a scheme.
    TBrowserLaunch Launch(const QString &url) override;

    // The desktop's "open" program.
    static QString DesktopOpenProgram() { return QStringLiteral("xdg-open"); }
    // The scheme of `url` in lower case ("http" for "HTTP://a"); empty when it has none.
    static QString UrlScheme(const QString &url);

private:
    // Starts `command` (program and arguments) detached; 0 or the errno value of the failure.
    int Start(const QStringList &command, const QString &workingDirectory) const;

    QProcessEnvironment m_environment;
};
