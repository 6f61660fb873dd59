/*
 * Builds the factory defaults for every setting and keeps two global records: the live settings
 * and the defaults. The defaults depend on the primary monitor. Its index becomes the monitor, its
 * width the floating bar's width, and its top-left corner the floating bar's origin. Until
 * SetDefaultSettings runs, DefaultSettings holds only the member initialisers of TSettings.
 */
#include "settings/Settings.h"

#include "colors/ColorNames.h"

TSettings Settings;
TSettings DefaultSettings;

namespace {

// Every default font is Arial, so only size, colour and style vary between the six fonts below.
TFontDescription arial(int size, TColor color, TFontStyles style)
{
    return TFontDescription{QStringLiteral("Arial"), size, color, style};
}

} // namespace

TSettings MakeDefaultSettings(int primaryIndex, const QRect &primaryGeometry)
{
    TSettings s;
    s.Position = abeTop;
    s.Monitor = primaryIndex;
    s.Height = 50;
    // The floating bar starts as wide as the primary monitor, at that monitor's top-left corner.
    s.FloatWidth = primaryGeometry.width();
    s.FloatHeight = 60;
    s.FloatTop = primaryGeometry.top();
    s.FloatLeft = primaryGeometry.left();
    s.Fixed = true;
    s.AutoHide = false;
    s.ShowSubTicker = true;
    s.ShowButtons = true;
    s.ShowTickerOnNotify = true;
    s.PlaySoundOnNotify = true;
    s.SoundFile = QStringLiteral("Standard");
    s.Style = QStringLiteral("User");
    s.TopColorFrom = 15845017;
    s.TopColorTo = 14718295;
    s.TopFont = arial(10, clWhite, fsBold);
    s.TopHighlightFont = arial(8, clYellow, 0);
    s.TopSeparatorFont = arial(10, clYellow, fsBold);
    s.TopSpeed = 3;
    s.TopSeparator = QStringLiteral("+++");
    s.TopHighlighterToken = QStringLiteral("#");
    s.BottomColorFrom = 13663545;
    s.BottomColorTo = 9716517;
    s.BottomFont = arial(10, clWhite, 0);
    s.BottomHighlightFont = arial(10, clYellow, 0);
    s.BottomSeparatorFont = arial(10, clYellow, 0);
    s.BottomSpeed = 2;
    s.BottomSeparator = QStringLiteral("+++");
    s.BottomHighlighterToken = QStringLiteral("#");
    s.BgColorFrom = clWhite;
    s.BgColorTo = 12352579;
    s.DrawingStyle = 0;
    s.FadeAlignment = 2;
    s.FadeTopSpeed = 6;
    s.FadeBottomSpeed = 4;
    s.SuperOnTop = true;
    s.MsgDock = true;
    s.MsgTop = 0;
    // Half the screen width as an unsigned number, minus half the window's default width.
    s.MsgLeft = std::int32_t(std::uint32_t(primaryGeometry.width()) / 2u) - 250;
    // With MsgLeft above, the 500-wide window is centred on a 1920-pixel monitor: 1920 / 2 - 250 =
    // 710.
    s.MsgHeight = 300;
    s.MsgWidth = 500;
    s.MsgAlwaysOnTop = false;
    // 900000 milliseconds is 15 minutes.
    s.UpdateInterval = 900000;
    s.Update = QStringLiteral("Minute");
    s.ProxyUse = false;
    s.ProxyBasicAuthentication = false;
    s.ProxyPort = 0;
    s.Warnings = true;
    s.Active = false;
    s.MaxFeeds = -1;
    s.AllowFeedChange = true;
    s.ShowFeedConfig = true;
    s.ShowDesignConfig = true;
    s.ShowConnectionConfig = true;
    s.ShowOnlyTopTicker = false;
    s.PresentationMode = false;
    // The prefix compare ignores case, so "STRG+" matches "Strg+". This gives scCtrl | 80 for P,
    // which is 0x4050.
    s.PMShortCut = TextToShortCut(QStringLiteral("STRG+P"));
    s.PMAutoHide = true;
    s.ShowLogo = false;
    s.LogoWidth = 120;
    s.NoExit = false;
    s.NoUpdateLimit = false;
    s.NoContextMenu = false;
    s.Terminal_Compatibility_Mode = false;
    s.HideDesktop = false;
    s.HidePMConfig = false;
    s.HideSaveAsMenu = false;
    s.NoResizeGrip = false;
    return s;
}

void SetDefaultSettings(int primaryIndex, const QRect &primaryGeometry)
{
    // The whole record is replaced on each call. Fields that MakeDefaultSettings never sets, such
    // as ProxyHost, go back to their initialisers.
    DefaultSettings = MakeDefaultSettings(primaryIndex, primaryGeometry);
}
