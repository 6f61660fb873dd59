/*
 * Implements TfrmMain, the ticker bar's main window on top of TAppBar. The constructor builds the
 * feed refresh, controls and menu, then FormCreate registers the bar's edges and folders. The
 * first setVisible(true) runs FormShow, which loads Settings and calls ApplySettings; closing
 * saves them, and FormDestroy undoes the hot key and hidden windows. The refresh drives the window
 * through four signals: the logo panel shows progress, and BandLoaded swaps each band's lines
 * together with the items behind them (m_items). Ticker clicks use those items to open the message
 * window or the browser. The global Settings object is shared by the layout, painting and menu
 * handlers; a handler changes a setting and then calls ApplySettings.
 */
#include "mainwindow/MainWindow.h"

#include "colors/DrawMultiGradient.h"
#include "colors/ResolvedColor.h"
#include "message/GlyphButton.h"
#include "message/ItemPage.h"
#include "message/MessageBrowser.h"
#include "message/MessageForm.h"
#include "message/OpenInExternalBrowser.h"
#include "platform/AppPaths.h"
#include "platform/DesktopWindows.h"
#include "platform/GlobalHotKey.h"
#include "platform/SoundPlayer.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"
#include "mainwindow/ApplySettings.h"
#include "settingsdialog/ClearFeedCache.h"
#include "settingsdialog/SettingsDialog.h"
#include "shell/FeedRefresh.h"
#include "mainwindow/PaintBox.h"
#include "shell/ResourceLibrary.h"
#include "feeds/UrlResolution.h"
#include "mainwindow/SubscriptionAddress.h"
#include "mainwindow/Trace.h"
#include "mainwindow/UsageRecord.h"
#include "styles/Styles.h"
#include "ticker/Ticker.h"
#include "winutil/SetAppsInPosition.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// The design size of the window and of its fixed parts.
constexpr int DesignWidth = 779;
constexpr int DesignHeight = 60;
constexpr int StripHeight = 3;
// The button panel is 68 pixels wide. The speed-up column takes 0..20, the menu button 30..43, and
// the exit and hide buttons 48..61.
constexpr int ButtonPanelWidth = 68;
constexpr int SpeedUpWidth = 20;
constexpr int SmallButtonSize = 13;
constexpr int ButtonMargin = 4;
constexpr int MenuButtonLeft = 30;
constexpr int ExitButtonLeft = 48;

// The main window's ticker starts from these rather than from the control's own defaults;
// ApplySettings sets all of them but the fade times.
void SetTickerDesignValues(TTicker &ticker)
{
    // Every ticker font starts as Tahoma at 11 pixels; only the colour differs.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    ticker.SetTopColorFrom(15845017);
    ticker.SetTopColorTo(14718295);
    ticker.SetBottomColorFrom(13663545);
    ticker.SetBottomColorTo(9716517);
    ticker.SetTopFont({tahoma, clWhite});
    ticker.SetTopSeparatorFont({tahoma, clWhite});
    ticker.SetTopHighlighterFont({tahoma, clBlack});
    ticker.SetBottomHighlighterFont({tahoma, clBlack});
    ticker.SetBottomFont({tahoma, RGBToColor(192, 192, 192)});
    ticker.SetBottomSeparatorFont({tahoma, RGBToColor(128, 128, 128)});
    ticker.SetTopHighlighterToken(QStringLiteral("#"));
    ticker.SetBottomHighlighterToken(QStringLiteral("#"));
    ticker.SetTopSeparator(QStringLiteral("+++"));
    ticker.SetBottomSeparator(QStringLiteral("+++"));
    // Until the first band is loaded, the top line shows the refresh's notice for having no feeds.
    ticker.SetTopText({TFeedRefresh::NoFeedsText()});
    ticker.SetTopFadeInterval(20);
    ticker.SetBottomFadeInterval(13);
    ticker.SetTopFadeTime(5000);
    ticker.SetBottomFadeTime(5000);
    ticker.SetBottomSpeed(2);
    ticker.SetShowTickerBottom(true);
    ticker.SetDrawingStyle(dsScrollHorizontal);
}

// Used only for trace lines. Any band value other than top or bottom reads "none".
const char *bandName(int band)
{
    return band == BandTop ? "top" : band == BandBottom ? "bottom" : "none";
}

} // namespace

// The order matters: m_refresh must exist before ConnectRefresh, and FormCreate runs last, once
// all controls exist. The black window palette fills whatever the panels and ticker leave
// uncovered.
TfrmMain::TfrmMain(TMainWindowServices services, QWidget *parent)
    : TAppBar(parent, services.Shell), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Strandline"));
    setAutoFillBackground(true);
    setAcceptDrops(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    resize(DesignWidth, DesignHeight);

    m_refresh = new TFeedRefresh(TopFeeds, BottomFeeds);
    // Connection errors of the refresh come back to ReportConnectionError.
    m_refresh->setErrorReporter(this);
    CreateControls();
    CreateMenu();
    ConnectRefresh();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // FormDestroy guards itself with m_destroyed, so calling it here after an earlier call does
    // nothing.
    FormDestroy();
}

TMonitors TfrmMain::Monitors() const
{
    // An injected monitor source takes precedence over the desktop's.
    return m_services.Monitors ? m_services.Monitors() : DesktopMonitors();
}

// --- Building the window ----------------------------------------------------------------------

void TfrmMain::CreateControls()
{
    // Each box paints the Settings background gradient over its whole area and is a child of the
    // given parent.
    const auto gradientBox = [this](QWidget *parent) {
        auto *box = new TPaintBox(parent);
        box->OnPaint = [this, box](QPainter &painter) { PaintGradient(painter, *box); };
        return box;
    };

    imgResizeTop = gradientBox(this);
    imgResizeBottom = gradientBox(this);
    connect(imgResizeTop, &TPaintBox::MouseDown, this, &TfrmMain::imgResizeTopMouseDown);
    connect(imgResizeBottom, &TPaintBox::MouseDown, this, &TfrmMain::imgResizeBottomMouseDown);
    // Entering either strip acts like entering the button panel. It shows an auto-hidden bar or
    // slides a presentation bar back in.
    connect(imgResizeTop, &TPaintBox::MouseEnter, this, &TfrmMain::ButtonPanelMouseEnter);
    connect(imgResizeBottom, &TPaintBox::MouseEnter, this, &TfrmMain::ButtonPanelMouseEnter);

    LogoPanel = new QWidget(this);
    // The width of 120 holds only until a refresh finishes; after that it is Settings.LogoWidth.
    LogoPanel->setFixedWidth(120);
    pbLogoPanel = gradientBox(LogoPanel);
    imgLogo = new TPaintBox(LogoPanel);
    imgLogo->OnPaint = [this](QPainter &painter) { PaintLogo(painter); };
    // The logo stays hidden while loading, and RefreshFinished decides whether it is shown.
    imgLogo->hide();
    lblLoad = new QLabel(tr("Lade Feeds ..."), LogoPanel);
    QFont loadFont = lblLoad->font();
    loadFont.setBold(true);
    loadFont.setPixelSize(11);
    lblLoad->setFont(loadFont);
    QPalette blackText = lblLoad->palette();
    blackText.setColor(QPalette::WindowText, Qt::black);
    lblLoad->setPalette(blackText);
    lblLoad->move(8, 6);
    lblLoad->adjustSize();
    ProgressBar = new QProgressBar(LogoPanel);
    ProgressBar->setGeometry(8, 26, 107, 17);
    ProgressBar->setTextVisible(false);
    // The whole panel is hidden until a refresh starts.
    LogoPanel->hide();

    // Sees the end of the bar's own sizing loop (filters installed later see events first).
    installEventFilter(this);

    Ticker = new TTicker(this);
    SetTickerDesignValues(*Ticker);
    // Moves over the ticker reach the bar's hit test, as on a control without a window of its
    // own: an auto-hidden bar slides in when the mouse reaches its edge over the ticker.
    Ticker->setMouseTracking(true);
    // The filter catches Enter and Leave on the ticker, which stop and restart the scrolling.
    Ticker->installEventFilter(this);
    Ticker->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Ticker, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { MainContextMenu->popup(ContextMenuPosition(Ticker->mapToGlobal(pos))); });
    // On a surface of its own, the ticker reads the pointer from the shell and hands its changed
    // rows to ShowChanged. Its frame ratio follows PictureRatio and its changes.
    if (Shell()->ShowsBarSurface()) {
        Ticker->SetCursorPosition([this] { return Shell()->CursorPos(); });
        Ticker->SetFrameSink([this](const QRegion &rows) { ShowChanged(*Ticker, rows); });
        Ticker->SetFrameRatio([this] { return PictureRatio(); });
        connect(this, &TAppBar::PictureRatioChanged, Ticker, &TTicker::FrameRatioChanged);
    }
    connect(Ticker, &TTicker::OnTickerTextClick, this, &TfrmMain::TickerTickerTextClick);
    connect(Ticker, &TTicker::OnTickerTextDblClick, this, &TfrmMain::TickerTickerTextDblClick);

    ButtonPanel = new QWidget(this);
    ButtonPanel->installEventFilter(this);
    pbButtonPanel = gradientBox(ButtonPanel);
    btnSpeedUpTop = new TGlyphButton(QStringLiteral("7"), tr("Oberen Ticker vorlaufen lassen..."), ButtonPanel);
    btnSpeedUpBottom = new TGlyphButton(QStringLiteral("7"), tr("Unteren Ticker vorlaufen lassen..."), ButtonPanel);
    btnMenu = new TGlyphButton(QStringLiteral("6"), tr("Menü"), ButtonPanel);
    btnExit = new TGlyphButton(QStringLiteral("r"), tr("Beenden"), ButtonPanel);
    btnHide = new TGlyphButton(QStringLiteral("1"), tr("Ticker ausblenden"), ButtonPanel);
    btnMenu->SetAnchor(TGlyphButton::TAnchor::Bottom);
    btnExit->SetAnchor(TGlyphButton::TAnchor::Bottom);
    for (TGlyphButton *button : {btnSpeedUpTop, btnSpeedUpBottom, btnMenu, btnExit, btnHide}) {
        // Entering a button gives it the hover colour. Leaving it restores the colour that
        // contrasts with the gradient nearest the button.
        connect(button, &TGlyphButton::MouseEnter, this, [button] { button->SetFontColor(GlyphHoverColor); });
        connect(button, &TGlyphButton::MouseLeave, this, [this, button] { button->SetFontColor(GlyphColorAt(*button)); });
    }
    connect(btnSpeedUpTop, &TGlyphButton::MouseDown, this, &TfrmMain::btnSpeedUpTopMouseDown);
    connect(btnSpeedUpTop, &TGlyphButton::MouseUp, this, &TfrmMain::btnSpeedUpTopMouseUp);
    connect(btnSpeedUpBottom, &TGlyphButton::MouseDown, this, &TfrmMain::btnSpeedUpBottomMouseDown);
    connect(btnSpeedUpBottom, &TGlyphButton::MouseUp, this, &TfrmMain::btnSpeedUpBottomMouseUp);
    connect(btnMenu, &TGlyphButton::Click, this, &TfrmMain::btnMenuClick);
    connect(btnExit, &TGlyphButton::Click, this, &TfrmMain::btnExitClick);
    connect(btnHide, &TGlyphButton::Click, this, &TfrmMain::btnHideClick);

    // The interval is not set here. Each timeout runs an ordinary full refresh.
    UpdateTimer = new QTimer(this);
    connect(UpdateTimer, &QTimer::timeout, this, &TfrmMain::UpdateTimerTimer);

    // Without a hot-key service, the presentation hot key never fires.
    if (m_services.HotKeys)
        connect(m_services.HotKeys, &GlobalHotKey::Activated, this, &TfrmMain::HotKeyPressed);
    // Losing the active state lets the message window close itself if it is meant to.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            AppOnDeactivate();
    });
}

void TfrmMain::CreateMenu()
{
    MainContextMenu = new QMenu(this);
    // Adds an entry to a menu and connects its triggered signal to a TfrmMain handler.
    const auto item = [this](QMenu *menu, const QString &text, void (TfrmMain::*handler)()) {
        QAction *action = menu->addAction(text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    miSettings = item(MainContextMenu, tr("Einstellungen ..."), &TfrmMain::miSettingsClick);

    auto *positionMenu = new QMenu(tr("Ticker-Position"), MainContextMenu);
    miPosition = MainContextMenu->addMenu(positionMenu);
    miTop = item(positionMenu, tr("Oben"), &TfrmMain::miTopClick);
    miBottom = item(positionMenu, tr("Unten"), &TfrmMain::miBottomClick);
    miFloat = item(positionMenu, tr("Frei"), &TfrmMain::miFloatClick);
    // An action group is exclusive by default, so exactly one position stays checked.
    auto *positions = new QActionGroup(positionMenu);
    for (QAction *action : {miTop, miBottom, miFloat}) {
        action->setCheckable(true);
        positions->addAction(action);
    }
    MainContextMenu->addSeparator();

    miStopTicker = item(MainContextMenu, tr("Ticker anhalten"), &TfrmMain::miStopTickerClick);
    // This check mark is the only record of a stopped ticker. StartTickerUnlessStopped reads it.
    miStopTicker->setCheckable(true);
    miFixTicker = item(MainContextMenu, tr("Ticker fixieren (Höhe)"), &TfrmMain::miFixTickerClick);
    miFixTicker->setCheckable(true);
    MainContextMenu->addSeparator();

    auto *extrasMenu = new QMenu(tr("Extras"), MainContextMenu);
    miExtras = MainContextMenu->addMenu(extrasMenu);
    miLoadFeeds = item(extrasMenu, tr("Alle Feeds neu laden"), &TfrmMain::miLoadFeedsClick);
    miSetAppsInPosition = item(extrasMenu, tr("Verdeckte Anwendungen neu positionieren"), &TfrmMain::miSetAppsInPositionClick);
    miClearCache = item(extrasMenu, tr("Cache-Ordner leeren"), &TfrmMain::miClearCacheClick);
    MainContextMenu->addSeparator();

    miAbout = item(MainContextMenu, tr("Über..."), &TfrmMain::miAboutClick);
    miExit = item(MainContextMenu, tr("Beenden"), &TfrmMain::miExitClick);
}

void TfrmMain::ConnectRefresh()
{
    // A refresh runs refreshStarted once, then progressChanged and bandLoaded as feeds come in,
    // and refreshFinished once.
    connect(m_refresh, &TFeedRefresh::refreshStarted, this, &TfrmMain::RefreshStarted);
    connect(m_refresh, &TFeedRefresh::progressChanged, this, &TfrmMain::RefreshProgress);
    connect(m_refresh, &TFeedRefresh::bandLoaded, this, &TfrmMain::BandLoaded);
    connect(m_refresh, &TFeedRefresh::refreshFinished, this, &TfrmMain::RefreshFinished);
}

// --- Form events --------------------------------------------------------------------------------

void TfrmMain::FormCreate()
{
    SetSlideEffect(true);
    SetFlags({abfAllowTop, abfAllowBottom, abfAllowFloat});
    // The program has no task-bar button of its own, docked or floating.
    SetTaskEntry(abtHide);
    // The cache and styles folders are created before ScanStyles reads the styles folder.
    QDir().mkpath(CachePath());
    QDir().mkpath(StylesPath());
    ScanStyles();
    ProgramSettingsStore().SetDesignLoader(LoadStyleDesign);
    m_formShown = false;
    // The usage record is kept next to the settings file. RunStarted here is paired with RunEnded
    // in FormClose.
    m_usage = std::make_unique<TUsageRecord>(SettingsFilePath());
    m_usage->RunStarted();
    // The window exists from now on (hidden, at its design place), so that settings applied
    // before the first showing find it.
    SetFloatRect(TRect{x(), y(), x() + width(), y() + height()});
    SetEdge(abeFloat);
}

// A monitor changed its size or scale, came or went: the bar docks on its monitor as it is now,
// on the primary one while its own is gone, and goes back when it returns (the stored monitor
// stays as it is). An auto-hidden bar and one in presentation mode move with their monitor too;
// a bar the user floated stays where it is.
void TfrmMain::PositionChanged()
{
    const TRect monitor = ChosenMonitorRect(*this);
    // If the chosen monitor is unchanged, the base class handles the change.
    const bool moved = monitor != MonitorRect();
    SetMonitorRect(monitor);
    if (!moved) {
        TAppBar::PositionChanged();
    } else if (IsDockingEdge(Edge())) {
        // Docked on another monitor now, auto-hidden or not.
        UpdateBar();
    } else if (Edge() == abeFloat && Settings.PresentationMode && Settings.Position != abeFloat) {
        PlacePresentationBar(*this);
    }
}

void TfrmMain::FormShow()
{
    const TMonitors monitors = Monitors();
    // The primary rectangle comes from the monitor list, or from the shell when the list is empty.
    const QRect primary = monitors.Rects.empty() ? Shell()->PrimaryScreenRect().ToQRect()
                                                 : monitors.Rects[size_t(monitors.Primary)];
    // Defaults are set from the primary monitor first, so that loaded values override them.
    SetDefaultSettings(monitors.Primary, primary);
    if (m_services.LoadSettings)
        m_services.LoadSettings();
    else
        LoadSettings();
    // This forces the first ApplySettings to start a refresh.
    FeedsChanged = true;
    ApplySettings(*this);
    // The stored height sizes both the window and the docked strip before UpdateBar places the
    // bar.
    resize(width(), Settings.Height);
    SetHorzDockSize(Settings.Height);
    UpdateBar();
    // The first refresh runs on: it starts the ticker when it ends.
    if (!m_refresh->isRunning())
        StartTickerUnlessStopped();
    m_formShown = true;
}

void TfrmMain::FormClose()
{
    // Settings never loaded are not written over the user's.
    if (!m_formShown)
        return;
    // A floating bar's current rectangle is copied into the settings before they are written.
    if (Settings.Position == abeFloat) {
        Settings.FloatLeft = FloatLeft();
        Settings.FloatTop = FloatTop();
        Settings.FloatWidth = FloatRight();
        Settings.FloatHeight = FloatBottom();
    }
    // An injected saver is assumed to have written the settings. The file save reports whether it
    // did.
    if (m_services.SaveSettings) {
        m_services.SaveSettings();
        qCInfo(lcTrace, "settings saved");
    } else {
        const bool written = SaveSettings().Written;
        qCInfo(lcTrace, written ? "settings saved" : "settings not written");
    }
    m_usage->RunEnded();
}

void TfrmMain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The presentation hot key is given up, and windows the program hid are shown again.
    if (m_services.HotKeys)
        m_services.HotKeys->Unregister(PresentationHotKeyId);
    if (m_services.Windows)
        m_services.Windows->RestoreHiddenWindows();
    // An error box of the refresh may still be open, its event loop nested in the refresh: the
    // refresh goes when control is back in the event loop, not under its own feet.
    m_refresh->setErrorReporter(nullptr);
    m_refresh->disconnect(this);
    m_refresh->deleteLater();
}

void TfrmMain::setVisible(bool visible)
{
    // As a form's OnShow: the settings are in place before the window is first mapped.
    if (visible && !m_formShown && !m_closing)
        FormShow();
    TAppBar::setVisible(visible);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Every close is accepted. The m_closing flag makes a second close do nothing.
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    // The timer stops so that no refresh starts after the settings are saved.
    UpdateTimer->stop();
    FormClose();
    // Rejecting an open error box ends its nested event loop.
    if (m_errorBox)
        m_errorBox->reject();
    emit Closed();
}

// --- Layout -----------------------------------------------------------------------------------

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    TAppBar::resizeEvent(event);
    FormResize();
}

void TfrmMain::moveEvent(QMoveEvent *event)
{
    TAppBar::moveEvent(event);
    // The window manager moves a floating bar without resizing it; the next ApplySettings puts
    // the bar where the settings say.
    FloatRectToSettings();
}

void TfrmMain::FormResize()
{
    LayoutControls();
    FloatRectToSettings();
}

void TfrmMain::FloatRectToSettings()
{
    // The check requires both the edge and the setting to be float. A presentation bar floating
    // over its docked place therefore never overwrites the user's float rectangle.
    if (m_formShown && Edge() == abeFloat && Settings.Position == abeFloat) {
        Settings.FloatLeft = FloatLeft();
        Settings.FloatTop = FloatTop();
        Settings.FloatWidth = FloatRight();
        Settings.FloatHeight = FloatBottom();
    }
}

// For example, at 779x60 with both strips, a 120-wide logo and the button panel visible: top is 3,
// bottom is 57, and the inner height is 54. The ticker then runs from x 120 to 711, 591 pixels
// wide. Only visible strips and panels take room, but the strips are always placed.
void TfrmMain::LayoutControls()
{
    const int w = width();
    const int h = height();
    const int top = imgResizeTop->isVisibleTo(this) ? StripHeight : 0;
    const int bottom = h - (imgResizeBottom->isVisibleTo(this) ? StripHeight : 0);
    imgResizeTop->setGeometry(0, 0, w, StripHeight);
    imgResizeBottom->setGeometry(0, h - StripHeight, w, StripHeight);
    const int innerHeight = std::max(0, bottom - top);

    int left = 0;
    if (LogoPanel->isVisibleTo(this)) {
        LogoPanel->setGeometry(0, top, LogoPanel->minimumWidth(), innerHeight);
        left = LogoPanel->minimumWidth();
    }
    // The inner gradient and logo are sized even while the panel is hidden, so they are right as
    // soon as it shows.
    pbLogoPanel->setGeometry(0, 0, LogoPanel->minimumWidth(), innerHeight);
    imgLogo->setGeometry(pbLogoPanel->geometry());

    int right = w;
    if (ButtonPanel->isVisibleTo(this)) {
        right = w - ButtonPanelWidth;
        ButtonPanel->setGeometry(right, top, ButtonPanelWidth, innerHeight);
    }
    pbButtonPanel->setGeometry(0, 0, ButtonPanelWidth, innerHeight);
    Ticker->setGeometry(left, top, std::max(0, right - left), innerHeight);
    ArrangeButtons();
}

// With an inner height of 54 and the sub ticker on, each speed-up button gets 27 pixels. Without
// it, the top button takes all 54 and the bottom one keeps its old place. A small button anchored
// at the top sits at y 4; one anchored at the bottom sits at 54 − 4 − 13 = 37.
void TfrmMain::ArrangeButtons()
{
    const int h = ButtonPanel->height();
    if (Settings.ShowSubTicker) {
        btnSpeedUpTop->setGeometry(0, 0, SpeedUpWidth, h / 2);
        btnSpeedUpBottom->setGeometry(0, h / 2, SpeedUpWidth, h / 2);
    } else {
        btnSpeedUpTop->setGeometry(0, 0, SpeedUpWidth, h);
    }
    const auto place = [h](TGlyphButton *button, int left) {
        const int top = button->Anchor() == TGlyphButton::TAnchor::Top ? ButtonMargin : h - ButtonMargin - SmallButtonSize;
        button->setGeometry(left, top, SmallButtonSize, SmallButtonSize);
    };
    place(btnMenu, MenuButtonLeft);
    place(btnExit, ExitButtonLeft);
    place(btnHide, ExitButtonLeft);
}

// The colour contrasts with whichever gradient end is nearer to the button. A button at y 4 in a
// 54-high panel has 4 pixels above it and 37 below, so BgColorFrom is used.
TColor TfrmMain::GlyphColorAt(const TGlyphButton &button) const
{
    const int toTop = button.y();
    const int toBottom = ButtonPanel->height() - (button.y() + button.height());
    return ContrastFontColor(toTop < toBottom ? Settings.BgColorFrom : Settings.BgColorTo);
}

void TfrmMain::PaintGradient(QPainter &painter, const QWidget &box) const
{
    DrawMultiGradientAtDevicePixels(painter, box.rect(), false, {Settings.BgColorFrom, Settings.BgColorTo});
}

void TfrmMain::PaintLogo(QPainter &painter) const
{
    if (LogoPicture.isNull())
        return;
    // Centred, proportional, stretched to the panel; the library's drawing is drawn anew at the
    // size shown, in the device pixels of the screen, rather than scaled.
    const qreal ratio = imgLogo->devicePixelRatio();
    const QSize area = (QSizeF(imgLogo->size()) * ratio).toSize();
    QImage picture = LogoPicture;
    if (m_services.Resources && m_services.Resources->Loaded()) {
        // The library's logo is fetched again only when the device-pixel area changes. Otherwise
        // the cached m_logoAtSize is reused.
        if (m_logoBounds != area) {
            m_logoAtSize = m_services.Resources->Logo(area);
            m_logoBounds = area;
        }
        if (!m_logoAtSize.isNull())
            picture = m_logoAtSize;
    }
    // Placed on whole device pixels, so that a drawing of the shown size is copied as it is.
    const QSize size = picture.size().scaled(area, Qt::KeepAspectRatio);
    // The centring offsets are rounded to whole device pixels.
    const QRect target(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is divided by the ratio back into logical coordinates for the painter.
    painter.drawImage(QRectF(target.x() / ratio, target.y() / ratio, target.width() / ratio, target.height() / ratio),
                      picture);
}

// --- The refresh --------------------------------------------------------------------------------

void TfrmMain::LoadAllFeeds()
{
    m_refresh->LoadAllFeeds();
}

void TfrmMain::UpdateTimerTimer()
{
    // A timed refresh uses the default kind, unlike the explicit reload from the menu.
    LoadAllFeeds();
}

void TfrmMain::SetRefreshCommandsEnabled(bool enabled)
{
    miClearCache->setEnabled(enabled);
    miLoadFeeds->setEnabled(enabled);
}

void TfrmMain::RefreshStarted(int feedCount)
{
    // The ticker stands still for the whole refresh.
    Ticker->Stop();
    // Reload and cache clearing are disabled until the refresh finishes.
    SetRefreshCommandsEnabled(false);
    // The progress bar counts feeds; with zero feeds its range is 0 to 0.
    ProgressBar->setRange(0, feedCount);
    ProgressBar->setValue(0);
    imgLogo->hide();
    ProgressBar->show();
    LogoPanel->show();
    lblLoad->show();
    LayoutControls();
    pbLogoPanel->update();
}

// The second value is not used.
void TfrmMain::RefreshProgress(int position, int)
{
    ProgressBar->setValue(position);
}

// The ticker gets a band's new lines and the items behind them at the same moment; until then
// its old lines keep their old items, so a click always finds the item its line shows.
void TfrmMain::BandLoaded(TBand band, const QStringList &lines)
{
    if (band == TBand::Top) {
        m_items[0] = m_refresh->TopItems();
        Ticker->SetTopText(lines);
    } else {
        m_items[1] = m_refresh->BottomItems();
        Ticker->SetBottomText(lines);
    }
    const char *name = bandName(band == TBand::Top ? BandTop : BandBottom);
    const QStringList &shown = band == TBand::Top ? Ticker->TopText() : Ticker->BottomText();
    qCInfo(lcTrace, "ticker %s: %d lines", name, int(shown.size()));
    // Each shown line goes to the trace with its index.
    for (int i = 0; i < shown.size(); ++i)
        qCInfo(lcTrace).noquote() << QStringLiteral("ticker %1 %2: %3").arg(QLatin1String(name)).arg(i).arg(shown[i]);
}

void TfrmMain::RefreshFinished(bool updated)
{
    ProgressBar->hide();
    lblLoad->hide();
    // The logo panel comes back only while the ticker is Active and ShowLogo is set, at the
    // configured LogoWidth.
    if (Settings.Active) {
        LogoPanel->setVisible(Settings.ShowLogo);
        LogoPanel->setFixedWidth(Settings.LogoWidth);
        imgLogo->setVisible(Settings.ShowLogo);
    } else {
        LogoPanel->hide();
    }
    LayoutControls();
    if (updated) {
        // These notifications happen only when the refresh reports new content.
        if (Settings.ShowTickerOnNotify)
            SetAutoHideVisible(true);
        if (Settings.PlaySoundOnNotify && m_services.Sound) {
            // Any sound still playing is stopped, so the new one starts from its beginning.
            m_services.Sound->Stop();
            m_services.Sound->Play(Settings.SoundFile);
            qCInfo(lcTrace).noquote() << QStringLiteral("sound %1").arg(Settings.SoundFile);
        }
    }
    SetRefreshCommandsEnabled(true);
    StartTickerUnlessStopped();
}

void TfrmMain::StartTickerUnlessStopped()
{
    if (!miStopTicker->isChecked())
        Ticker->Start();
}

void TfrmMain::ReportConnectionError(const TConnectionError &error)
{
    // Nothing is shown once closing has begun.
    if (m_closing)
        return;
    const TConnectionErrorMessage message = ConnectionErrorMessage(error);
    auto *box = new QMessageBox(QMessageBox::Critical, tr("Fehler"), message.Text, QMessageBox::NoButton, this);
    // The single button is Cancel with the reject role when the message asks for it; otherwise it
    // is OK with the accept role.
    box->addButton(message.CancelButton ? tr("Abbrechen") : tr("OK"),
                   message.CancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    m_errorBox = box;
    // The box runs an event loop: the program may end meanwhile, this window with it.
    const QPointer<TfrmMain> self(this);
    box->exec();
    if (!self)
        return;
    delete m_errorBox;
}

// --- Menu ---------------------------------------------------------------------------------------

void TfrmMain::SetPosition(TAppBarEdge position)
{
    // In presentation mode a bar docked at the top or bottom floats over its place: the setting,
    // not the bar's edge, is the position.
    if (Settings.Position == position) {
        // Keep the check mark on the current position.
        (position == abeTop ? miTop : position == abeBottom ? miBottom : miFloat)->setChecked(true);
        return;
    }
    // A new position is stored and applied at once.
    Settings.Position = position;
    ApplySettings(*this);
}

void TfrmMain::miTopClick()
{
    SetPosition(abeTop);
}

void TfrmMain::miBottomClick()
{
    SetPosition(abeBottom);
}

void TfrmMain::miFloatClick()
{
    SetPosition(abeFloat);
}

void TfrmMain::miStopTickerClick()
{
    // Unchecking restarts the ticker only when no refresh is running; otherwise RefreshFinished
    // restarts it.
    if (miStopTicker->isChecked())
        Ticker->Stop();
    else if (!m_refresh->isRunning())
        Ticker->Start();
}

void TfrmMain::miFixTickerClick()
{
    // The setting is toggled and the menu check mark is set to match it.
    Settings.Fixed = !Settings.Fixed;
    miFixTicker->setChecked(Settings.Fixed);
    ApplySettings(*this);
}

void TfrmMain::miLoadFeedsClick()
{
    m_refresh->LoadAllFeeds(TRefreshKind::Explicit);  // asks even the feeds whose hints say wait
}

void TfrmMain::miSetAppsInPositionClick()
{
    // Only a bar at the top covers the title bars of the windows under it.
    if (Settings.Position != abeTop || !m_services.Windows)
        return;
    // The callback returns the bar's bottom edge. For example, a bar at Top 0 with Height 60 gives
    // 60.
    SetAppsInPosition(*m_services.Windows, winId(), MonitorRect(), [this] {
        const TRect bar = WindowRect();
        return bar.Top + bar.Height();
    });
}

void TfrmMain::miClearCacheClick()
{
    ClearFeedCache(this);
}

void TfrmMain::OpenSettingsDialogAt(const QString &page)
{
    // The signal goes out first, so a listener can create the dialog. Then the dialog, whether
    // already set or newly made, opens at the page.
    emit SettingsDialogRequested(page);
    if (TfrmSettings *dialog = SettingsDialog())
        dialog->OpenAt(page);
}

void TfrmMain::SubscribeTo(const QString &link)
{
    // With the feed pages hidden, subscribing is ignored.
    if (TfrmSettings::FeedPagesHidden())
        return;
    qCInfo(lcTrace).noquote() << QStringLiteral("subscribe %1").arg(link);
    emit SettingsDialogRequested(QStringLiteral("tsFeeds"));
    if (TfrmSettings *dialog = SettingsDialog())
        dialog->SubscribeTo(link);
}

QString TfrmMain::DroppedAddress(const QMimeData *data)
{
    if (!data || TfrmSettings::FeedPagesHidden())
        return {};
    // The drop is read from the first URL or, failing that, the first line of text.
    QString text;
    if (data->hasUrls() && !data->urls().isEmpty())
        text = data->urls().constFirst().toString();
    else if (data->hasText())
        text = data->text().section(u'\n', 0, 0);
    text = text.trimmed();
    // A dropped file name is an absolute one; nothing is taken relative to the program's folder.
    if (UrlSchemeLength(text) <= 0 && !text.startsWith(u'/'))
        return {};
    return SubscriptionAddress(text, QStringLiteral("/"));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is accepted only when an address can be made from it, so anything else shows as not
    // droppable.
    if (!DroppedAddress(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedAddress(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString link = DroppedAddress(event->mimeData());
    if (link.isEmpty())
        return;
    event->acceptProposedAction();
    // The dialogs run their own loops: not inside the drop, which the dragging program waits for.
    QTimer::singleShot(0, this, [this, link] { SubscribeTo(link); });
}

void TfrmMain::miSettingsClick()
{
    OpenSettingsDialogAt(QStringLiteral("tsGeneral"));
}

void TfrmMain::miAboutClick()
{
    OpenSettingsDialogAt(QStringLiteral("tsAbout"));
}

void TfrmMain::miExitClick()
{
    close();
}

void TfrmMain::btnExitClick()
{
    close();
}

QPoint TfrmMain::MenuPopupPosition() const
{
    const int left = btnMenu->mapToGlobal(QPoint(0, 0)).x();
    // For example, a top bar at y 0 with height 60 opens the menu at y 60. A bottom bar opens it
    // one menu height above its top. A floating bar opens it at FloatBottom.
    switch (Edge()) {
    case abeTop:
        return {left, y() + height()};
    case abeBottom:
        // Above the bar, the whole menu on the screen.
        return {left, y() - MainContextMenu->sizeHint().height()};
    default:
        return {left, FloatBottom()};
    }
}

QPoint TfrmMain::ContextMenuPosition(QPoint pointer) const
{
    // A bar that its shell shows on a surface of its own (a layer surface) is stacked above the
    // program's other windows, menus included: the menu opens beside the docked bar's strip.
    if (!Shell()->ShowsBarSurface())
        return pointer;
    switch (Edge()) {
    case abeTop:
        // For example, a pointer at y 20 over a top bar spanning 0 to 60 opens the menu at y 60.
        return {pointer.x(), std::max(pointer.y(), y() + height())};
    case abeBottom:
        return {pointer.x(), std::min(pointer.y(), y() - MainContextMenu->sizeHint().height())};
    default:
        return pointer;
    }
}

void TfrmMain::btnMenuClick()
{
    MainContextMenu->popup(MenuPopupPosition());
}

// --- Buttons and strips -------------------------------------------------------------------------

void TfrmMain::btnHideClick()
{
    // This branch runs in presentation mode with PMAutoHide. For example, with a border width of
    // 1, b is 2, and a bottom bar's float rectangle moves so that only 2 pixels stay above the
    // monitor's bottom.
    if (Settings.PresentationMode && Settings.PMAutoHide) {
        // Slide off the monitor, leaving a strip of two border widths.
        const int b = 2 * Shell()->Metrics().BorderWidth;
        const TRect monitor = MonitorRect();
        if (Settings.Position == abeBottom) {
            SetFloatTop(monitor.Bottom - b);
            SetFloatBottom(monitor.Bottom + height() - b);
        } else {
            SetFloatTop(monitor.Top + b - height());
            SetFloatBottom(monitor.Top + b);
        }
    } else {
        // Outside that mode, auto-hide is toggled, applied, and the bar hidden at once.
        Settings.AutoHide = !Settings.AutoHide;
        ApplySettings(*this);
        SetAutoHideVisible(false);
    }
    // Resize grips and the bar are updated after either branch.
    ShowResizePanel();
    UpdateBar();
}

void TfrmMain::ButtonPanelMouseEnter()
{
    // A floating bar stays where it is, in presentation mode too.
    if (!Settings.PresentationMode || Settings.Position == abeFloat) {
        SetAutoHideVisible(true);
        return;
    }
    // A presentation bar slides fully back onto its monitor, against the edge its Position names.
    const TRect monitor = MonitorRect();
    if (Settings.Position == abeBottom) {
        SetFloatTop(monitor.Bottom - height());
        SetFloatBottom(monitor.Bottom);
    } else {
        SetFloatTop(monitor.Top);
        SetFloatBottom(monitor.Top + height());
    }
    UpdateBar();
}

void TfrmMain::btnSpeedUpTopMouseDown()
{
    Ticker->SetTopSpeedUp(true);
}

void TfrmMain::btnSpeedUpTopMouseUp()
{
    Ticker->SetTopSpeedUp(false);
}

void TfrmMain::btnSpeedUpBottomMouseDown()
{
    Ticker->SetBottomSpeedUp(true);
}

void TfrmMain::btnSpeedUpBottomMouseUp()
{
    Ticker->SetBottomSpeedUp(false);
}

void TfrmMain::ShowResizePanel()
{
    // Grips start off. A fixed bar that is not auto-hidden gets none. Otherwise a top bar gets a
    // grip at its bottom and a bottom bar one at its top, while a floating bar gets none.
    ShowTopResizeGrip = false;
    ShowBottomResizeGrip = false;
    const Qt::CursorShape cursor = Settings.AutoHide ? Qt::ArrowCursor : Qt::SizeVerCursor;
    imgResizeTop->setCursor(cursor);
    imgResizeBottom->setCursor(cursor);
    if (Settings.Fixed && !Settings.AutoHide)
        return;
    if (Settings.Position == abeTop)
        ShowBottomResizeGrip = true;
    else if (Settings.Position == abeBottom)
        ShowTopResizeGrip = true;
}

void TfrmMain::imgResizeTopMouseDown(Qt::MouseButton button)
{
    // Only the left button starts sizing, and never while auto-hide is on.
    if (button != Qt::LeftButton || Settings.AutoHide)
        return;
    // m_sizing lets the event filter catch the release that ends the sizing loop.
    m_sizing = true;
    BeginSizing(WMSZ_TOP);
}

void TfrmMain::imgResizeBottomMouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || Settings.AutoHide)
        return;
    m_sizing = true;
    BeginSizing(WMSZ_BOTTOM);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Ticker) {
        if (event->type() == QEvent::Enter)
            TickerMouseEnter();
        else if (event->type() == QEvent::Leave)
            TickerMouseLeave();
    } else if (watched == ButtonPanel && event->type() == QEvent::Enter) {
        ButtonPanelMouseEnter();
    } else if (watched == this && m_sizing && event->type() == QEvent::MouseButtonRelease) {
        // The bar's own sizing loop ends with this release; the new height is the setting.
        QMetaObject::invokeMethod(this, [this] {
            m_sizing = false;
            Settings.Height = height();
        }, Qt::QueuedConnection);
    }
    // Every event still goes on to the base class.
    return TAppBar::eventFilter(watched, event);
}

// --- Ticker -------------------------------------------------------------------------------------

void TfrmMain::TickerMouseEnter()
{
    // The ticker stands still while the pointer is over it. Leaving restarts it unless a refresh
    // is running or the ticker is stopped from the menu.
    Ticker->Stop();
}

void TfrmMain::TickerMouseLeave()
{
    if (!m_refresh->isRunning())
        StartTickerUnlessStopped();
}

int TfrmMain::WMNCHitTest(QPoint globalPos, bool primaryButtonDown)
{
    // Any hit test over the bar shows an auto-hidden bar. The base class's code is returned
    // unchanged.
    const int code = TAppBar::WMNCHitTest(globalPos, primaryButtonDown);
    SetAutoHideVisible(true);
    return code;
}

TfrmMessage *TfrmMain::MessageWindow() const
{
    return m_message;
}

void TfrmMain::SetMessageWindowMaker(std::function<TfrmMessage *()> maker)
{
    // The maker is called on the first ticker click that needs the window.
    m_makeMessage = std::move(maker);
}

void TfrmMain::SetMessageWindow(TfrmMessage *frmMessage)
{
    m_message = frmMessage;
    // A null window only clears the pointer.
    if (!frmMessage)
        return;
    frmMessage->SetMainWindow(this, Ticker);
    // Beside a bar on a surface of the compositor's own, the window manager of the program's
    // windows does not know the bar; the window goes to the bar by itself.
    frmMessage->SetPlacesItself(Shell()->ShowsBarSurface());
    frmMessage->SetBrowser(m_services.Browser);
    // The message body's own folder is the folder of the resource file, when one is loaded.
    if (m_services.Resources && m_services.Resources->Loaded())
        frmMessage->wbBody->SetOwnFolder(QFileInfo(m_services.Resources->FilePath()).absolutePath());
    // Item requests from the message window go through the same click handler as the ticker.
    connect(frmMessage, &TfrmMessage::ItemRequested, this, &TfrmMain::TickerTickerTextClick);
}

TfrmSettings *TfrmMain::SettingsDialog() const
{
    // The maker's result is returned as it is. m_settingsDialog changes only through
    // SetSettingsDialog.
    if (!m_settingsDialog && m_makeSettingsDialog)
        return m_makeSettingsDialog();
    return m_settingsDialog;
}

void TfrmMain::SetSettingsDialogMaker(std::function<TfrmSettings *()> maker)
{
    m_makeSettingsDialog = std::move(maker);
}

void TfrmMain::SetSettingsDialog(TfrmSettings *frmSettings)
{
    m_settingsDialog = frmSettings;
    if (!frmSettings)
        return;
    TfrmSettings::TServices services;
    // With an injected saver, the dialog is always told the settings were written.
    services.SaveSettings = [this] {
        if (!m_services.SaveSettings)
            return ::SaveSettings();
        m_services.SaveSettings();
        TSaveResult saved;
        saved.Written = true;
        return saved;
    };
    services.ApplySettings = [this] { ApplySettings(*this); };
    services.MonitorCount = [this] { return int(Monitors().Rects.size()); };
    frmSettings->SetServices(std::move(services));
}

QString TfrmMain::BuildItemPage(const TFeedItem &Item) const
{
    // Without resources, the page is built from an empty template.
    const QString pageTemplate = m_services.Resources ? m_services.Resources->Template() : QString();
    return ::BuildItemPage(Item, pageTemplate, ProgramItemPageContext());
}

void TfrmMain::TickerTickerTextClick(TTickerItem Item)
{
    const QString click = QStringLiteral("click %1 %2: ").arg(QLatin1String(bandName(Item.Band))).arg(Item.Index);
    if (Item.Band != BandTop && Item.Band != BandBottom) {
        qCInfo(lcTrace).noquote() << click + QStringLiteral("no item");
        return;
    }
    // m_items is indexed by the band number.
    const TFeedItems &items = m_items[Item.Band];
    // A band without items shows a notice that leads to the subscriptions.
    if (items.isEmpty()) {
        qCInfo(lcTrace).noquote() << click + QStringLiteral("no item");
        // On an empty band, the feeds page opens only while the ticker is inactive or
        // ShowFeedConfig is set.
        if (!Settings.Active || Settings.ShowFeedConfig)
            OpenSettingsDialogAt(QStringLiteral("tsFeeds"));
        return;
    }
    // An index outside the band's items, for example a click on a line kept from an earlier text,
    // opens nothing.
    if (Item.Index < 0 || Item.Index >= items.size()) {
        qCInfo(lcTrace).noquote() << click + QStringLiteral("no item");
        return;
    }
    const TFeedItem item = items[Item.Index];
    const QStringList &lines = Item.Band == BandTop ? Ticker->TopText() : Ticker->BottomText();
    qCInfo(lcTrace).noquote() << click + QStringLiteral("line %1 | item %2 | link %3").arg(lines.value(Item.Index), item.Title, item.Link);
    // The message window is made on the first click that reaches an item.
    if (!m_message && m_makeMessage)
        m_makeMessage();
    if (m_message)
        m_message->ShowItem(Item, item, BuildItemPage(item));
}

void TfrmMain::TickerTickerTextDblClick(TTickerItem Item)
{
    // A double click opens the item's link in the external browser; bands other than top and
    // bottom are ignored.
    if (Item.Band != BandTop && Item.Band != BandBottom)
        return;
    const TFeedItems &items = m_items[Item.Band];
    if (Item.Index < 0 || Item.Index >= items.size())
        return;
    // Fire and forget: an empty link opens nothing, a failure is not reported.
    const QString link = items[Item.Index].Link;
    if (!link.isEmpty())
        LaunchExternalBrowser(m_services.Browser, link);
}

// --- Hot key and deactivation -------------------------------------------------------------------

void TfrmMain::HotKeyPressed(int id)
{
    // Only the presentation hot key has an effect: it toggles presentation mode and applies it.
    if (id != PresentationHotKeyId)
        return;
    Settings.PresentationMode = !Settings.PresentationMode;
    ApplySettings(*this);
    qCInfo(lcTrace, "presentation mode %s", Settings.PresentationMode ? "on" : "off");
}

void TfrmMain::AppOnDeactivate()
{
    if (m_message)
        m_message->CloseOnDeactivate();
}
