/*
 * A frameless top-level window that either floats or docks to an edge of the primary screen. It
 * keeps its placement rules in m_settings and reports every change to the shell through
 * AppBarMessage. A shell object, a NullAppBarShell when none is given, supplies screen rectangles,
 * metrics and input state. m_link carries position, full-screen and arrange notices back into the
 * bar, m_styler switches window kinds, m_slide animates moves and m_moveSize runs sizing drags.
 * Registration waits until the first show or SetEdge. Drags choose an edge from the cursor and end
 * in SetEdge, the one placement step.
 */
#include "appbar/AppBar.h"

#include "platform/NullAppBarShell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

QString TAppBar::AutoHideConflictText()
{
    return QStringLiteral("There is already an auto hidden window on this edge.\n\r"
                          "Only one auto hidden window is allowed on each edge.");
}

TAppBar::TAppBar(QWidget *parent, AppBarShell *shell)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_shell(shell ? shell : new NullAppBarShell(this)),
      m_link(*m_shell),
      m_styler(*this, *m_shell),
      m_slide([this](const TRect &rect) { SetWindowRect(rect); }),
      m_moveSize(*this, *this)
{
    const TRect primary = m_shell->PrimaryScreenRect();
    m_settings.MaxWidth = primary.Width();
    m_settings.MaxHeight = primary.Height();
    // Docking is limited to half the screen in the direction across the dock: on a 1920 x 1080
    // screen, MaxVertDockSize is 960 and MaxHorzDockSize is 540.
    m_settings.MaxVertDockSize = primary.Width() / 2;
    m_settings.MaxHorzDockSize = primary.Height() / 2;
    m_monitorRect = primary;
    setMouseTracking(true);
    // The surface exists only when the shell shows one; ShowChanged, PictureRatio and
    // SetWindowRect fall back to plain widget calls without it.
    if (m_shell->ShowsBarSurface()) {
        m_surface = new TAppBarSurfaceLink(*this, *m_shell);
        connect(m_surface, &TAppBarSurfaceLink::PictureRatioChanged, this, &TAppBar::PictureRatioChanged);
    }
    connect(&m_link, &TAppBarShellLink::PositionChanged, this, &TAppBar::PositionChanged);
    connect(&m_link, &TAppBarShellLink::FullScreenAppChanged, this, &TAppBar::FullScreenAppChanged);
    connect(&m_link, &TAppBarShellLink::WindowArrange, this, &TAppBar::WindowArrange);
}

TAppBar::~TAppBar()
{
    // Only a window that was registered is unregistered, through SetEdge(abeUnknown) in
    // WindowDestroyed.
    if (m_created)
        WindowDestroyed();
}

void TAppBar::setVisible(bool visible)
{
    // Registration happens before the widget is shown, so the first show already has a registered
    // window.
    if (visible)
        HandleNeeded();
    QWidget::setVisible(visible);
    if (m_surface)
        m_surface->SetShown(visible);
}

void TAppBar::ShowChanged(QWidget &widget, const QRegion &region)
{
    if (m_surface)
        m_surface->ShowChanged(widget, region);
    else
        widget.update(region);
}

qreal TAppBar::PictureRatio() const
{
    return m_surface ? m_surface->PictureRatio() : devicePixelRatioF();
}

void TAppBar::SetSlideTime(int milliseconds)
{
    m_settings.SlideTime = milliseconds;
    UpdateAutoHideTimer();
}

void TAppBar::UpdateAutoHideTimer()
{
    // The timer exists only between WindowCreated and WindowDestroyed; before that, the new slide
    // time is stored and used when the timer is created.
    if (!m_autoHideTimer)
        return;
    // A timer without a positive interval does not tick (a 0 ms timer would spin).
    if (m_settings.SlideTime > 0)
        m_autoHideTimer->start(m_settings.SlideTime);
    else
        m_autoHideTimer->stop();
}

// --- Window creation and destruction ------------------------------------------------------

void TAppBar::HandleNeeded()
{
    if (m_created)
        return;
    // The flag is set before WindowCreated, so a call back into HandleNeeded during creation, for
    // example from SetEdge, returns at once instead of registering twice.
    m_created = true;
    m_link.SetWindow(winId());
    WindowCreated();
}

void TAppBar::WindowCreated()
{
    m_autoHideTimer = new QTimer(this);
    connect(m_autoHideTimer, &QTimer::timeout, this, &TAppBar::AutoHideTimerTick);
    UpdateAutoHideTimer();

    // The window's position at creation becomes the float position.
    const TRect rect = WindowRect();
    m_settings.FloatLeft = rect.Left;
    m_settings.FloatTop = rect.Top;
    m_monitorRect = m_shell->PrimaryScreenRect();
    AppBarMessage(ABM_NEW, abeFloat);
    UpdateBar();
    // Let the end-of-move rules take the window's actual rectangle once (as float rectangle or
    // dock size), after whatever the owner does right after creation.
    QMetaObject::invokeMethod(this, [this] {
        // Entering sets m_dragEdge to the current edge; exiting then stores the dock size or float
        // rectangle and calls SetEdge with that same edge.
        WMEnterSizeMove();
        WMExitSizeMove();
    }, Qt::QueuedConnection);
}

void TAppBar::WindowDestroyed()
{
    // The edge is removed after the timer is deleted; SetEdge's HandleNeeded returns at once,
    // because m_created is still set.
    delete m_autoHideTimer;
    m_autoHideTimer = nullptr;
    SetEdge(abeUnknown);
}

// --- Placement ----------------------------------------------------------------------------

void TAppBar::QueryDockRect(TAppBarEdge edge, TRect &rect)
{
    // Floating and unknown edges leave rect as the caller passed it.
    if (!IsDockingEdge(edge))
        return;
    rect = m_monitorRect;
    // An auto-hide bar reserves no space, so it does not ask the shell for a position and starts
    // from the whole monitor.
    if (!m_settings.AutoHide)
        AppBarMessage(ABM_QUERYPOS, edge, &rect);
    rect = DockRect(edge, rect, m_settings);
}

void TAppBar::SetEdge(TAppBarEdge edge)
{
    HandleNeeded();
    // A counter rather than a flag, so nested placements end the suppression of KeepDockedPlace
    // and FloatRectFollowsWindow only when the outermost placement returns.
    ++m_placing;
    const TAppBarEdge autoHideEdge = GetAutoHideEdge();
    if (autoHideEdge != abeUnknown)
        AppBarMessage(ABM_SETAUTOHIDEBAR, autoHideEdge, nullptr, 0);
    m_settings.Edge = edge;

    if (edge == abeUnknown) {
        m_slide.Stop();
        AppBarMessage(ABM_REMOVE, abeFloat);
    } else if (edge == abeFloat) {
        m_slide.Stop();
        TRect none;
        // An empty rectangle: a floating bar reserves no space on any edge.
        AppBarMessage(ABM_SETPOS, abeFloat, &none);
        SetWindowRect(FloatRect());
    } else {
        PlaceDocked(edge);
    }

    m_link.ApplyStacking({m_presentationMode, m_realPM, m_settings.AlwaysOnTop, m_fullScreenAppActive});
    AppBarMessage(ABM_ACTIVATE, abeFloat);
    UpdateWindowStyle(false, edge);
    m_link.ApplyTaskEntry(m_settings.TaskEntry, edge);
    --m_placing;
}

void TAppBar::PlaceDocked(TAppBarEdge edge)
{
    // A result of 0 means the edge refused the auto-hide registration; the bar then docks normally
    // and reserves space.
    if (m_settings.AutoHide && AppBarMessage(ABM_SETAUTOHIDEBAR, edge, nullptr, 1) == 0) {
        m_settings.AutoHide = false;
        // The message box runs an event loop; opened here, a queued notification could place
        // the bar anew in the middle of this placement.
        QMetaObject::invokeMethod(this, [this] { ReportAutoHideConflict(); }, Qt::QueuedConnection);
    }
    TRect rect;
    QueryDockRect(edge, rect);
    if (m_settings.AutoHide) {
        TRect none;
        // An auto-hide bar reserves no space, so its position is given as an empty rectangle.
        AppBarMessage(ABM_SETPOS, abeLeft, &none);
    } else {
        AppBarMessage(ABM_SETPOS, edge, &rect);
    }
    // Changes rect only while auto-hide is still on; a bar whose auto-hide was refused keeps its
    // docked rectangle.
    PlaceForAutoHide(m_autoHideShown, rect);
    SlideWindow(rect);
}

void TAppBar::FullScreenAppChanged(bool active)
{
    m_fullScreenAppActive = active;
    UpdateBar();
}

void TAppBar::PositionChanged()
{
    // Floating and auto-hide bars do not follow the shell's position notices.
    if (IsDockingEdge(Edge()) && !m_settings.AutoHide)
        UpdateBar();
}

void TAppBar::SetWindowRect(const TRect &rect)
{
    m_lastRect = rect;
    // Cleared on every placement, so KeepDockedPlace may put the bar back once for this new
    // rectangle.
    m_placeRestored = false;
    // A window system window is never empty.
    const QSize size(std::max(1, rect.Width()), std::max(1, rect.Height()));
    m_styler.AdmitSize(size);
    setGeometry(rect.Left, rect.Top, size.width(), size.height());
    m_styler.UpdateSizeHints(m_settings);
    if (m_surface)
        m_surface->Place(TRect{rect.Left, rect.Top, rect.Left + size.width(), rect.Top + size.height()});
}

// --- Window styles ------------------------------------------------------------------------

void TAppBar::UpdateWindowStyle(bool whileMoving, TAppBarEdge edge)
{
    // A window manager that reads the window kind only at mapping time would lose the pointer
    // grab of a running drag if the bar were unmapped now; the style follows at the drop.
    if (whileMoving && (!m_shell->Metrics().DragFullWindows || m_shell->WindowKindNeedsRemap()))
        return;
    // abeUnknown leaves the window kind as it is.
    if (IsDockingEdge(edge))
        ModifyWindowStyle(TAppBarWindowStyle::Docked);
    else if (edge == abeFloat)
        ModifyWindowStyle(m_onlyFloating ? TAppBarWindowStyle::FloatingFramed : TAppBarWindowStyle::FloatingFrameless);
}

void TAppBar::ModifyWindowStyle(TAppBarWindowStyle style)
{
    m_styler.Apply(style, m_link.Window(), m_settings, [this] {
        // Qt would skip a request for the geometry it believes the window still has.
        const TRect place = m_lastRect;
        // The window moves one pixel and back, so both requests differ from the geometry Qt has on
        // record.
        SetWindowRect(place.Offset(1, 0));
        SetWindowRect(place);
    });
}

// --- Auto-hide and sliding ----------------------------------------------------------------

bool TAppBar::PlaceForAutoHide(bool show, TRect &rect) const
{
    const TAppBarEdge edge = Edge();
    // Only a docked auto-hide bar is placed this way; otherwise rect is left untouched and false
    // is returned.
    if (!IsDockingEdge(edge) || !m_settings.AutoHide)
        return false;
    const TAppBarMetrics metrics = m_shell->Metrics();
    rect = AutoHidePlace(edge, show, rect, m_monitorRect, QSize(2 * metrics.BorderWidth, 2 * metrics.BorderHeight));
    return true;
}

void TAppBar::SetAutoHideVisible(bool show)
{
    // Starts from the end of any slide still running, so a new slide is aimed from the place the
    // bar is heading to.
    TRect rect = m_slide.Destination(WindowRect());
    // Set to true first, so a bar that is not in auto-hide counts as shown; the requested value is
    // stored only when the auto-hide placement applies.
    m_autoHideShown = true;
    if (PlaceForAutoHide(show, rect)) {
        m_autoHideShown = show;
        SlideWindow(rect);
    }
}

void TAppBar::SlideWindow(const TRect &target)
{
    // Without the slide effect, full-window dragging or a visible window, the time is 0 and the
    // bar moves straight to the target.
    const bool animate = m_settings.SlideEffect && m_shell->Metrics().DragFullWindows && isVisible();
    m_slide.MoveTo(WindowRect(), target, animate ? m_settings.SlideTime : 0);
}

void TAppBar::AutoHideTimerTick()
{
    // The bar stays shown while it is the active window.
    if (m_shell->IsActiveWindow(m_link.Window()))
        return;
    const TAppBarMetrics metrics = m_shell->Metrics();
    const TRect near =
        m_slide.Destination(WindowRect()).Inflated(2 * metrics.DoubleClickWidth, 2 * metrics.DoubleClickHeight);
    // The bar hides only when the cursor is outside the target rectangle grown by twice the
    // double-click size.
    if (!near.Contains(m_shell->CursorPos()))
        SetAutoHideVisible(false);
}

void TAppBar::WMActivate(bool active)
{
    // Losing activation hides an auto-hide bar; the shell is told about the activation change
    // either way.
    if (!active)
        SetAutoHideVisible(false);
    AppBarMessage(ABM_ACTIVATE, abeFloat);
}

// --- Hit testing --------------------------------------------------------------------------

int TAppBar::DefaultHitTest(QPoint p) const
{
    const TRect window = WindowRect();
    // The window manager's frame sizes a framed window; all of the window is client area.
    if (m_styler.Style() == TAppBarWindowStyle::FloatingFramed)
        return window.Contains(p) ? HTCLIENT : HTNOWHERE;
    return FrameHitCode(p, window, m_shell->Metrics().SizingBorder);
}

int TAppBar::WMNCHitTest(QPoint p, bool primaryButtonDown)
{
    const int code = DefaultHitTest(p);
    // A press counts as free only when no child widget lies under the cursor.
    const bool pressOnFreeClient = primaryButtonDown && !childAt(mapFromGlobal(p));
    // A framed floating window has no sizing band of its own, so the whole window counts as the
    // inner area.
    const int band = m_styler.Style() == TAppBarWindowStyle::FloatingFramed ? 0 : m_shell->Metrics().SizingBorder;
    return AppBarHitCode(code, pressOnFreeClient, Edge(), m_settings.HorzSizeInc, m_settings.VertSizeInc, p,
                         WindowRect().Inflated(-band, -band));
}

// --- Moving between edges and sizing --------------------------------------------------------

TAppBarEdge TAppBar::EdgeFromPoint(TAppBarFlags flags, QPoint p) const
{
    const TAppBarMetrics metrics = m_shell->Metrics();
    // The float area is the work area shrunk by the scroll bar sizes, so points near the screen
    // borders fall outside it.
    const TRect floatArea = m_shell->PrimaryWorkArea().Inflated(-metrics.VScrollWidth, -metrics.HScrollHeight);
    return ::EdgeFromPoint(flags, p, floatArea, m_shell->PrimaryScreenRect(), m_settings.Edge);
}

TAppBarEdge TAppBar::ProposedEdge(QPoint p) const
{
    // Holding Ctrl forces floating, but only when the flags allow it.
    if (m_shell->IsCtrlDown() && m_settings.Flags.Has(abfAllowFloat))
        return abeFloat;
    return EdgeFromPoint(m_settings.Flags, p);
}

void TAppBar::WMEnterSizeMove()
{
    m_dragEdge = m_settings.Edge;
}

void TAppBar::WMMoving(TRect &rect, QPoint cursor)
{
    const TAppBarEdge edge = ProposedEdge(cursor);
    // Only the first switch from a dock to floating moves the drag rectangle to the float
    // rectangle under the cursor; later moves keep the dragged rectangle.
    if (m_dragEdge != abeFloat && edge == abeFloat)
        rect = PulledOffRect(cursor, FloatRect());
    m_dragEdge = edge;
    // While the proposed edge is a docking edge, the dragged rectangle snaps to that edge's dock
    // rectangle.
    QueryDockRect(edge, rect);
    UpdateWindowStyle(true, edge);
}

void TAppBar::WMExitSizeMove()
{
    const TAppBarEdge dropped = m_dragEdge;
    m_dragEdge = abeUnknown;
    const TRect rect = WindowRect();
    // A drop on the bar's own edge keeps its new thickness; for example, a top bar resized to 60
    // px high sets HorzDockSize to 60.
    if (dropped == m_settings.Edge) {
        if (dropped == abeTop || dropped == abeBottom)
            m_settings.HorzDockSize = rect.Height();
        else if (dropped == abeLeft || dropped == abeRight)
            m_settings.VertDockSize = rect.Width();
    }
    // A move that stays floating keeps the rectangle as dropped; a bar pulled off a dock gets a
    // float rectangle derived from the drop, the old float rectangle and the work area.
    if (dropped == abeFloat && m_settings.Edge == abeFloat)
        SetFloatRect(rect);
    else if (dropped == abeFloat)
        SetFloatRect(DroppedFloatRect(rect, FloatRect(), m_shell->PrimaryWorkArea()));
    // Called even when the edge is unchanged, so every drop also applies styles, stacking and dock
    // placement.
    SetEdge(dropped);
}

void TAppBar::BeginSizing(int side)
{
    m_moveSize.BeginSizing(side, m_shell->CursorPos());
}

// --- Window events ------------------------------------------------------------------------

void TAppBar::changeEvent(QEvent *event)
{
    // Activation changes caused by a restyle are ignored, so remapping the window does not hide an
    // auto-hide bar.
    if (event->type() == QEvent::ActivationChange && m_created && !m_styler.Restyling())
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
    // Moves before creation and during a restyle are not reported to the shell.
    if (!m_created || m_styler.Restyling())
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
    if (m_placing == 0 && !m_moveSize.Running() && !m_slide.Running() && IsDockingEdge(m_settings.Edge)
        && m_dragEdge == abeUnknown && isVisible() && !m_placeRestored && WindowRect() != m_lastRect) {
        // m_placeRestored limits this to one restore per SetWindowRect.
        SetWindowRect(m_lastRect);
        m_placeRestored = true;
    }
}

void TAppBar::FloatRectFollowsWindow()
{
    // A framed floating window is moved and sized by the window manager's own frame, whose
    // move loop the bar does not see; the float rectangle follows the window instead.
    if (m_placing == 0 && !m_moveSize.Running() && m_settings.Edge == abeFloat && m_dragEdge == abeUnknown
        && isVisible() && m_styler.Style() == TAppBarWindowStyle::FloatingFramed)
        SetFloatRect(WindowRect());
}

// --- Messages to the user -----------------------------------------------------------------

void TAppBar::ReportAutoHideConflict()
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("MessageBoxes", "Informationen"),
                    AutoHideConflictText(), QMessageBox::Ok, this);
    // Modal; it is reached only through the queued call in PlaceDocked, after the placement has
    // finished.
    box.exec();
}

// --- Settings block -----------------------------------------------------------------------

bool TAppBar::LoadBarSettings()
{
    const auto settings = ReadBarSettings(m_settingsLocation);
    // If the settings cannot be read, the current settings stay as they are, and the result
    // reports the failure.
    if (settings)
        m_settings = *settings;
    return settings.has_value();
}

bool TAppBar::SaveBarSettings()
{
    return WriteBarSettings(m_settingsLocation, m_settings);
}
