/*
 * Pushes the global Settings onto the main window, its ticker, the message window, the update
 * timer and the desktop services. ApplySettings runs the steps in a fixed order: panels and
 * position first, then the edge, the ticker, the monitor, auto-hide and the glyph colours, which
 * read the button anchors that applyPosition set. After these come a feed reload when FeedsChanged
 * is set, the timer, and the lock-down when Settings.Active is set, and finally repaints and a
 * resize. Some steps write back into Settings: applyMonitor replaces a missing monitor index, and
 * the floating case fills in a rectangle left at its defaults.
 */
#include "mainwindow/ApplySettings.h"

#include "colors/ResolvedColor.h"
#include "message/GlyphButton.h"
#include "message/MessageForm.h"
#include "platform/DesktopWindows.h"
#include "platform/GlobalHotKey.h"
#include "settings/FontDescriptionQFont.h"
#include "settings/Settings.h"
#include "shell/FeedRefresh.h"
#include "shell/HttpSettingsFromSettings.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PaintBox.h"
#include "shell/ResourceLibrary.h"
#include "ticker/Ticker.h"

#include <QAction>
#include <QTimer>

namespace {

using TAnchor = TGlyphButton::TAnchor;

TTickerFont tickerFont(const TFontDescription &font)
{
    // The colour travels beside the QFont, since a QFont holds none.
    return TTickerFont{ToQFont(font), font.Color};
}

void setButton(TGlyphButton &button, TAnchor anchor, const QString &caption = QString())
{
    button.SetAnchor(anchor);
    // An empty caption keeps the button's current glyph, so only the anchor changes.
    if (!caption.isEmpty())
        button.SetCaption(caption);
}

// The message window: hidden, its switches checked as the settings say, its
// images fetched through the proxy of the settings.
void applyMessageWindow(TfrmMain &f)
{
    if (TfrmMessage *message = f.MessageWindow())
        ApplySettingsToMessageWindow(*message);
}

// Strips, button panel, dock size.
void applyPanels(TfrmMain &f)
{
    f.ShowResizePanel();
    f.imgResizeTop->setVisible(f.ShowTopResizeGrip);
    f.imgResizeBottom->setVisible(f.ShowBottomResizeGrip);
    f.ButtonPanel->setVisible(Settings.ShowButtons);
    // With the button panel shown, the bar can't shrink below 40 instead of 10; the same figure is
    // the smallest horizontal dock size.
    const int minimumHeight = Settings.ShowButtons ? 40 : 10;
    f.SetMinHeight(minimumHeight);
    f.SetMinHorzDockSize(minimumHeight);
    f.SetHorzDockSize(f.height());
    f.pbButtonPanel->update();
    // Floating-only is cleared here and set again by applyPosition only for a floating bar, so a
    // bar moved from floating to docked drops it.
    f.SetOnlyFloating(false);
}

// The bar's behaviour and the buttons by position.
void applyPosition(TfrmMain &f)
{
    switch (Settings.Position) {
    case abeTop:
    case abeBottom: {
        const bool top = Settings.Position == abeTop;
        f.SetPresentationMode(Settings.SuperOnTop);
        f.SetFlags({abfAllowTop, abfAllowBottom, abfAllowFloat});
        (top ? f.miTop : f.miBottom)->setChecked(true);
        // On a top bar the menu button sits at the bottom edge with "6" and the hide button at the
        // top; a bottom bar mirrors this with "5".
        setButton(*f.btnMenu, top ? TAnchor::Bottom : TAnchor::Top, top ? QStringLiteral("6") : QStringLiteral("5"));
        setButton(*f.btnExit, top ? TAnchor::Bottom : TAnchor::Top);
        setButton(*f.btnHide, top ? TAnchor::Top : TAnchor::Bottom);
        f.btnHide->setVisible(true);
        if (!Settings.AutoHide)
            f.btnHide->SetCaption(QStringLiteral("v"));
        break;
    }
    case abeFloat:
        f.SetPresentationMode(true);
        f.SetOnlyFloating(true);
        f.SetFlags({abfAllowFloat});
        f.miFloat->setChecked(true);
        setButton(*f.btnMenu, TAnchor::Bottom, QStringLiteral("6"));
        setButton(*f.btnExit, TAnchor::Bottom);
        f.btnHide->setVisible(false);
        // A float rectangle still equal to every default is taken as never set and replaced by the
        // window's present place. FloatWidth and FloatHeight hold right and bottom edges: a window
        // at x 100 with width 800 stores 900.
        if (Settings.FloatLeft == DefaultSettings.FloatLeft && Settings.FloatTop == DefaultSettings.FloatTop
            && Settings.FloatWidth == DefaultSettings.FloatWidth && Settings.FloatHeight == DefaultSettings.FloatHeight) {
            Settings.FloatLeft = f.x();
            Settings.FloatTop = f.y();
            Settings.FloatWidth = f.x() + f.width();
            Settings.FloatHeight = f.y() + f.height();
        }
        f.SetFloatRect(TRect{Settings.FloatLeft, Settings.FloatTop, Settings.FloatWidth, Settings.FloatHeight});
        break;
    default:
        break;
    }
}

// The monitor, the primary one when the stored one is gone.
void applyMonitor(TfrmMain &f)
{
    const TMonitors monitors = f.Monitors();
    // An index outside the list is replaced by the primary monitor's and stored back in Settings;
    // when no monitors are reported, the index is left alone.
    if (!monitors.Rects.empty() && (Settings.Monitor < 0 || Settings.Monitor >= int(monitors.Rects.size())))
        Settings.Monitor = monitors.Primary;
    f.SetMonitorRect(ChosenMonitorRect(f));
}

} // namespace

TRect ChosenMonitorRect(const TfrmMain &f)
{
    const TMonitors monitors = f.Monitors();
    // When no monitors are reported, the shell's primary screen rectangle is used instead.
    if (monitors.Rects.empty())
        return f.Shell()->PrimaryScreenRect();
    // The same range test as in applyMonitor, so a caller that runs before it still gets the
    // primary monitor.
    const bool exists = Settings.Monitor >= 0 && Settings.Monitor < int(monitors.Rects.size());
    const QRect r = monitors.Rects[size_t(exists ? Settings.Monitor : monitors.Primary)];
    // QRect's position and size become left, top, right and bottom edges: a 1920×1080 monitor at
    // 1920,0 gives {1920, 0, 3840, 1080}.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

namespace {

// Fixing, auto-hide, the hide button.
void applyAutoHide(TfrmMain &f)
{
    f.miFixTicker->setChecked(Settings.Fixed);
    // Fixing the ticker is offered only without auto-hide.
    f.miFixTicker->setEnabled(!Settings.AutoHide);
    f.SetAutoHide(Settings.AutoHide);
    // Presentation mode with its own auto-hide comes before normal auto-hide and leaves
    // always-on-top as it is.
    if (Settings.PresentationMode && Settings.PMAutoHide) {
        f.btnHide->SetCaption(QStringLiteral("v"));
    } else if (Settings.AutoHide) {
        f.SetAlwaysOnTop(true);
        f.btnHide->SetCaption(QStringLiteral("1"));
    } else {
        f.SetAlwaysOnTop(false);
        if (Settings.Position == abeTop || Settings.Position == abeBottom)
            f.btnHide->SetCaption(QStringLiteral("v"));
    }
}

// The ticker's properties.
void applyTicker(TTicker &t, QWidget &speedUpBottom)
{
    t.SetDrawingStyle(TDrawingStyle(Settings.DrawingStyle));
    // One fade alignment setting serves both ticker lines.
    t.SetTopFadeAlignment(TAlignment(Settings.FadeAlignment));
    t.SetBottomFadeAlignment(TAlignment(Settings.FadeAlignment));
    t.SetShowTickerBottom(Settings.ShowSubTicker);
    // The lower speed button is shown only together with the lower ticker line.
    speedUpBottom.setVisible(Settings.ShowSubTicker);
    t.SetTopSpeed(Settings.TopSpeed);
    t.SetBottomSpeed(Settings.BottomSpeed);
    t.SetTopFadeInterval(Settings.FadeTopSpeed);
    t.SetBottomFadeInterval(Settings.FadeBottomSpeed);
    t.SetTopColorFrom(Settings.TopColorFrom);
    t.SetTopColorTo(Settings.TopColorTo);
    t.SetTopFont(tickerFont(Settings.TopFont));
    t.SetTopHighlighterFont(tickerFont(Settings.TopHighlightFont));
    t.SetTopSeparatorFont(tickerFont(Settings.TopSeparatorFont));
    t.SetTopSeparator(Settings.TopSeparator);
    t.SetTopHighlighterToken(Settings.TopHighlighterToken);
    t.SetBottomColorFrom(Settings.BottomColorFrom);
    t.SetBottomColorTo(Settings.BottomColorTo);
    t.SetBottomFont(tickerFont(Settings.BottomFont));
    t.SetBottomHighlighterFont(tickerFont(Settings.BottomHighlightFont));
    t.SetBottomSeparatorFont(tickerFont(Settings.BottomSeparatorFont));
    t.SetBottomSeparator(Settings.BottomSeparator);
    t.SetBottomHighlighterToken(Settings.BottomHighlighterToken);
}

// Each glyph in the contrast colour of the gradient end behind it: the menu, exit and hide
// buttons that of the panel edge they sit at, floating as docked.
void applyGlyphColors(TfrmMain &f)
{
    const TColor onFrom = ContrastFontColor(Settings.BgColorFrom);
    const TColor onTo = ContrastFontColor(Settings.BgColorTo);
    f.btnSpeedUpTop->SetFontColor(onFrom);
    f.btnSpeedUpBottom->SetFontColor(onTo);
    // This must run after applyPosition, which sets the anchors read here; a floating bar anchors
    // its buttons at the bottom, so they take the end colour.
    for (TGlyphButton *button : {f.btnMenu, f.btnExit, f.btnHide})
        button->SetFontColor(button->Anchor() == TAnchor::Top ? onFrom : onTo);
}

// An unchanged period keeps the countdown running.
void applyUpdateTimer(QTimer &timer)
{
    if (Settings.Update == QLatin1String("Start")) {
        timer.stop();
        return;
    }
    // For example, a 30-minute period that is 20 minutes in still fires 10 minutes later instead
    // of restarting.
    if (!timer.isActive() || timer.interval() != Settings.UpdateInterval)
        timer.start(Settings.UpdateInterval);
}

// Presentation mode floats the bar over its docked place.
void applyPresentationMode(TfrmMain &f)
{
    f.SetRealPM(Settings.PresentationMode);
    PlacePresentationBar(f);
}

// The administrator's lock-down.
void applyLockDown(TfrmMain &f)
{
    const TMainWindowServices &services = f.Services();
    f.LogoPanel->setFixedWidth(Settings.LogoWidth);
    // LogoPicture is replaced only by a non-null logo from a loaded library; otherwise it stays as
    // it was.
    if (services.Resources && services.Resources->Loaded()) {
        const QImage logo = services.Resources->Logo();
        if (!logo.isNull())
            f.LogoPicture = logo;
    }
    // A refresh shows its progress in the panel; its end shows the panel as the settings say.
    if (!f.Refresh().isRunning()) {
        f.LogoPanel->setVisible(Settings.ShowLogo);
        f.imgLogo->setVisible(Settings.ShowLogo);
    }

    // Re-registered on every apply, so a changed shortcut takes effect at once.
    RegisterPresentationHotKey(services.HotKeys, Settings.PMShortCut);

    f.btnExit->setVisible(!Settings.NoExit);
    f.miExit->setVisible(!Settings.NoExit);
    if (Settings.NoContextMenu)
        f.Ticker->setContextMenuPolicy(Qt::NoContextMenu);

    applyPresentationMode(f);

    // In terminal compatibility mode, or without window services, desktop windows are neither
    // hidden nor restored; the bar's own window is passed as the one not to hide.
    if (!Settings.Terminal_Compatibility_Mode && services.Windows) {
        if (Settings.HideDesktop)
            services.Windows->HideShellWindows({f.winId()});
        else
            services.Windows->RestoreHiddenWindows();
    }
}

} // namespace

void PlacePresentationBar(TfrmMain &f)
{
    // A floating bar stays where it is.
    if (!Settings.PresentationMode || Settings.Position == abeFloat)
        return;
    // The place on the bar's own monitor (on the primary monitor at the origin: from 0 down,
    // or up from the screen's height), as wide as the bar was docked there; a bar that never
    // stood on that monitor (placed before it was docked, or its monitor changed) spans it.
    const TRect monitor = f.MonitorRect();
    // Starts from the bar's present horizontal span; top and bottom are filled in below.
    TRect rect{f.x(), 0, f.x() + f.width(), 0};
    // For example, a monitor from 1920 to 3840 and a bar at x 0 with width 1920 lie apart, so the
    // rectangle spans 1920 to 3840.
    if (rect.Left < monitor.Left || rect.Right > monitor.Right) {
        rect.Left = monitor.Left;
        rect.Right = monitor.Right;
    }
    if (Settings.Position == abeBottom) {
        // On a monitor with edges at 0 and 1080, a bottom bar with Height 40 gets 1040 to 1080; a
        // top bar gets 0 to 40.
        rect.Top = monitor.Bottom - Settings.Height;
        rect.Bottom = monitor.Bottom;
    } else {
        rect.Top = monitor.Top;
        rect.Bottom = monitor.Top + Settings.Height;
    }
    f.SetFloatRect(rect);
    // The rectangle is set first, so the switch to floating has it.
    f.SetEdge(abeFloat);
}

void RegisterPresentationHotKey(GlobalHotKey *hotKeys, TShortCut shortCut)
{
    if (!hotKeys)
        return;
    // Any earlier registration under the id is dropped first, so an old shortcut never stays
    // active; a shortcut of 0 means none and only unregisters.
    hotKeys->Unregister(TfrmMain::PresentationHotKeyId);
    if (shortCut == 0)
        return;
    hotKeys->Register(TfrmMain::PresentationHotKeyId, ShortCutToKeyCombination(shortCut));
}

void ApplySettings(TfrmMain &f)
{
    applyMessageWindow(f);
    applyPanels(f);
    applyPosition(f);
    // The edge is set after applyPosition has set the flags that allow it.
    f.SetEdge(Settings.Position);
    applyTicker(*f.Ticker, *f.btnSpeedUpBottom);
    applyMonitor(f);
    applyAutoHide(f);
    applyGlyphColors(f);
    // The flag is cleared before the reload, so each change reloads the feeds once.
    if (FeedsChanged) {
        FeedsChanged = false;
        f.LoadAllFeeds();
    }
    applyUpdateTimer(*f.UpdateTimer);
    // Without Active, the logo, exit button, hot key, presentation mode and hidden desktop windows
    // keep their present state.
    if (Settings.Active)
        applyLockDown(f);

    f.UpdateBar();
    f.pbLogoPanel->update();
    f.pbButtonPanel->update();
    f.imgResizeTop->update();
    f.imgResizeBottom->update();
    // Repaints the panels and grips drawn from the settings, then lays the bar out again for its
    // new sizes.
    f.FormResize();
}

void ApplySettingsToMessageWindow(TfrmMessage &message)
{
    // The message window is hidden whenever settings are applied.
    message.hide();
    message.miDockWindow->setChecked(Settings.MsgDock);
    message.miAlwaysOnTop->setChecked(Settings.MsgAlwaysOnTop);
    message.SetHttpSettings(HttpSettingsFromSettings(Settings));
}
