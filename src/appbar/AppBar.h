#pragma once
// TAppBar: a top-level window that docks at an edge of a monitor as a desktop bar (other
// programs' maximised windows leave its strip free), floats as an ordinary window, auto-hides
// and slides. The main window derives from it.
//
// The bar talks to the desktop only through an AppBarShell. The window messages of the Windows
// original (WM_NCHITTEST, WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_EXITSIZEMOVE,
// WM_GETMINMAXINFO, WM_ACTIVATE, WM_NCMOUSEMOVE) are the WM* handlers below. On X11 the window
// manager does not run a move/size loop for a frameless window, so the bar hands its mouse
// events to its own loop (TAppBarMoveSizeLoop), which calls the same handlers; everything the
// rules decide (snapping, pulling off, sizing in steps, limits) therefore holds while the user
// drags. The rules themselves are the functions of AppBarGeometry.h. Where the shell shows the
// bar on a surface of its own (a Wayland layer surface), the window stays off screen and a
// TAppBarSurfaceLink carries its picture and mouse input.

#include "appbar/AppBarGeometry.h"
#include "appbar/AppBarMoveSizeLoop.h"
#include "appbar/AppBarSettings.h"
#include "appbar/AppBarSettingsStore.h"
#include "appbar/AppBarShellLink.h"
#include "appbar/AppBarSlide.h"
#include "appbar/AppBarSurfaceLink.h"
#include "appbar/AppBarTypes.h"
#include "appbar/AppBarWindowStyle.h"
#include "platform/AppBarShell.h"
#include "platform/TRect.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QTimer;

class TAppBar : public QWidget, public TAppBarMoveSizeClient {
    Q_OBJECT
public:
    // The callback message the bar gives the shell (WM_USER + 100).
    static constexpr unsigned CallbackMessage = TAppBarShellLink::CallbackMessage;
    // The text of ReportAutoHideConflict.
    static QString AutoHideConflictText();

    // The bar works with the desktop through `shell` only; without one it docks nowhere (a
    // NullAppBarShell of its own).
    explicit TAppBar(QWidget *parent = nullptr, AppBarShell *shell = nullptr);
    ~TAppBar() override;

    // Published properties. Except for Edge and SlideTime, writing one only stores the value;
    // it takes effect at the next UpdateBar or write of Edge.
    TAppBarEdge Edge() const { return m_dragEdge != abeUnknown ? m_dragEdge : m_settings.Edge; }
    void SetEdge(TAppBarEdge edge);
    TAppBarFlags Flags() const { return m_settings.Flags; }
    void SetFlags(TAppBarFlags flags) { m_settings.Flags = flags; }
    bool AutoHide() const { return m_settings.AutoHide; }
    void SetAutoHide(bool autoHide) { m_settings.AutoHide = autoHide; }
    bool AlwaysOnTop() const { return m_settings.AlwaysOnTop; }
    void SetAlwaysOnTop(bool onTop) { m_settings.AlwaysOnTop = onTop; }
    bool SlideEffect() const { return m_settings.SlideEffect; }
    void SetSlideEffect(bool slide) { m_settings.SlideEffect = slide; }
    int SlideTime() const { return m_settings.SlideTime; }
    void SetSlideTime(int milliseconds);
    int HorzDockSize() const { return m_settings.HorzDockSize; }
    void SetHorzDockSize(int size) { m_settings.HorzDockSize = size; }
    int VertDockSize() const { return m_settings.VertDockSize; }
    void SetVertDockSize(int size) { m_settings.VertDockSize = size; }
    int HorzSizeInc() const { return m_settings.HorzSizeInc; }
    void SetHorzSizeInc(int step) { m_settings.HorzSizeInc = step; }
    int VertSizeInc() const { return m_settings.VertSizeInc; }
    void SetVertSizeInc(int step) { m_settings.VertSizeInc = step; }
    int FloatLeft() const { return m_settings.FloatLeft; }
    void SetFloatLeft(int v) { m_settings.FloatLeft = v; }
    int FloatTop() const { return m_settings.FloatTop; }
    void SetFloatTop(int v) { m_settings.FloatTop = v; }
    int FloatRight() const { return m_settings.FloatRight; }
    void SetFloatRight(int v) { m_settings.FloatRight = v; }
    int FloatBottom() const { return m_settings.FloatBottom; }
    void SetFloatBottom(int v) { m_settings.FloatBottom = v; }
    TRect FloatRect() const { return m_settings.FloatRect(); }
    void SetFloatRect(const TRect &rect) { m_settings.SetFloatRect(rect); }
    int MinWidth() const { return m_settings.MinWidth; }
    void SetMinWidth(int v) { m_settings.MinWidth = v; }
    int MinHeight() const { return m_settings.MinHeight; }
    void SetMinHeight(int v) { m_settings.MinHeight = v; }
    int MaxWidth() const { return m_settings.MaxWidth; }
    void SetMaxWidth(int v) { m_settings.MaxWidth = v; }
    int MaxHeight() const { return m_settings.MaxHeight; }
    void SetMaxHeight(int v) { m_settings.MaxHeight = v; }
    int MinVertDockSize() const { return m_settings.MinVertDockSize; }
    void SetMinVertDockSize(int v) { m_settings.MinVertDockSize = v; }
    int MinHorzDockSize() const { return m_settings.MinHorzDockSize; }
    void SetMinHorzDockSize(int v) { m_settings.MinHorzDockSize = v; }
    int MaxVertDockSize() const { return m_settings.MaxVertDockSize; }
    void SetMaxVertDockSize(int v) { m_settings.MaxVertDockSize = v; }
    int MaxHorzDockSize() const { return m_settings.MaxHorzDockSize; }
    void SetMaxHorzDockSize(int v) { m_settings.MaxHorzDockSize = v; }
    TAppBarTaskEntry TaskEntry() const { return m_settings.TaskEntry; }
    void SetTaskEntry(TAppBarTaskEntry entry) { m_settings.TaskEntry = entry; }
    bool PresentationMode() const { return m_presentationMode; }
    void SetPresentationMode(bool on) { m_presentationMode = on; }
    bool RealPM() const { return m_realPM; }
    void SetRealPM(bool on) { m_realPM = on; }
    bool OnlyFloating() const { return m_onlyFloating; }
    void SetOnlyFloating(bool on) { m_onlyFloating = on; }
    QString RootKey() const { return m_settingsLocation.RootKey; }
    void SetRootKey(const QString &root) { m_settingsLocation.RootKey = root; }
    QString KeyName() const { return m_settingsLocation.KeyName; }
    void SetKeyName(const QString &name) { m_settingsLocation.KeyName = name; }

    // State.
    TAppBarEdge StoredEdge() const { return m_settings.Edge; }
    TAppBarEdge DragEdge() const { return m_dragEdge; }
    bool FullScreenAppActive() const { return m_fullScreenAppActive; }
    bool AutoHideShown() const { return m_autoHideShown; }
    QTimer *AutoHideTimer() const { return m_autoHideTimer; }
    TRect MonitorRect() const { return m_monitorRect; }
    void SetMonitorRect(const TRect &rect) { m_monitorRect = rect; }
    TAppBarWindowStyle WindowStyle() const { return m_styler.Style(); }
    TRect WindowRect() const override { return TRect::FromQRect(geometry()); }
    // Shows the new picture of `region` of the child `widget`, which alone changed: on the
    // shell's surface without rendering the rest of the bar, otherwise by a paint of the region.
    void ShowChanged(QWidget &widget, const QRegion &region);
    // The device pixels per logical pixel of the bar's picture: on the shell's surface its scale,
    // otherwise the window's screen's. PictureRatioChanged tells when the surface's changes.
    qreal PictureRatio() const;
    // True while the window slides towards a new place.
    bool Sliding() const { return m_slide.Running(); }

    // The virtual operations.
    virtual void UpdateWindowStyle(bool whileMoving, TAppBarEdge edge);
    virtual void ReportAutoHideConflict();
    virtual void FullScreenAppChanged(bool active);
    virtual void PositionChanged();
    virtual void WindowArrange(bool /*starting*/) {}
    virtual void UpdateBar() { SetEdge(Edge()); }
    virtual bool LoadBarSettings();
    virtual bool SaveBarSettings();

    // Placement helpers.
    quintptr AppBarMessage(unsigned message, TAppBarEdge edge, TRect *rect = nullptr, qintptr lParam = 0)
    {
        return m_link.Message(message, edge, rect, lParam);
    }
    TAppBarEdge GetAutoHideEdge() { return m_link.AutoHideEdge(); }
    void QueryDockRect(TAppBarEdge edge, TRect &rect);
    // Moves `rect` (keeping its size) to the shown or hidden auto-hide place; false (and no
    // change) unless the bar is docked and auto-hides.
    bool PlaceForAutoHide(bool show, TRect &rect) const;
    void SetAutoHideVisible(bool show);
    // Moves the window to `target`; animated (SlideEffect, SlideTime) on the event loop, so it
    // returns before the window is there.
    void SlideWindow(const TRect &target);

    // Moving between edges.
    TAppBarEdge EdgeFromPoint(TAppBarFlags flags, QPoint p) const;
    TAppBarEdge ProposedEdge(QPoint p) const;

    // The window-message handlers. `primaryButtonDown` is the state of the primary mouse button
    // at the time of the hit test.
    int WMNCHitTest(QPoint globalPos, bool primaryButtonDown) override;
    void WMEnterSizeMove() override;
    void WMMoving(TRect &rect, QPoint cursor) override;
    void WMExitSizeMove() override;
    void WMSizing(int side, TRect &rect) const override { rect = SizedInSteps(side, rect, m_settings); }
    TAppBarMinMaxInfo WMGetMinMaxInfo() const override
    {
        return SizeLimits(Edge(), m_settings, m_shell->PrimaryScreenRect());
    }
    void WMActivate(bool active);
    void WMNCMouseMove() override { SetAutoHideVisible(true); }
    void AutoHideTimerTick();

    // Starts sizing the window at `side` (a WMSZ_* value) with the mouse, as the system
    // command SC_SIZE does: the bar follows the mouse until the primary button is released.
    void BeginSizing(int side);

    void setVisible(bool visible) override;

    // The desktop shell the bar works with; derived windows ask it for the desktop's facts.
    AppBarShell *Shell() const { return m_shell; }

signals:
    void PictureRatioChanged();

protected:
    // The platform's own hit test: the frame band of a frameless bar, HTCLIENT inside.
    virtual int DefaultHitTest(QPoint globalPos) const;
    // The only place where the bar moves or sizes its window.
    void SetWindowRect(const TRect &rect) override;

    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FinishSlide() override { m_slide.Finish(); }
    void HandleNeeded();
    void WindowCreated();
    void WindowDestroyed();
    void PlaceDocked(TAppBarEdge edge);
    void ModifyWindowStyle(TAppBarWindowStyle style);
    void UpdateAutoHideTimer();
    void FloatRectFollowsWindow();
    void KeepDockedPlace();
    void WindowMovedOrSized();

    AppBarShell *m_shell = nullptr;
    TAppBarShellLink m_link;
    bool m_created = false;
    int m_placing = 0;

    TAppBarSettings m_settings;
    bool m_presentationMode = false;
    bool m_realPM = false;
    bool m_onlyFloating = true;
    TAppBarSettingsLocation m_settingsLocation;

    TAppBarEdge m_dragEdge = abeUnknown;
    bool m_fullScreenAppActive = false;
    bool m_autoHideShown = false;
    QTimer *m_autoHideTimer = nullptr;
    TRect m_monitorRect;
    TRect m_lastRect; // where the bar last put its window
    bool m_placeRestored = false;
    TAppBarStyler m_styler;
    TAppBarSlide m_slide;
    TAppBarMoveSizeLoop m_moveSize;
    // Where the shell shows the bar on a surface of its own; null where the bar's window shows it.
    TAppBarSurfaceLink *m_surface = nullptr;
};
