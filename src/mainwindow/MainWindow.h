#pragma once
// TfrmMain: the bar the user sees. A desktop bar (TAppBar) holding the logo panel with the
// progress display on the left, the two-band ticker in the middle, the column of glyph buttons
// on the right, the thin resize strips along its top and bottom edges, and the context menu with
// all commands. It runs the feed refresh (TFeedRefresh) and keeps the items behind the ticker's
// lines. ApplySettings (ApplySettings.h) pushes the settings into it.
//
// The controls are public, as the fields of a form are: ApplySettings and the tests reach them
// by their names.

#include "appbar/AppBar.h"
#include "colors/Color.h"
#include "feeds/FeedRecords.h"
#include "shell/ConnectionErrorReporter.h"
#include "mainwindow/MainWindowServices.h"
#include "ticker/TickerTypes.h"

#include <QImage>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QProgressBar;
class QTimer;
class TFeedRefresh;
class TGlyphButton;
class TPaintBox;
class TTicker;
class TUsageRecord;
class TfrmMessage;
class TfrmSettings;
enum class TBand;

class QMimeData;

class TfrmMain : public TAppBar, public TConnectionErrorReporter {
    Q_OBJECT
public:
    // The hover colour of the glyph buttons ($A56E3A: red 58, green 110, blue 165).
    static constexpr TColor GlyphHoverColor = 0xA56E3A;
    // The identifier of the presentation-mode hot key.
    static constexpr int PresentationHotKeyId = 1;

    // Runs FormCreate.
    explicit TfrmMain(TMainWindowServices services = {}, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TfrmMain() override;

    // --- Controls ---------------------------------------------------------------------------
    TPaintBox *imgResizeTop = nullptr;
    TPaintBox *imgResizeBottom = nullptr;
    QWidget *LogoPanel = nullptr;
    TPaintBox *pbLogoPanel = nullptr;
    TPaintBox *imgLogo = nullptr;
    QLabel *lblLoad = nullptr;
    QProgressBar *ProgressBar = nullptr;
    TTicker *Ticker = nullptr;
    QWidget *ButtonPanel = nullptr;
    TPaintBox *pbButtonPanel = nullptr;
    TGlyphButton *btnSpeedUpTop = nullptr;
    TGlyphButton *btnSpeedUpBottom = nullptr;
    TGlyphButton *btnMenu = nullptr;
    TGlyphButton *btnExit = nullptr;
    TGlyphButton *btnHide = nullptr;
    QTimer *UpdateTimer = nullptr;

    QMenu *MainContextMenu = nullptr;
    QAction *miSettings = nullptr;
    QAction *miPosition = nullptr;
    QAction *miTop = nullptr;
    QAction *miBottom = nullptr;
    QAction *miFloat = nullptr;
    QAction *miStopTicker = nullptr;
    QAction *miFixTicker = nullptr;
    QAction *miExtras = nullptr;
    QAction *miLoadFeeds = nullptr;
    QAction *miSetAppsInPosition = nullptr;
    QAction *miClearCache = nullptr;
    QAction *miAbout = nullptr;
    QAction *miExit = nullptr;

    // The picture of imgLogo (the resource library's logo, once loaded).
    QImage LogoPicture;
    // Which resize strip the bar shows (ShowResizePanel decides, ApplySettings shows it).
    bool ShowTopResizeGrip = false;
    bool ShowBottomResizeGrip = false;

    // --- State ------------------------------------------------------------------------------
    const TMainWindowServices &Services() const { return m_services; }
    TMonitors Monitors() const;
    TFeedRefresh &Refresh() const { return *m_refresh; }
    // The items behind the ticker's lines: element i belongs to line i of the band, or the
    // array is empty while the band shows a placeholder line.
    const TFeedItems &TopItems() const { return m_items[0]; }
    const TFeedItems &BottomItems() const { return m_items[1]; }
    bool FormShown() const { return m_formShown; }
    bool Closing() const { return m_closing; }

    // The message window that shows the item of a clicked headline; none until set. With a
    // maker set, the first click on a headline makes it.
    TfrmMessage *MessageWindow() const;
    void SetMessageWindow(TfrmMessage *frmMessage);
    void SetMessageWindowMaker(std::function<TfrmMessage *()> maker);
    // The settings dialog; none until set. Setting it hands it the main window's saving and
    // ApplySettings. With a maker set, the first request for the dialog makes it.
    TfrmSettings *SettingsDialog() const;
    void SetSettingsDialog(TfrmSettings *frmSettings);
    void SetSettingsDialogMaker(std::function<TfrmSettings *()> maker);
    // The page of `Item`: the resource library's template with the item's fields in place.
    QString BuildItemPage(const TFeedItem &Item) const;

    // --- Form events --------------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();

    // --- The refresh (LoadAllFeeds) and its timer ---------------------------------------------
    void LoadAllFeeds();
    void UpdateTimerTimer();

    // --- Handlers -----------------------------------------------------------------------------
    void miTopClick();
    void miBottomClick();
    void miFloatClick();
    void miStopTickerClick();
    void miFixTickerClick();
    void miLoadFeedsClick();
    void miSetAppsInPositionClick();
    void miClearCacheClick();
    void miSettingsClick();
    void miAboutClick();
    void miExitClick();
    void btnExitClick();
    void btnHideClick();
    void btnMenuClick();
    void btnSpeedUpTopMouseDown();
    void btnSpeedUpTopMouseUp();
    void btnSpeedUpBottomMouseDown();
    void btnSpeedUpBottomMouseUp();
    void ButtonPanelMouseEnter();
    void TickerMouseEnter();
    void TickerMouseLeave();
    void imgResizeTopMouseDown(Qt::MouseButton button);
    void imgResizeBottomMouseDown(Qt::MouseButton button);
    void FormResize();
    void ShowResizePanel();
    void HotKeyPressed(int id);
    void AppOnDeactivate();
    void TickerTickerTextClick(TTickerItem Item);
    void TickerTickerTextDblClick(TTickerItem Item);

    // Announces the request (SettingsDialogRequested) and opens the settings dialog modally at
    // the page named `page` ("tsGeneral", "tsFeeds", "tsAbout") when there is one.
    void OpenSettingsDialogAt(const QString &page);
    // Opens the settings dialog's feed pages and the new feed dialog with `link` filled in
    // (TfrmSettings::SubscribeTo): for an address handed to the program or dropped on the bar.
    void SubscribeTo(const QString &link);
    // The address that dropped data names (its first URL, else its text); empty when it names
    // none, or while the lock-down hides the feed pages.
    static QString DroppedAddress(const QMimeData *data);

    // Where the menu button pops the menu up (screen coordinates) for the current edge.
    QPoint MenuPopupPosition() const;
    // Where the context menu opens for a right click at `pointer`.
    QPoint ContextMenuPosition(QPoint pointer) const;
    // The glyph colour for a button after the mouse left it: the contrast colour of the gradient
    // end nearer to it.
    TColor GlyphColorAt(const TGlyphButton &button) const;
    // Places the glyph buttons by their anchors and sizes the speed-up buttons.
    void ArrangeButtons();

    // Ticker hit testing: a bar that hides at its edge slides in under the mouse.
    int WMNCHitTest(QPoint globalPos, bool primaryButtonDown) override;

    void ReportConnectionError(const TConnectionError &error) override;
    // The monitors or the other bars changed: the bar takes its monitor as it is now.
    void PositionChanged() override;

    void setVisible(bool visible) override;

signals:
    // The main window was closed (its exit command, the close of its window, the end of the
    // session); the program ends.
    void Closed();
    // The settings dialog is to open at the page named `page`.
    void SettingsDialogRequested(const QString &page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A link dropped on the bar subscribes (SubscribeTo).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void CreateControls();
    void CreateMenu();
    void ConnectRefresh();
    void LayoutControls();
    void PaintGradient(QPainter &painter, const QWidget &box) const;
    void PaintLogo(QPainter &painter) const;
    void SetPosition(TAppBarEdge position);
    void FloatRectToSettings();
    void StartTickerUnlessStopped();
    void SetRefreshCommandsEnabled(bool enabled);

    void RefreshStarted(int feedCount);
    void RefreshProgress(int position, int feedCount);
    void BandLoaded(TBand band, const QStringList &lines);
    void RefreshFinished(bool updated);

    TMainWindowServices m_services;
    TFeedRefresh *m_refresh = nullptr;
    std::unique_ptr<TUsageRecord> m_usage;
    TFeedItems m_items[2];
    QPointer<QMessageBox> m_errorBox;
    QPointer<TfrmMessage> m_message;
    QPointer<TfrmSettings> m_settingsDialog;
    std::function<TfrmSettings *()> m_makeSettingsDialog;
    std::function<TfrmMessage *()> m_makeMessage;
    mutable QImage m_logoAtSize;  // the library's logo drawn for m_logoBounds (device pixels)
    mutable QSize m_logoBounds;
    bool m_formShown = false;
    bool m_closing = false;
    bool m_destroyed = false;
    bool m_sizing = false;
};
