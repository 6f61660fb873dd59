/*
 * Connects the caller's callback to each screen's geometry signal and to the application's screen
 * added, removed and primary-screen signals, all with `context` as receiver so that every
 * connection ends with it.
 */
#include "platform/ScreenLayout.h"

#include <QGuiApplication>
#include <QScreen>

void OnScreenLayoutChange(QObject *context, const std::function<void()> &changed)
{
    if (!qGuiApp)
        return;
    const auto watchScreen = [context, changed](QScreen *screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context, changed);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    // A newly added screen is watched for geometry changes before the caller hears of it.
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, context, [watchScreen, changed](QScreen *screen) {
        watchScreen(screen);
        changed();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, context, changed);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, context, changed);
}
