#include "message/MessageForm.h"

#include "colors/DrawMultiGradient.h"
#include "colors/ResolvedColor.h"
#include "message/EllipsisLabel.h"
#include "message/FeedSymbol.h"
#include "message/GlyphButton.h"
#include "message/MessageBrowser.h"
#include "message/OpenInExternalBrowser.h"
#include "platform/FloatingWindow.h"
#include "settings/Settings.h"
#include "ticker/Ticker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The design size and the places of the header's controls (right-anchored ones by their
// distance from the right edge).
constexpr int DesignWidth = 400;
constexpr int DesignHeight = 200;
constexpr int HeaderTop = 6;
constexpr int ButtonSize = 13;
constexpr int BackFromRight = 72;
constexpr int NextFromRight = 59;
constexpr int SeparatorFromRight = 42;
constexpr int MenuFromRight = 34;
constexpr int ExitFromRight = 19;
constexpr int FromLeft = 29;
constexpr int FromRightSpace = 107;
constexpr int BodyLeft = 8;
constexpr int BodyTop = 25;
constexpr int BodyBottomSpace = 23;

const QColor BorderColor(128, 128, 128);

int halfRoundedDown(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// The window's shape: a rectangle whose corners are cut as by a corner ellipse of 5 by 5 pixels.
QRegion roundedRegion(int w, int h)
{
    QRegion region(0, 0, w, h);
    const auto cut = [&region](int x, int y, int length) { region -= QRegion(x, y, length, 1); };
    cut(0, 0, 2);
    cut(w - 2, 0, 2);
    cut(0, 1, 1);
    cut(w - 1, 1, 1);
    cut(0, h - 1, 2);
    cut(w - 2, h - 1, 2);
    cut(0, h - 2, 1);
    cut(w - 1, h - 2, 1);
    return region;
}

// The outline of roundedRegion, one pixel wide.
QPolygon roundedOutline(int w, int h)
{
    return QPolygon({QPoint(2, 0), QPoint(w - 3, 0), QPoint(w - 1, 2), QPoint(w - 1, h - 3), QPoint(w - 3, h - 1),
                     QPoint(2, h - 1), QPoint(0, h - 3), QPoint(0, 2)});
}

// A grip dot at (x, y): four black pixels and three white ones below and right of them.
void drawGripDot(QPainter &p, int x, int y)
{
    p.fillRect(x, y, 2, 2, Qt::black);
    p.fillRect(x + 2, y + 1, 1, 1, Qt::white);
    p.fillRect(x + 1, y + 2, 2, 1, Qt::white);
}

// Six dots in a staircase rising to the right, in the lower right corner of a client area whose
// right and bottom coordinates are r and b.
void drawResizeGrip(QPainter &p, int r, int b)
{
    const QPoint dots[] = {{r - 8, b - 16}, {r - 12, b - 12}, {r - 8, b - 12},
                           {r - 16, b - 8}, {r - 12, b - 8},  {r - 8, b - 8}};
    for (const QPoint dot : dots)
        drawGripDot(p, dot.x(), dot.y());
}

// A screen's work area: its rectangle less the panels docked on it; the whole rectangle where
// the window system tells of none.
QRect workArea(const QScreen *screen)
{
    const QRect area = screen->availableGeometry();
    return area.isEmpty() ? screen->geometry() : area;
}

qint64 distance(qint64 value, qint64 low, qint64 high)
{
    return value < low ? low - value : value > high ? value - high : 0;
}

// The work area that holds the most of `rect`, else the one nearest to it; none without screens.
std::optional<QRect> nearestWorkArea(const QRect &rect)
{
    std::optional<QRect> nearest;
    qint64 bestShared = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = workArea(screen);
        const QRect shared = area.intersected(rect);
        const qint64 sharedPixels = qint64(shared.width()) * shared.height();
        const qint64 dx = distance(rect.center().x(), area.left(), area.right());
        const qint64 dy = distance(rect.center().y(), area.top(), area.bottom());
        const qint64 away = dx * dx + dy * dy;
        if (sharedPixels > bestShared || (bestShared == 0 && sharedPixels == 0 && away < bestDistance)) {
            nearest = area;
            bestShared = sharedPixels;
            bestDistance = away;
        }
    }
    return nearest;
}

// Whether every pixel of `rect` lies on some screen's work area.
bool onWorkAreas(const QRect &rect)
{
    QRegion uncovered(rect);
    for (const QScreen *screen : QGuiApplication::screens())
        uncovered -= workArea(screen);
    return uncovered.isEmpty();
}

// `rect` moved the least so that it lies inside `area`; one larger than the area keeps its
// top-left corner (its header and buttons) inside.
QPoint movedInto(const QRect &rect, const QRect &area)
{
    const int left = std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width()));
    const int top = std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height()));
    return {left, top};
}

// A stored place far beyond any screen is held within this range before it is compared with the
// screens, so that no sum overflows.
constexpr int PlaceBound = 1 << 24;

QFont pixelFont(const QStringList &families, int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TfrmMessage::TfrmMessage(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_dateFormats(TDateFormats::User())
{
    setWindowTitle(QStringLiteral("frmMessage"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(pixelFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11));
    setMinimumSize(MinWidth, MinHeight);
    setMouseTracking(true);
    resize(DesignWidth, DesignHeight);
    m_moveSize = new TMessageMoveSizeLoop(*this);
    connect(m_moveSize, &TMessageMoveSizeLoop::Finished, this, &TfrmMessage::MoveSizeFinished);
    CreateControls();
    CreateMenu();
    CreateSaveDialog();
    LayoutControls();
    FloatWhereTiled(*this);
}

TfrmMessage::~TfrmMessage() = default;

// --- Building the window ----------------------------------------------------------------------

void TfrmMessage::CreateControls()
{
    imgRSS = new QLabel(this);
    imgRSS->setGeometry(8, HeaderTop, 15, 15);
    imgRSS->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgRSS->installEventFilter(this);

    lblFrom = new TEllipsisLabel(tr("Von"), this);
    lblFrom->setFont(pixelFont({QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11, true));
    lblFrom->installEventFilter(this);

    lblBack = new TGlyphButton(QStringLiteral("3"), tr("Vorherige Nachricht"), this);
    lblNext = new TGlyphButton(QStringLiteral("4"), tr("Nächste Nachricht"), this);
    lblSeparator = new QLabel(QStringLiteral("|"), this);
    QPalette grey = lblSeparator->palette();
    grey.setColor(QPalette::WindowText, BorderColor);
    lblSeparator->setPalette(grey);
    lblSeparator->setAlignment(Qt::AlignCenter);
    lblMenu = new TGlyphButton(QStringLiteral("6"), tr("Menü"), this);
    lblExit = new TGlyphButton(QStringLiteral("r"), tr("Schließen"), this);
    for (TGlyphButton *button : {lblBack, lblNext, lblMenu, lblExit}) {
        connect(button, &TGlyphButton::MouseEnter, this, [this, button] { lblExitMouseEnter(*button); });
        connect(button, &TGlyphButton::MouseLeave, this, [this, button] { lblExitMouseLeave(*button); });
    }
    connect(lblBack, &TGlyphButton::Click, this, &TfrmMessage::lblBackClick);
    connect(lblNext, &TGlyphButton::Click, this, &TfrmMessage::lblNextClick);
    connect(lblMenu, &TGlyphButton::Click, this, &TfrmMessage::lblMenuClick);
    connect(lblExit, &TGlyphButton::Click, this, &TfrmMessage::lblExitClick);

    wbBody = new TMessageBrowser(this);
    wbBody->setFrameShape(QFrame::NoFrame);
    connect(wbBody, &TMessageBrowser::ExternalLinkClicked, this, &TfrmMessage::OpenLink);
}

void TfrmMessage::CreateMenu()
{
    MessageMenu = new QMenu(this);
    const auto item = [this](QMenu *menu, const QString &text, void (TfrmMessage::*handler)()) {
        QAction *action = menu->addAction(text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto *copyMenu = new QMenu(tr("Kopieren"), MessageMenu);
    miCopy = MessageMenu->addMenu(copyMenu);
    miCopyAll = item(copyMenu, tr("Alles"), &TfrmMessage::miCopyAllClick);
    copyMenu->addSeparator();
    miCopyTitle = item(copyMenu, tr("Titel"), &TfrmMessage::miCopyTitleClick);
    miCopyDate = item(copyMenu, tr("Datum && Uhrzeit"), &TfrmMessage::miCopyDateClick);
    miCopyBody = item(copyMenu, tr("Nachrichtentext"), &TfrmMessage::miCopyBodyClick);
    miCopyLink = item(copyMenu, tr("Link"), &TfrmMessage::miCopyLinkClick);
    miSaveHTML = item(MessageMenu, tr("Speichern unter..."), &TfrmMessage::miSaveHTMLClick);
    MessageMenu->addSeparator();
    miDockWindow = item(MessageMenu, tr("Fenster andocken"), &TfrmMessage::miDockWindowClick);
    miDockWindow->setCheckable(true);
    miAlwaysOnTop = item(MessageMenu, tr("Immer im Vordergrund"), &TfrmMessage::miAlwaysOnTopClick);
    miAlwaysOnTop->setCheckable(true);
    MessageMenu->addSeparator();
    miClose = item(MessageMenu, tr("Schließen"), &TfrmMessage::miCloseClick);
}

void TfrmMessage::CreateSaveDialog()
{
    SaveHTMLDialog = new QFileDialog(this, tr("Speichern als HTML-Datei"));
    SaveHTMLDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveHTMLDialog->setFileMode(QFileDialog::AnyFile);
    SaveHTMLDialog->setNameFilters({tr("HTML-Dateien (*.htm *.html)"), tr("Alle Dateien (*.*)")});
    SaveHTMLDialog->setDefaultSuffix(QStringLiteral("html"));
}

void TfrmMessage::SetMainWindow(const QWidget *bar, const TTicker *ticker)
{
    m_bar = bar;
    m_ticker = ticker;
}

void TfrmMessage::SetPlacesItself(bool placesItself)
{
    setWindowFlag(Qt::X11BypassWindowManagerHint, placesItself);
}

void TfrmMessage::SetHttpSettings(const THttpSettings &settings)
{
    wbBody->SetHttpSettings(settings);
}

// --- Layout and painting ------------------------------------------------------------------------

void TfrmMessage::LayoutControls()
{
    const int w = width();
    const int h = height();
    lblFrom->setGeometry(FromLeft, HeaderTop, std::max(0, w - FromRightSpace), ButtonSize);
    lblBack->setGeometry(w - BackFromRight, HeaderTop, ButtonSize, ButtonSize);
    lblNext->setGeometry(w - NextFromRight, HeaderTop, ButtonSize, ButtonSize);
    lblSeparator->setGeometry(w - SeparatorFromRight, HeaderTop - 1, 4, ButtonSize);
    lblMenu->setGeometry(w - MenuFromRight, HeaderTop, ButtonSize, ButtonSize);
    lblExit->setGeometry(w - ExitFromRight, HeaderTop, ButtonSize, ButtonSize);
    wbBody->setGeometry(BodyLeft, BodyTop, std::max(0, w - 2 * BodyLeft), std::max(0, h - BodyTop - BodyBottomSpace));
}

void TfrmMessage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setMask(roundedRegion(width(), height()));
    LayoutControls();
    update();
}

void TfrmMessage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintFrame(painter);
}

void TfrmMessage::PaintFrame(QPainter &painter) const
{
    DrawMultiGradientAtDevicePixels(painter, rect(), false, {Settings.BgColorFrom, Settings.BgColorTo});
    painter.setPen(BorderColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(roundedOutline(width(), height()));
    // A hairline around the page.
    painter.drawRect(wbBody->geometry().adjusted(-1, -1, 0, 0));
    if (!Settings.NoResizeGrip)
        drawResizeGrip(painter, width(), height());
}

void TfrmMessage::ColorTextButtons()
{
    const TColor color = ContrastFontColor(Settings.BgColorFrom);
    for (TGlyphButton *button : {lblNext, lblBack, lblMenu, lblExit})
        button->SetFontColor(color);
    lblFrom->SetFontColor(color);
}

void TfrmMessage::lblExitMouseEnter(TGlyphButton &label)
{
    label.SetFontColor(HoverColor);
}

void TfrmMessage::lblExitMouseLeave(TGlyphButton &label)
{
    const QWidget *parent = label.parentWidget();
    const int below = parent ? parent->height() - (label.y() + label.height()) : 0;
    label.SetFontColor(ContrastFontColor(below > label.y() ? Settings.BgColorFrom : Settings.BgColorTo));
}

// --- Showing and placing ------------------------------------------------------------------------

void TfrmMessage::setVisible(bool visible)
{
    // As a form's OnShow: sized and placed before it is mapped.
    if (visible && !isVisible())
        FormShow();
    QWidget::setVisible(visible);
}

void TfrmMessage::FormShow()
{
    // The window goes beside the bar when docked, else to its stored place, brought back onto
    // the nearest screen when that place lies (partly) off every screen: a monitor may have
    // been unplugged since, or the place edited by hand.
    const QPoint stored(std::clamp(Settings.MsgLeft, -PlaceBound, PlaceBound),
                        std::clamp(Settings.MsgTop, -PlaceBound, PlaceBound));
    const QSize wanted(std::clamp(Settings.MsgWidth, MinWidth, PlaceBound),
                       std::clamp(Settings.MsgHeight, MinHeight, PlaceBound));
    std::optional<QRect> area;
    if (Settings.MsgDock) {
        if (const QScreen *screen = BarScreen())
            area = RoomBesideBar(workArea(screen));
    } else if (!onWorkAreas(QRect(stored, wanted))) {
        area = nearestWorkArea(QRect(stored, wanted));
    }
    // A size edited by hand may be far beyond the screen; the window's image would not fit in
    // memory, and its grip and buttons would lie off the screen.
    const QSize size = area ? wanted.boundedTo(area->size()) : wanted;
    // On a screen scaled by a fraction Qt has the window manager size the window in steps of a
    // logical pixel's rounded device width (2 at 1.5), counted from the base size: from the
    // odd minimum height the window would lose a device row, and the saved height a pixel.
    // Qt hands the base size to the window system only once the window exists.
    create();
    setBaseSize(size);
    resize(size);
    ColorTextButtons();
    if (Settings.MsgDock)
        DockToBar();
    else
        move(area ? movedInto(QRect(stored, size), *area) : stored);
    miSaveHTML->setVisible(!Settings.HideSaveAsMenu);
}

QRect TfrmMessage::RoomBesideBar(QRect area) const
{
    // The work area leaves out a docked bar only where the window manager tells of it.
    if (m_bar && Settings.Position == abeTop)
        area.setTop(std::max(area.top(), m_bar->y() + m_bar->height()));
    else if (m_bar && Settings.Position == abeBottom)
        area.setBottom(std::min(area.bottom(), m_bar->y() - 1));
    return area;
}

const QScreen *TfrmMessage::BarScreen() const
{
    if (m_bar) {
        if (const QScreen *screen = QGuiApplication::screenAt(m_bar->geometry().center()))
            return screen;
        if (m_bar->screen())
            return m_bar->screen();
    }
    return QGuiApplication::primaryScreen();
}

void TfrmMessage::DockToBar()
{
    if (!Settings.MsgDock)
        return;
    const QScreen *barScreen = BarScreen();
    const QRect screen = barScreen ? barScreen->geometry() : QRect();
    // Centred with the width the window has, which FormShow may have cut to the screen.
    const int left = screen.left() + halfRoundedDown(screen.width()) - halfRoundedDown(width());
    int top = y();
    if (m_bar && Settings.Position == abeTop) {
        top = m_bar->y() + m_bar->height();
    } else if (m_bar && Settings.Position == abeBottom) {
        top = m_bar->y() - height();
    } else if (barScreen) {
        // Beside a floating bar the window keeps its height on the screen, but not one it had
        // on another monitor, where it would now lie beside every screen.
        const QRect area = workArea(barScreen);
        top = std::max(area.top(), std::min(top, area.bottom() + 1 - height()));
    }
    move(left, top);
}

void TfrmMessage::ShowItem(TTickerItem tickerItem, const TFeedItem &feedItem, const QString &page)
{
    lblFrom->SetCaption(feedItem.Feed.Title);
    CurrentTickerItem = tickerItem;
    CurrentFeedItem = feedItem;
    imgRSS->clear();
    const QImage symbol = FeedSymbol(feedItem.Feed.Kind, imgRSS->devicePixelRatio());
    if (!symbol.isNull())
        imgRSS->setPixmap(QPixmap::fromImage(symbol));
    SetButtonState(tickerItem);
    show();
    wbBody->LoadPage(page, feedItem.Feed.ImageUrl);
}

void TfrmMessage::CloseOnDeactivate()
{
    if (isVisible() && !Settings.MsgAlwaysOnTop)
        hide();
}

void TfrmMessage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing the activation to another window of the program closes the window; its own menus
    // and dialogs do not count.
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    const QWidget *active = QApplication::activeWindow();
    if (active && active != this && !isAncestorOf(active))
        hide();
}

// --- Navigation ---------------------------------------------------------------------------------

int TfrmMessage::LineCount(std::uint8_t band) const
{
    if (!m_ticker)
        return 0;
    if (band == BandTop)
        return int(m_ticker->TopText().size());
    if (band == BandBottom)
        return int(m_ticker->BottomText().size());
    return 0;
}

void TfrmMessage::SetButtonState(TTickerItem Item)
{
    lblBack->setEnabled(Item.Index > 0);
    if (Item.Band == BandTop || Item.Band == BandBottom)
        lblNext->setEnabled(Item.Index <= LineCount(Item.Band) - 2);
}

void TfrmMessage::lblBackClick()
{
    if (CurrentTickerItem.Index > 0)
        --CurrentTickerItem.Index;
    emit ItemRequested(CurrentTickerItem);
}

void TfrmMessage::lblNextClick()
{
    if (LineCount(CurrentTickerItem.Band) - 2 >= CurrentTickerItem.Index)
        ++CurrentTickerItem.Index;
    emit ItemRequested(CurrentTickerItem);
}

QPoint TfrmMessage::MenuPopupPosition() const
{
    return lblMenu->mapToGlobal(QPoint(0, lblMenu->height()));
}

void TfrmMessage::lblMenuClick()
{
    MessageMenu->popup(MenuPopupPosition());
}

void TfrmMessage::lblExitClick()
{
    close();
}

// --- Menu commands ------------------------------------------------------------------------------

void TfrmMessage::miCopyAllClick()
{
    wbBody->CopyAll();
}

void TfrmMessage::miCopyTitleClick()
{
    QGuiApplication::clipboard()->setText(CurrentFeedItem.Title);
}

void TfrmMessage::miCopyDateClick()
{
    QGuiApplication::clipboard()->setText(DateTimeToStr(CurrentFeedItem.PubDate, m_dateFormats));
}

void TfrmMessage::miCopyBodyClick()
{
    QGuiApplication::clipboard()->setText(CurrentFeedItem.Description);
}

void TfrmMessage::miCopyLinkClick()
{
    QGuiApplication::clipboard()->setText(CurrentFeedItem.Link);
}

void TfrmMessage::miSaveHTMLClick()
{
    hide();
    // The dialog runs an event loop: the program may end meanwhile, this window with it.
    const QPointer<TfrmMessage> self(this);
    const bool confirmed = SaveHTMLDialog->exec() == QDialog::Accepted;
    if (!self)
        return;
    const QStringList files = SaveHTMLDialog->selectedFiles();
    if (confirmed && !files.isEmpty()) {
        QFile file(files.first());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(wbBody->toHtml().toUtf8());
    }
    show();
}

void TfrmMessage::miDockWindowClick()
{
    Settings.MsgDock = miDockWindow->isChecked();
    // Undocked, the window stays where it was docked, also at its next show.
    if (!Settings.MsgDock) {
        Settings.MsgLeft = x();
        Settings.MsgTop = y();
    }
    DockToBar();
}

void TfrmMessage::miAlwaysOnTopClick()
{
    Settings.MsgAlwaysOnTop = miAlwaysOnTop->isChecked();
}

void TfrmMessage::miCloseClick()
{
    close();
}

void TfrmMessage::OpenLink(const QString &url)
{
    OpenInExternalBrowser(m_browser, this, url);
}

// --- Moving and sizing --------------------------------------------------------------------------

bool TfrmMessage::InGripArea(QPoint pos) const
{
    return pos.x() > width() - GripSize && pos.y() > height() - GripSize;
}

void TfrmMessage::WindowMouseDown(Qt::MouseButton button, QPoint pos, QPoint cursor)
{
    if (button != Qt::LeftButton || m_moveSize->Running())
        return;
    if (InGripArea(pos) && !Settings.NoResizeGrip)
        m_moveSize->Begin(TMessageMoveSizeLoop::TKind::Size, cursor);
    else if (!Settings.MsgDock)
        m_moveSize->Begin(TMessageMoveSizeLoop::TKind::Move, cursor);
}

void TfrmMessage::WindowMouseUp()
{
    DockToBar();
}

void TfrmMessage::MoveSizeFinished(TMessageMoveSizeLoop::TKind kind)
{
    if (kind == TMessageMoveSizeLoop::TKind::Size) {
        Settings.MsgWidth = width();
        Settings.MsgHeight = height();
        WindowMouseUp();
    } else {
        Settings.MsgLeft = x();
        Settings.MsgTop = y();
    }
}

void TfrmMessage::mousePressEvent(QMouseEvent *event)
{
    WindowMouseDown(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
}

void TfrmMessage::mouseReleaseEvent(QMouseEvent *)
{
    WindowMouseUp();
}

void TfrmMessage::mouseMoveEvent(QMouseEvent *event)
{
    if (m_moveSize->Running())
        return;
    if (!Settings.NoResizeGrip && InGripArea(event->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
}

// Presses and releases on lblFrom and imgRSS act as on the window, in their own coordinates.
bool TfrmMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lblFrom && watched != imgRSS)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        WindowMouseDown(mouse->button(), mouse->position().toPoint(), mouse->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        WindowMouseUp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
