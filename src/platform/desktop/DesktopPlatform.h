#pragma once
// The platform's implementations for the desktop the program runs on, chosen once at start-up
// from Qt's platform: the X11 ones on "xcb", the null ones on any other; the bar's shell is the
// Wayland layer shell wherever the compositor offers it (AppBarShellChoice.h).

#include <QObject>

#include <memory>

class AppBarShell;
class DesktopWindows;
class ExternalBrowser;
class GlobalHotKey;
class SingleInstance;
class SoundPlayer;

// A new shell for this desktop, owned by `parent`, for the program's bar. Needs the
// QGuiApplication.
AppBarShell *CreateAppBarShell(QObject *parent);

// The user's instance lock (a lock file in the runtime folder). Needs no application object:
// the program asks for it before anything else.
std::unique_ptr<SingleInstance> CreateSingleInstance();
// The notification sound player. Needs the QCoreApplication.
std::unique_ptr<SoundPlayer> CreateSoundPlayer();
// Global hot keys: grabbed on the X server, refused on other platforms. Needs the
// QGuiApplication and must be destroyed before it.
std::unique_ptr<GlobalHotKey> CreateGlobalHotKey();
// The other programs' windows: from the window manager on X11, none on other platforms. Needs
// the QGuiApplication and must be destroyed before it. The X11 one shows the windows it hid
// again when the application is about to quit.
std::unique_ptr<DesktopWindows> CreateDesktopWindows();
// The user's default web browser, from the desktop's MIME associations (xdg/).
std::unique_ptr<ExternalBrowser> CreateExternalBrowser();
