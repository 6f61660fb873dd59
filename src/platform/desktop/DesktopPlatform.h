#pragma once
// The platform's implementations for the desktop the program runs on, chosen once at start-up
// from Qt's platform: the X11 ones on "xcb", the null ones on any other.

#include <QObject>

class AppBarShell;

// A new shell for this desktop, owned by `parent`. Needs the QGuiApplication.
AppBarShell *CreateAppBarShell(QObject *parent);

// Creates the shells for this desktop, owned by the application, and installs them
// (AppBarShell::Instance). Call once, after the QApplication and before the first bar.
void InstallDesktopPlatform();
