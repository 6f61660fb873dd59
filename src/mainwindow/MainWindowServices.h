#pragma once
// What the main window needs of the desktop, handed in by the program's start (the real
// platform) or by a test (its doubles). Absent services are skipped where they are used.

#include <QRect>

#include <functional>
#include <vector>

class AppBarShell;
class DesktopWindows;
class ExternalBrowser;
class GlobalHotKey;
class SoundPlayer;
class TResourceLibrary;

// The monitors, in the desktop's order, with the index of the primary one.
struct TMonitors {
    std::vector<QRect> Rects;
    int Primary = 0;
};

// The monitors of the running desktop (Qt's screens).
TMonitors DesktopMonitors();

struct TMainWindowServices {
    AppBarShell *Shell = nullptr;  // handed to the bar (TAppBar::Shell); none: the bar docks nowhere
    SoundPlayer *Sound = nullptr;
    GlobalHotKey *HotKeys = nullptr;
    DesktopWindows *Windows = nullptr;
    ExternalBrowser *Browser = nullptr;
    const TResourceLibrary *Resources = nullptr;
    std::function<TMonitors()> Monitors;  // none: DesktopMonitors
    // Loading and saving the settings and subscriptions; none: the program's own store
    // (LoadSettings and SaveSettings of ProgramSettings.h).
    std::function<void()> LoadSettings;
    std::function<void()> SaveSettings;
};
