/*
 * Builds the desktop's monitor list from Qt's screens, in Qt's order, noting which index is the
 * primary screen.
 */
#include "mainwindow/MainWindowServices.h"

#include <QGuiApplication>
#include <QScreen>

TMonitors DesktopMonitors()
{
    TMonitors monitors;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen == QGuiApplication::primaryScreen())
            monitors.Primary = int(monitors.Rects.size());
        monitors.Rects.push_back(screen->geometry());
    }
    return monitors;
}
