#pragma once
// TSettings: every setting of the program in one record. Each field is named after the value
// it is stored under (see SettingsStore.h). `Settings` holds the live values, `DefaultSettings`
// the factory defaults that stand in for every value the store lacks.

#include "codes/StoredCodes.h"
#include "colors/Color.h"
#include "settings/FontDescription.h"
#include "settings/ShortCut.h"

#include <QRect>
#include <QString>

#include <cstdint>

struct TSettings {
    TAppBarEdge Position = abeLeft;     // abeTop, abeBottom or abeFloat (abeLeft: none read yet)
    std::int32_t Monitor = 0;
    std::int32_t Height = 0;
    std::int32_t FloatWidth = 0;   // right edge of the floating bar (a coordinate)
    std::int32_t FloatHeight = 0;  // bottom edge of the floating bar (a coordinate)
    std::int32_t FloatTop = 0;
    std::int32_t FloatLeft = 0;
    bool Fixed = false;
    bool AutoHide = false;
    bool ShowSubTicker = false;
    bool ShowButtons = false;
    bool ShowTickerOnNotify = false;
    bool PlaySoundOnNotify = false;
    QString SoundFile;
    QString Style;
    TColor TopColorFrom = clBlack;
    TColor TopColorTo = clBlack;
    TFontDescription TopFont;
    TFontDescription TopHighlightFont;
    TFontDescription TopSeparatorFont;
    std::int32_t TopSpeed = 0;
    QString TopSeparator;
    QString TopHighlighterToken;
    TColor BottomColorFrom = clBlack;
    TColor BottomColorTo = clBlack;
    TFontDescription BottomFont;
    TFontDescription BottomHighlightFont;
    TFontDescription BottomSeparatorFont;
    std::int32_t BottomSpeed = 0;
    QString BottomSeparator;
    QString BottomHighlighterToken;
    TColor BgColorFrom = clBlack;
    TColor BgColorTo = clBlack;
    std::uint8_t DrawingStyle = 0;   // dsScrollHorizontal 0, dsBlending 1
    std::uint8_t FadeAlignment = 0;  // 0 left, 1 right, 2 centre
    std::int32_t FadeTopSpeed = 0;
    std::int32_t FadeBottomSpeed = 0;
    bool SuperOnTop = false;
    bool MsgDock = false;
    std::int32_t MsgTop = 0;
    std::int32_t MsgLeft = 0;
    std::int32_t MsgHeight = 0;
    std::int32_t MsgWidth = 0;
    bool MsgAlwaysOnTop = false;
    std::int32_t UpdateInterval = 0;  // milliseconds
    QString Update;                   // "Start", "Minute" or "Hour"
    bool ProxyUse = false;
    bool ProxyBasicAuthentication = false;
    QString ProxyHost;
    QString ProxyUsername;
    QString ProxyPassword;  // in clear, in memory only
    std::int32_t ProxyPort = 0;
    bool Warnings = false;
    // Lock-down values of an administrator; read only while Active.
    bool Active = false;
    std::int32_t MaxFeeds = 0;
    bool AllowFeedChange = false;
    bool ShowFeedConfig = false;
    bool ShowDesignConfig = false;
    bool ShowConnectionConfig = false;
    bool ShowOnlyTopTicker = false;
    bool PresentationMode = false;
    TShortCut PMShortCut = 0;
    bool PMAutoHide = false;
    bool ShowLogo = false;
    std::int32_t LogoWidth = 0;
    bool NoExit = false;
    bool NoUpdateLimit = false;
    bool NoContextMenu = false;
    bool Terminal_Compatibility_Mode = false;
    bool HideDesktop = false;  // not stored
    bool HidePMConfig = false;
    bool HideSaveAsMenu = false;
    bool NoResizeGrip = false;

    bool operator==(const TSettings &) const = default;
};

// The factory defaults for a desktop whose primary monitor has index `primaryIndex` and the
// geometry `primaryGeometry`.
TSettings MakeDefaultSettings(int primaryIndex, const QRect &primaryGeometry);

extern TSettings Settings;
extern TSettings DefaultSettings;

// Fills `DefaultSettings` (see MakeDefaultSettings).
void SetDefaultSettings(int primaryIndex, const QRect &primaryGeometry);
