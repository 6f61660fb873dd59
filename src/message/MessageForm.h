#pragma once
// TfrmMessage: the small window in which one news item is read. A borderless, always-on-top tool
// window with rounded corners and a gradient background that does not take the focus when
// clicked. Its header holds the feed symbol imgRSS, the sender line lblFrom and the symbol
// buttons back, next, menu and close; below it wbBody shows the item page. The user steps to the
// previous or next headline of the band, copies parts of the item, saves the page, docks the
// window next to the bar or lets it float, and follows links, which open in the web browser.
// The window is moved by its surface (unless docked) and sized by the grip in its lower right
// corner. Size, place and switches are settings (MsgWidth, MsgHeight, MsgLeft, MsgTop, MsgDock,
// MsgAlwaysOnTop).
//
// The main window fills and shows it (ShowItem) and answers ItemRequested, the back and next
// buttons' request for another item. The controls are public, as the fields of a form are.

#include "colors/Color.h"
#include "feeds/FeedRecords.h"
#include "message/DateFormats.h"
#include "message/MessageMoveSizeLoop.h"
#include "ticker/TickerTypes.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ExternalBrowser;
class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QScreen;
class TEllipsisLabel;
class TGlyphButton;
class TMessageBrowser;
class TTicker;
struct THttpSettings;

class TfrmMessage : public QWidget {
    Q_OBJECT
public:
    // The colour of a symbol button under the mouse ($A56E3A: red 58, green 110, blue 165).
    static constexpr TColor HoverColor = 0xA56E3A;
    static constexpr int MinWidth = 260;
    static constexpr int MinHeight = 150;
    // The lower right square in which a press sizes the window.
    static constexpr int GripSize = 16;

    explicit TfrmMessage(QWidget *parent = nullptr);
    ~TfrmMessage() override;

    // --- Controls ---------------------------------------------------------------------------
    QLabel *imgRSS = nullptr;
    TEllipsisLabel *lblFrom = nullptr;
    TGlyphButton *lblBack = nullptr;
    TGlyphButton *lblNext = nullptr;
    QLabel *lblSeparator = nullptr;
    TGlyphButton *lblMenu = nullptr;
    TGlyphButton *lblExit = nullptr;
    TMessageBrowser *wbBody = nullptr;

    QMenu *MessageMenu = nullptr;
    QAction *miCopy = nullptr;
    QAction *miCopyAll = nullptr;
    QAction *miCopyTitle = nullptr;
    QAction *miCopyDate = nullptr;
    QAction *miCopyBody = nullptr;
    QAction *miCopyLink = nullptr;
    QAction *miSaveHTML = nullptr;
    QAction *miDockWindow = nullptr;
    QAction *miAlwaysOnTop = nullptr;
    QAction *miClose = nullptr;
    // Created with the window, shown by "Speichern unter...".
    QFileDialog *SaveHTMLDialog = nullptr;

    // --- Fields -----------------------------------------------------------------------------
    // Band and index of the item shown; back and next change the index.
    TTickerItem CurrentTickerItem;
    // A copy of the item shown: the source of the copy commands.
    TFeedItem CurrentFeedItem;

    // --- What the window works with ---------------------------------------------------------
    // The bar it docks to and the ticker whose line counts bound next.
    void SetMainWindow(const QWidget *bar, const TTicker *ticker);
    // The window places itself, the window manager leaving it alone (an X window that bypasses
    // it), where the window manager would put it elsewhere: sway centres every new XWayland
    // window, whatever place it asks for. Before the window is first shown.
    void SetPlacesItself(bool placesItself);
    // The browser that links open in (none: links for the browser go nowhere).
    void SetBrowser(ExternalBrowser *browser) { m_browser = browser; }
    ExternalBrowser *Browser() const { return m_browser; }
    // The proxy for the page's remote images.
    void SetHttpSettings(const THttpSettings &settings);
    void SetDateFormats(const TDateFormats &formats) { m_dateFormats = formats; }

    // --- Operations -------------------------------------------------------------------------
    // Shows `feedItem`, the item behind ticker line `tickerItem`, with `page` as its page: the
    // sender line, the fields, the feed symbol, the button states; a hidden window is shown (and
    // placed), a visible one keeps its place.
    void ShowItem(TTickerItem tickerItem, const TFeedItem &feedItem, const QString &page);
    // Back is enabled above the first line, next below the last line of the item's band.
    void SetButtonState(TTickerItem Item);
    // The program lost the focus: hides the window unless MsgAlwaysOnTop is on.
    void CloseOnDeactivate();
    // Places the window next to the bar when MsgDock is on: centred on the bar's monitor, just
    // below a bar at the top, just above a bar at the bottom, at its own height beside a
    // floating bar.
    void DockToBar();
    // The monitor the bar is on (the one that holds its centre), else the primary one.
    const QScreen *BarScreen() const;
    // The part of `area` (of the bar's monitor) beside a bar docked at the top or the bottom,
    // where the docked window goes.
    QRect RoomBesideBar(QRect area) const;

    // --- Handlers -----------------------------------------------------------------------------
    void FormShow();
    void lblExitMouseEnter(TGlyphButton &label);
    void lblExitMouseLeave(TGlyphButton &label);
    void lblBackClick();
    void lblNextClick();
    void lblMenuClick();
    void lblExitClick();
    void miCopyAllClick();
    void miCopyTitleClick();
    void miCopyDateClick();
    void miCopyBodyClick();
    void miCopyLinkClick();
    void miSaveHTMLClick();
    void miDockWindowClick();
    void miAlwaysOnTopClick();
    void miCloseClick();
    // A button pressed on the window's surface, lblFrom or imgRSS, at `pos` in the pressed
    // control's own coordinates and at `cursor` on the screen.
    void WindowMouseDown(Qt::MouseButton button, QPoint pos, QPoint cursor);
    // A button released there.
    void WindowMouseUp();

    // Whether `pos` (client coordinates) lies in the sizing grip's square.
    bool InGripArea(QPoint pos) const;
    // Where the menu opens: the menu button's lower left corner on the screen.
    QPoint MenuPopupPosition() const;
    // True while the window is moved or sized with the mouse.
    bool MovingOrSizing() const { return m_moveSize->Running(); }

    void setVisible(bool visible) override;

signals:
    // Back or next: the main window is to show the item behind `item`.
    void ItemRequested(TTickerItem item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateMenu();
    void CreateSaveDialog();
    void LayoutControls();
    void ColorTextButtons();
    void PaintFrame(QPainter &painter) const;
    void MoveSizeFinished(TMessageMoveSizeLoop::TKind kind);
    void OpenLink(const QString &url);
    int LineCount(std::uint8_t band) const;

    QPointer<const QWidget> m_bar;
    QPointer<const TTicker> m_ticker;
    ExternalBrowser *m_browser = nullptr;
    TDateFormats m_dateFormats;
    TMessageMoveSizeLoop *m_moveSize = nullptr;
};
