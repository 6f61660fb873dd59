#include "appbar/AppBar.h"

#include "appbar/AppBarSettings.h"
#include "platform/RegistryKey.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

// A frame of the slide every few milliseconds: each one is a request to the window system, and
// a loop without any pause would queue thousands of them within one slide.
constexpr int SlideFramePauseMs = 5;

const QString CurrentUserRoot = QStringLiteral("HKEY_CURRENT_USER");

} // namespace

QString TAppBar::AutoHideConflictText()
{
    return QStringLiteral("There is already an auto hidden window on this edge.\n\r"
                          "Only one auto hidden window is allowed on each edge.");
}

TAppBar::TAppBar(QWidget *parent, AppBarShell *shell)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_shell(shell ? shell : AppBarShell::Instance())
{
    const TRect primary = m_shell->PrimaryScreenRect();
    m_maxWidth = primary.Width();
    m_maxHeight = primary.Height();
    m_maxVertDockSize = primary.Width() / 2;
    m_maxHorzDockSize = primary.Height() / 2;
    m_monitorRect = primary;
    setMouseTracking(true);
    connect(m_shell, &AppBarShell::Notification, this, &TAppBar::OnShellNotification, Qt::QueuedConnection);
}

TAppBar::~TAppBar()
{
    if (m_created)
        WindowDestroyed();
}

void TAppBar::setVisible(bool visible)
{
    if (visible)
        HandleNeeded();
    QWidget::setVisible(visible);
}

TRect TAppBar::WindowRect() const
{
    return TRect::FromQRect(geometry());
}

void TAppBar::SetSlideTime(int milliseconds)
{
    m_slideTime = milliseconds;
    if (m_autoHideTimer)
        m_autoHideTimer->setInterval(std::max(0, milliseconds));
}

// --- Window creation and destruction ------------------------------------------------------

void TAppBar::HandleNeeded()
{
    if (m_created)
        return;
    m_created = true;
    m_window = winId();
    WindowCreated();
}

void TAppBar::WindowCreated()
{
    m_autoHideTimer = new QTimer(this);
    m_autoHideTimer->setInterval(std::max(0, m_slideTime));
    connect(m_autoHideTimer, &QTimer::timeout, this, &TAppBar::AutoHideTimerTick);
    m_autoHideTimer->start();

    const TRect rect = WindowRect();
    m_float.Left = rect.Left;
    m_float.Top = rect.Top;
    m_monitorRect = m_shell->PrimaryScreenRect();
    AppBarMessage(ABM_NEW, abeFloat);
    UpdateBar();
    // Let the end-of-move rules take the window's actual rectangle once (as float rectangle or
    // dock size), after whatever the owner does right after creation.
    QMetaObject::invokeMethod(this, [this] {
        WMEnterSizeMove();
        WMExitSizeMove();
    }, Qt::QueuedConnection);
}

void TAppBar::WindowDestroyed()
{
    delete m_autoHideTimer;
    m_autoHideTimer = nullptr;
    SetEdge(abeUnknown);
}

// --- The shell protocol -------------------------------------------------------------------

quintptr TAppBar::AppBarMessage(unsigned message, TAppBarEdge edge, TRect *rect, qintptr lParam)
{
    APPBARDATA data;
    data.hWnd = m_window;
    data.uCallbackMessage = CallbackMessage;
    data.uEdge = edge;
    if (rect)
        data.rc = *rect;
    data.lParam = lParam;
    const quintptr result = m_shell->Message(message, data);
    if (rect)
        *rect = data.rc;
    return result;
}

void TAppBar::OnShellNotification(WId window, unsigned callbackMessage, unsigned code, qintptr lParam)
{
    if (window != m_window || callbackMessage != CallbackMessage || !m_created)
        return;
    switch (code) {
    case ABN_POSCHANGED: PositionChanged(); break;
    case ABN_FULLSCREENAPP: FullScreenAppChanged(lParam != 0); break;
    case ABN_WINDOWARRANGE: WindowArrange(lParam != 0); break;
    default: break;
    }
}

TAppBarEdge TAppBar::GetAutoHideEdge()
{
    for (TAppBarEdge edge : {abeLeft, abeTop, abeRight, abeBottom})
        if (m_window != 0 && AppBarMessage(ABM_GETAUTOHIDEBAR, edge) == m_window)
            return edge;
    return abeUnknown;
}

void TAppBar::QueryDockRect(TAppBarEdge edge, TRect &rect)
{
    if (!IsDockingEdge(edge))
        return;
    rect = m_monitorRect;
    if (!m_autoHide)
        AppBarMessage(ABM_QUERYPOS, edge, &rect);
    switch (edge) {
    case abeLeft: rect.Right = rect.Left + m_vertDockSize; break;
    case abeTop: rect.Bottom = rect.Top + m_horzDockSize; break;
    case abeRight: rect.Left = rect.Right - m_vertDockSize; break;
    case abeBottom: rect.Top = rect.Bottom - m_horzDockSize; break;
    default: break;
    }
}

// --- Placement ----------------------------------------------------------------------------

void TAppBar::SetEdge(TAppBarEdge edge)
{
    HandleNeeded();
    ++m_placing;
    const TAppBarEdge autoHideEdge = GetAutoHideEdge();
    if (autoHideEdge != abeUnknown)
        AppBarMessage(ABM_SETAUTOHIDEBAR, autoHideEdge, nullptr, 0);
    m_storedEdge = edge;

    if (edge == abeUnknown) {
        AppBarMessage(ABM_REMOVE, abeFloat);
    } else if (edge == abeFloat) {
        TRect none;
        AppBarMessage(ABM_SETPOS, abeFloat, &none);
        SetWindowRect(m_float);
    } else {
        PlaceDocked(edge);
    }

    ApplyStacking();
    AppBarMessage(ABM_ACTIVATE, abeFloat);
    UpdateWindowStyle(false, edge);
    ApplyTaskEntry(edge);
    --m_placing;
}

void TAppBar::UpdateBar()
{
    SetEdge(Edge());
}

void TAppBar::PlaceDocked(TAppBarEdge edge)
{
    if (m_autoHide && AppBarMessage(ABM_SETAUTOHIDEBAR, edge, nullptr, 1) == 0) {
        m_autoHide = false;
        ReportAutoHideConflict();
    }
    TRect rect;
    QueryDockRect(edge, rect);
    if (m_autoHide) {
        TRect none;
        AppBarMessage(ABM_SETPOS, abeLeft, &none);
    } else {
        AppBarMessage(ABM_SETPOS, edge, &rect);
    }
    PlaceForAutoHide(m_autoHideShown, rect);
    SlideWindow(rect);
}

void TAppBar::ApplyStacking()
{
    TAppBarStacking stacking = TAppBarStacking::Topmost;
    if (!m_presentationMode) {
        if (!m_alwaysOnTop)
            stacking = TAppBarStacking::NoTopmost;
        else if (m_fullScreenAppActive)
            stacking = TAppBarStacking::Bottom;
    } else if (!m_realPM) {
        if (!m_fullScreenAppActive)
            m_shell->SetStacking(m_window, TAppBarStacking::BehindActiveWindow);
        else if (m_shell->ForegroundWindowHasTitle())
            stacking = TAppBarStacking::Bottom;
    }
    m_shell->SetStacking(m_window, stacking);
}

void TAppBar::ApplyTaskEntry(TAppBarEdge edge)
{
    switch (m_taskEntry) {
    case abtShow: m_shell->SetTaskbarEntry(m_window, true); break;
    case abtHide: m_shell->SetTaskbarEntry(m_window, false); break;
    case abtFloatDependent:
        if (IsDockingEdge(edge))
            m_shell->SetTaskbarEntry(m_window, false);
        else if (edge == abeFloat)
            m_shell->SetTaskbarEntry(m_window, true);
        break;
    }
}

void TAppBar::FullScreenAppChanged(bool active)
{
    m_fullScreenAppActive = active;
    UpdateBar();
}

void TAppBar::PositionChanged()
{
    if (IsDockingEdge(Edge()) && !m_autoHide)
        UpdateBar();
}

void TAppBar::WindowArrange(bool)
{
}

void TAppBar::SetWindowRect(const TRect &rect)
{
    m_lastRect = rect;
    m_placeRestored = false;
    // A window system window is never empty.
    setGeometry(rect.Left, rect.Top, std::max(1, rect.Width()), std::max(1, rect.Height()));
}

// --- Window styles ------------------------------------------------------------------------

void TAppBar::UpdateWindowStyle(bool whileMoving, TAppBarEdge edge)
{
    // A window manager that reads the window kind only at mapping time would lose the pointer
    // grab of a running drag if the bar were unmapped now; the style follows at the drop.
    if (whileMoving && (!m_shell->Metrics().DragFullWindows || m_shell->WindowKindNeedsRemap()))
        return;
    if (IsDockingEdge(edge))
        ModifyWindowStyle(TAppBarWindowStyle::Docked);
    else if (edge == abeFloat)
        ModifyWindowStyle(m_onlyFloating ? TAppBarWindowStyle::FloatingFramed : TAppBarWindowStyle::FloatingFrameless);
}

void TAppBar::ModifyWindowStyle(TAppBarWindowStyle style)
{
    if (style == m_windowStyle)
        return;
    m_windowStyle = style;

    Qt::WindowFlags flags = Qt::Window;
    if (style == TAppBarWindowStyle::FloatingFramed)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;

    const bool remap = isVisible() && m_shell->WindowKindNeedsRemap();
    m_restyling = true;
    if (remap)
        hide();
    // Not setWindowFlags(): that would hide the window even where no remapping is needed.
    overrideWindowFlags(flags);
    if (QWindow *handle = windowHandle())
        handle->setFlags(flags);
    m_shell->SetWindowKind(m_window, style == TAppBarWindowStyle::Docked ? TAppBarWindowKind::Dock
                                                                          : TAppBarWindowKind::Floating);
    if (remap) {
        show();
        // The window manager may have moved the window while it let go of it; Qt would skip a
        // request for the geometry it believes the window still has, so ask twice.
        const TRect place = m_lastRect;
        SetWindowRect(place.Offset(1, 0));
        SetWindowRect(place);
    }
    m_restyling = false;
}

// --- Auto-hide and sliding ----------------------------------------------------------------

bool TAppBar::PlaceForAutoHide(bool show, TRect &rect) const
{
    const TAppBarEdge edge = Edge();
    if (!IsDockingEdge(edge) || !m_autoHide)
        return false;
    const TAppBarMetrics metrics = m_shell->Metrics();
    const int bx = 2 * metrics.BorderWidth;
    const int by = 2 * metrics.BorderHeight;
    const int width = rect.Width();
    const int height = rect.Height();
    const TRect &monitor = m_monitorRect;
    int x = monitor.Left;
    int y = monitor.Top;
    switch (edge) {
    case abeLeft: x = show ? monitor.Left : monitor.Left + bx - width; break;
    case abeTop: y = show ? monitor.Top : monitor.Top + by - height; break;
    case abeRight: x = show ? monitor.Right - width : monitor.Right - bx; break;
    case abeBottom: y = show ? monitor.Bottom - height : monitor.Bottom - by; break;
    default: break;
    }
    rect = TRect{x, y, x + width, y + height};
    return true;
}

void TAppBar::SetAutoHideVisible(bool show)
{
    TRect rect = WindowRect();
    m_autoHideShown = true;
    if (PlaceForAutoHide(show, rect)) {
        m_autoHideShown = show;
        SlideWindow(rect);
    }
}

TRect TAppBar::SlideFrame(const TRect &from, const TRect &to, qint64 elapsed, int slideTime)
{
    const auto step = [&](qint64 start, qint64 end) { return int(start - (start - end) * elapsed / slideTime); };
    const int x = step(from.Left, to.Left);
    const int y = step(from.Top, to.Top);
    const int w = step(from.Width(), to.Width());
    const int h = step(from.Height(), to.Height());
    return TRect{x, y, x + w, y + h};
}

void TAppBar::SlideWindow(const TRect &target)
{
    const bool fullDrag = m_shell->Metrics().DragFullWindows;
    const TRect current = WindowRect();
    if (m_slideEffect && fullDrag && target != current && isVisible() && m_slideTime > 0) {
        QElapsedTimer clock;
        clock.start();
        for (qint64 elapsed = clock.elapsed(); elapsed < m_slideTime; elapsed = clock.elapsed()) {
            SetWindowRect(SlideFrame(current, target, elapsed, m_slideTime));
            repaint();
            QThread::msleep(SlideFramePauseMs);
        }
    }
    SetWindowRect(target);
}

void TAppBar::AutoHideTimerTick()
{
    if (m_shell->IsActiveWindow(m_window))
        return;
    const TAppBarMetrics metrics = m_shell->Metrics();
    const TRect near = WindowRect().Inflated(2 * metrics.DoubleClickWidth, 2 * metrics.DoubleClickHeight);
    if (!near.Contains(m_shell->CursorPos()))
        SetAutoHideVisible(false);
}

void TAppBar::WMActivate(bool active)
{
    if (!active)
        SetAutoHideVisible(false);
    AppBarMessage(ABM_ACTIVATE, abeFloat);
}

void TAppBar::WMNCMouseMove()
{
    SetAutoHideVisible(true);
}

// --- Hit testing --------------------------------------------------------------------------

int TAppBar::DefaultHitTest(QPoint p) const
{
    const TRect window = WindowRect();
    if (!window.Contains(p))
        return HTNOWHERE;
    // The window manager's frame sizes a framed window; all of the window is client area.
    if (m_windowStyle == TAppBarWindowStyle::FloatingFramed)
        return HTCLIENT;
    const int band = m_shell->Metrics().SizingBorder;
    const bool left = p.x() < window.Left + band;
    const bool right = p.x() >= window.Right - band;
    const bool top = p.y() < window.Top + band;
    const bool bottom = p.y() >= window.Bottom - band;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return HTCLIENT;
}

int TAppBar::WMNCHitTest(QPoint p, bool primaryButtonDown)
{
    int code = DefaultHitTest(p);
    if (code == HTCLIENT && primaryButtonDown && !childAt(mapFromGlobal(p)))
        code = HTCAPTION;

    const TAppBarEdge edge = Edge();
    const bool noHorz = m_horzSizeInc == 0;
    const bool noVert = m_vertSizeInc == 0;
    if (edge == abeFloat) {
        switch (code) {
        case HTLEFT:
        case HTRIGHT:
            return noHorz ? HTBORDER : code;
        case HTTOP:
        case HTBOTTOM:
            return noVert ? HTBORDER : code;
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT: {
            // A corner sizes only in the directions that allow it.
            const bool top = code == HTTOPLEFT || code == HTTOPRIGHT;
            const bool left = code == HTTOPLEFT || code == HTBOTTOMLEFT;
            if (noHorz && noVert)
                return HTBORDER;
            if (noHorz)
                return top ? HTTOP : HTBOTTOM;
            if (noVert)
                return left ? HTLEFT : HTRIGHT;
            return code;
        }
        default:
            return code;
        }
    }
    if (IsDockingEdge(edge) && code >= HTLEFT && code <= HTBOTTOMRIGHT) {
        const int band = m_windowStyle == TAppBarWindowStyle::FloatingFramed ? 0 : m_shell->Metrics().SizingBorder;
        const TRect client = WindowRect().Inflated(-band, -band);
        switch (edge) {
        case abeLeft: return !noHorz && p.x() >= client.Right ? HTRIGHT : HTBORDER;
        case abeTop: return !noVert && p.y() >= client.Bottom ? HTBOTTOM : HTBORDER;
        case abeRight: return !noHorz && p.x() < client.Left ? HTLEFT : HTBORDER;
        case abeBottom: return !noVert && p.y() < client.Top ? HTTOP : HTBORDER;
        default: break;
        }
    }
    return code;
}

// --- Moving between edges -----------------------------------------------------------------

TAppBarEdge TAppBar::EdgeFromPoint(TAppBarFlags flags, QPoint p) const
{
    if (flags.Has(abfAllowFloat)) {
        const TAppBarMetrics metrics = m_shell->Metrics();
        const TRect floatArea = m_shell->PrimaryWorkArea().Inflated(-metrics.VScrollWidth, -metrics.HScrollHeight);
        if (floatArea.Contains(p) || !flags.AllowsAnyEdge())
            return abeFloat;
    }
    const TRect screen = m_shell->PrimaryScreenRect();
    const qint64 width = screen.Width();
    const qint64 height = screen.Height();
    const qint64 dx = p.x() - (screen.Left + width / 2);
    const qint64 dy = p.y() - (screen.Top + height / 2);
    TAppBarEdge edge;
    if (std::llabs(dy) * width <= std::llabs(dx) * height)
        edge = dx < 0 ? abeLeft : abeRight;
    else
        edge = dy < 0 ? abeTop : abeBottom;
    if (!flags.AllowsEdge(edge))
        edge = flags.Has(abfAllowFloat) ? abeFloat : m_storedEdge;
    return edge;
}

TAppBarEdge TAppBar::ProposedEdge(QPoint p) const
{
    if (m_shell->IsCtrlDown() && m_flags.Has(abfAllowFloat))
        return abeFloat;
    return EdgeFromPoint(m_flags, p);
}

void TAppBar::WMEnterSizeMove()
{
    m_dragEdge = m_storedEdge;
}

void TAppBar::WMMoving(TRect &rect, QPoint cursor)
{
    const TAppBarEdge edge = ProposedEdge(cursor);
    if (m_dragEdge != abeFloat && edge == abeFloat) {
        const int floatWidth = m_float.Width();
        const int floatHeight = m_float.Height();
        rect.Left = cursor.x() - floatWidth / 2;
        rect.Top = cursor.y();
        rect.Right = rect.Left + floatWidth;
        rect.Bottom = rect.Top + floatHeight;
    }
    m_dragEdge = edge;
    QueryDockRect(edge, rect);
    UpdateWindowStyle(true, edge);
}

void TAppBar::WMExitSizeMove()
{
    const TAppBarEdge dropped = m_dragEdge;
    m_dragEdge = abeUnknown;
    const TRect rect = WindowRect();
    if (dropped == m_storedEdge) {
        if (dropped == abeTop || dropped == abeBottom)
            m_horzDockSize = rect.Height();
        else if (dropped == abeLeft || dropped == abeRight)
            m_vertDockSize = rect.Width();
    }
    if (dropped == abeFloat) {
        if (m_storedEdge == abeFloat) {
            m_float = rect;
        } else {
            int width = rect.Width();
            int height = rect.Height();
            const TRect workArea = m_shell->PrimaryWorkArea();
            if (width >= workArea.Width() || height >= workArea.Height()) {
                width = m_float.Width();
                height = m_float.Height();
            }
            m_float = TRect{rect.Left, rect.Top, rect.Left + width, rect.Top + height};
        }
    }
    SetEdge(dropped);
}

// --- Sizing -------------------------------------------------------------------------------

void TAppBar::WMSizing(int side, TRect &rect) const
{
    const bool floating = m_storedEdge == abeFloat;
    const int minWidth = floating ? m_minWidth : m_minVertDockSize;
    const int minHeight = floating ? m_minHeight : m_minHorzDockSize;
    const auto snap = [](int size, int minimum, int step) {
        return step != 0 ? minimum + step * ((size - minimum + step / 2) / step) : size;
    };
    const int w = snap(rect.Width(), minWidth, m_horzSizeInc);
    const int h = snap(rect.Height(), minHeight, m_vertSizeInc);
    switch (side) {
    case WMSZ_LEFT: rect.Left = rect.Right - w; break;
    case WMSZ_RIGHT: rect.Right = rect.Left + w; break;
    case WMSZ_TOP: rect.Top = rect.Bottom - h; break;
    case WMSZ_TOPLEFT:
        rect.Left = rect.Right - w;
        rect.Top = rect.Bottom - h;
        break;
    case WMSZ_TOPRIGHT:
        rect.Top = rect.Bottom - h;
        rect.Right = rect.Left + w;
        break;
    case WMSZ_BOTTOM: rect.Bottom = rect.Top + h; break;
    case WMSZ_BOTTOMLEFT:
        rect.Bottom = rect.Top + h;
        rect.Left = rect.Right - w;
        break;
    case WMSZ_BOTTOMRIGHT:
        rect.Bottom = rect.Top + h;
        rect.Right = rect.Left + w;
        break;
    default: break;
    }
}

TAppBarMinMaxInfo TAppBar::WMGetMinMaxInfo() const
{
    const TAppBarEdge edge = Edge();
    if (edge == abeFloat)
        return {QSize(m_minWidth, m_minHeight), QSize(m_maxWidth, m_maxHeight)};
    const TRect screen = m_shell->PrimaryScreenRect();
    QSize maximum(screen.Width(), screen.Height());
    if (edge != abeTop && edge != abeBottom)
        maximum.setWidth(m_maxVertDockSize);
    if (edge != abeLeft && edge != abeRight)
        maximum.setHeight(m_maxHorzDockSize);
    return {QSize(m_minVertDockSize, m_minHorzDockSize), maximum};
}

// --- The bar's own move and size loop ------------------------------------------------------

void TAppBar::BeginSizing(int side)
{
    if (side >= WMSZ_LEFT && side <= WMSZ_BOTTOMRIGHT)
        BeginTracking(TrackKind::Size, side, m_shell->CursorPos());
}

void TAppBar::BeginTracking(TrackKind kind, int side, QPoint cursor)
{
    if (m_tracking.Kind != TrackKind::None)
        return;
    m_tracking = Tracking{kind, side, cursor, WindowRect()};
    grabMouse();
    WMEnterSizeMove();
}

void TAppBar::ContinueTracking(QPoint cursor)
{
    const QPoint delta = cursor - m_tracking.Anchor;
    if (m_tracking.Kind == TrackKind::Move) {
        TRect rect = m_tracking.Rect.Offset(delta.x(), delta.y());
        WMMoving(rect, cursor);
        m_tracking.Rect = rect;
        m_tracking.Anchor = cursor;
        SetWindowRect(rect);
        return;
    }
    TRect rect = m_tracking.Rect;
    const int side = m_tracking.Side;
    if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT)
        rect.Left += delta.x();
    if (side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT)
        rect.Right += delta.x();
    if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT)
        rect.Top += delta.y();
    if (side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT)
        rect.Bottom += delta.y();
    rect = ClampToTrackSize(side, rect);
    WMSizing(side, rect);
    SetWindowRect(rect);
}

TRect TAppBar::ClampToTrackSize(int side, TRect rect) const
{
    const TAppBarMinMaxInfo limits = WMGetMinMaxInfo();
    const int width = std::clamp(rect.Width(), limits.MinTrackSize.width(),
                                 std::max(limits.MinTrackSize.width(), limits.MaxTrackSize.width()));
    const int height = std::clamp(rect.Height(), limits.MinTrackSize.height(),
                                  std::max(limits.MinTrackSize.height(), limits.MaxTrackSize.height()));
    const bool movesLeft = side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT;
    const bool movesTop = side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT;
    if (movesLeft)
        rect.Left = rect.Right - width;
    else
        rect.Right = rect.Left + width;
    if (movesTop)
        rect.Top = rect.Bottom - height;
    else
        rect.Bottom = rect.Top + height;
    return rect;
}

void TAppBar::EndTracking()
{
    releaseMouse();
    m_tracking = Tracking{};
    WMExitSizeMove();
}

void TAppBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_tracking.Kind != TrackKind::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint cursor = event->globalPosition().toPoint();
    const int code = WMNCHitTest(cursor, true);
    if (code == HTCAPTION)
        BeginTracking(TrackKind::Move, 0, cursor);
    else if (const int side = SizingSideOfHitCode(code))
        BeginTracking(TrackKind::Size, side, cursor);
    else
        QWidget::mousePressEvent(event);
}

void TAppBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint cursor = event->globalPosition().toPoint();
    if (m_tracking.Kind != TrackKind::None) {
        ContinueTracking(cursor);
        return;
    }
    const int code = WMNCHitTest(cursor, false);
    if (code != HTCLIENT && code != HTNOWHERE)
        WMNCMouseMove();
    UpdateCursorShape(code);
    QWidget::mouseMoveEvent(event);
}

void TAppBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tracking.Kind != TrackKind::None && event->button() == Qt::LeftButton) {
        ContinueTracking(event->globalPosition().toPoint());
        EndTracking();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TAppBar::UpdateCursorShape(int hitCode)
{
    switch (hitCode) {
    case HTLEFT:
    case HTRIGHT: setCursor(Qt::SizeHorCursor); break;
    case HTTOP:
    case HTBOTTOM: setCursor(Qt::SizeVerCursor); break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: setCursor(Qt::SizeFDiagCursor); break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: setCursor(Qt::SizeBDiagCursor); break;
    default: unsetCursor(); break;
    }
}

// --- Window events ------------------------------------------------------------------------

void TAppBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && m_created && !m_restyling)
        WMActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

void TAppBar::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    WindowMovedOrSized();
}

void TAppBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    WindowMovedOrSized();
}

void TAppBar::WindowMovedOrSized()
{
    if (!m_created || m_restyling)
        return;
    AppBarMessage(ABM_WINDOWPOSCHANGED, abeFloat);
    FloatRectFollowsWindow();
    KeepDockedPlace();
}

void TAppBar::KeepDockedPlace()
{
    // A window manager places a window it starts to manage by its own rules; a docked bar
    // (mapped anew when it changes its window kind) goes back to its place, once per placement,
    // so that a window manager insisting on another place cannot start a tug of war.
    if (m_placing == 0 && m_tracking.Kind == TrackKind::None && IsDockingEdge(m_storedEdge)
        && m_dragEdge == abeUnknown && isVisible() && !m_placeRestored && WindowRect() != m_lastRect) {
        SetWindowRect(m_lastRect);
        m_placeRestored = true;
    }
}

void TAppBar::FloatRectFollowsWindow()
{
    // A framed floating window is moved and sized by the window manager's own frame, whose
    // move loop the bar does not see; the float rectangle follows the window instead.
    if (m_placing == 0 && m_tracking.Kind == TrackKind::None && m_storedEdge == abeFloat
        && m_dragEdge == abeUnknown && isVisible() && m_windowStyle == TAppBarWindowStyle::FloatingFramed)
        m_float = WindowRect();
}

// --- Messages to the user -----------------------------------------------------------------

void TAppBar::ReportAutoHideConflict()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Informationen"), AutoHideConflictText(),
                    QMessageBox::Ok, this);
    box.exec();
}

// --- Settings block -----------------------------------------------------------------------

bool TAppBar::LoadBarSettings()
{
    if (m_settingsLocation.RootKey != CurrentUserRoot)
        return false;
    const auto key = RegistryKey::OpenForReading(RegistryKey::FileForKey(m_settingsLocation.KeyName));
    if (!key)
        return false;
    const auto block = key->ReadDefaultBinary();
    const auto settings = block ? TAppBarSettings::FromBytes(*block) : std::nullopt;
    if (!settings)
        return false;
    m_storedEdge = settings->Edge;
    m_flags = settings->Flags;
    m_autoHide = settings->AutoHide;
    m_alwaysOnTop = settings->AlwaysOnTop;
    m_slideEffect = settings->SlideEffect;
    m_slideTime = settings->SlideTime;
    m_horzSizeInc = settings->HorzSizeInc;
    m_vertSizeInc = settings->VertSizeInc;
    m_vertDockSize = settings->VertDockSize;
    m_horzDockSize = settings->HorzDockSize;
    m_float = TRect{settings->FloatLeft, settings->FloatTop, settings->FloatRight, settings->FloatBottom};
    m_minWidth = settings->MinWidth;
    m_minHeight = settings->MinHeight;
    m_maxWidth = settings->MaxWidth;
    m_maxHeight = settings->MaxHeight;
    m_minVertDockSize = settings->MinVertDockSize;
    m_minHorzDockSize = settings->MinHorzDockSize;
    m_maxVertDockSize = settings->MaxVertDockSize;
    m_maxHorzDockSize = settings->MaxHorzDockSize;
    m_taskEntry = settings->TaskEntry;
    return true;
}

bool TAppBar::SaveBarSettings()
{
    if (m_settingsLocation.RootKey != CurrentUserRoot)
        return false;
    const auto key = RegistryKey::OpenForWriting(RegistryKey::FileForKey(m_settingsLocation.KeyName));
    if (!key)
        return false;
    TAppBarSettings settings;
    settings.Edge = m_storedEdge;
    settings.Flags = m_flags;
    settings.AutoHide = m_autoHide;
    settings.AlwaysOnTop = m_alwaysOnTop;
    settings.SlideEffect = m_slideEffect;
    settings.SlideTime = m_slideTime;
    settings.HorzSizeInc = m_horzSizeInc;
    settings.VertSizeInc = m_vertSizeInc;
    settings.VertDockSize = m_vertDockSize;
    settings.HorzDockSize = m_horzDockSize;
    settings.FloatLeft = m_float.Left;
    settings.FloatTop = m_float.Top;
    settings.FloatRight = m_float.Right;
    settings.FloatBottom = m_float.Bottom;
    settings.MinWidth = m_minWidth;
    settings.MinHeight = m_minHeight;
    settings.MaxWidth = m_maxWidth;
    settings.MaxHeight = m_maxHeight;
    settings.MinVertDockSize = m_minVertDockSize;
    settings.MinHorzDockSize = m_minHorzDockSize;
    settings.MaxVertDockSize = m_maxVertDockSize;
    settings.MaxHorzDockSize = m_maxHorzDockSize;
    settings.TaskEntry = m_taskEntry;
    return key->WriteDefaultBinary(settings.ToBytes()) && key->Flush();
}
