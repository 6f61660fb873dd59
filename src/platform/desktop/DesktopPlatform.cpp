/*
 * Builds each platform service for the running session. Qt's platform name and X connection decide
 * between the X11 and null implementations, and a Wayland connection is opened only to see whether
 * it offers the layer shell. The instance lock, the sound player and the browser each have a
 * single implementation.
 */
#include "platform/desktop/DesktopPlatform.h"

#include "platform/NullAppBarShell.h"
#include "platform/NullDesktopWindows.h"
#include "platform/NullGlobalHotKey.h"
#include "platform/desktop/AppBarShellChoice.h"
#include "platform/multimedia/SoundEffectPlayer.h"
#include "platform/posix/FlockSingleInstance.h"
#include "platform/x11/X11AppBarShell.h"
#include "platform/x11/X11DesktopWindows.h"
#include "platform/x11/X11GlobalHotKey.h"
#include "platform/wayland/LayerShellAppBarShell.h"
#include "platform/wayland/WaylandClient.h"
#include "platform/xdg/XdgExternalBrowser.h"

#include <QGuiApplication>

namespace {

// Qt's connection to the X server, or none on another platform.
xcb_connection_t *XConnection()
{
    // The native X11 interface is asked only under Qt's xcb platform, and even there it may give
    // no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

AppBarShell *CreateAppBarShell(QObject *parent)
{
    // Only a session that names a Wayland compositor is asked for one.
    std::unique_ptr<WaylandClient> wayland = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? nullptr : WaylandClient::Connect();
    xcb_connection_t *connection = XConnection();
    // The Wayland connection moves into the layer-shell shell when that wins; otherwise it is
    // released when this function returns.
    switch (ChooseAppBarShell({connection != nullptr, wayland && wayland->LayerShell()})) {
    case TAppBarShellKind::LayerShell: return new LayerShellAppBarShell(std::move(wayland), parent);
    case TAppBarShellKind::X11: return new X11AppBarShell(connection, parent);
    case TAppBarShellKind::None: break;
    }
    // The None case and any unlisted value end here with the null shell.
    return new NullAppBarShell(parent);
}

std::unique_ptr<SingleInstance> CreateSingleInstance()
{
    return std::make_unique<FlockSingleInstance>();
}

std::unique_ptr<SoundPlayer> CreateSoundPlayer()
{
    return std::make_unique<SoundEffectPlayer>();
}

std::unique_ptr<GlobalHotKey> CreateGlobalHotKey()
{
    // Hot keys use Qt's own X connection; on any other platform they fall back to the null
    // implementation.
    if (xcb_connection_t *connection = XConnection())
        return std::make_unique<X11GlobalHotKey>(connection);
    return std::make_unique<NullGlobalHotKey>();
}

std::unique_ptr<DesktopWindows> CreateDesktopWindows()
{
    if (xcb_connection_t *connection = XConnection())
        return std::make_unique<X11DesktopWindows>(connection);
    return std::make_unique<NullDesktopWindows>();
}

std::unique_ptr<ExternalBrowser> CreateExternalBrowser()
{
    return std::make_unique<XdgExternalBrowser>();
}
