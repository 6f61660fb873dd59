#include "platform/desktop/DesktopPlatform.h"

#include "platform/NullAppBarShell.h"
#include "platform/x11/X11AppBarShell.h"

#include <QGuiApplication>

AppBarShell *CreateAppBarShell(QObject *parent)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
            return new X11AppBarShell(x11->connection(), parent);
    return new NullAppBarShell(parent);
}

void InstallDesktopPlatform()
{
    AppBarShell::Install(CreateAppBarShell(QCoreApplication::instance()));
}
