#pragma once
// TAppBar: a top-level window that docks at an edge of a monitor as a desktop bar (other
// programs' maximised windows leave its strip free), floats as an ordinary window, auto-hides
// and slides. The main window derives from it.
//
// The bar talks to the desktop only through an AppBarShell. The window messages of the Windows
// original (WM_NCHITTEST, WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_EXITSIZEMOVE,
// WM_GETMINMAXINFO, WM_ACTIVATE, WM_NCMOUSEMOVE) are the WM* handlers below. On X11 the window
// manager does not run a move/size loop for a frameless window, so the bar runs its own from
// its mouse events and calls the same handlers; everything the rules decide (snapping, pulling
// off, sizing in steps, limits) therefore holds while the user drags.

#include "appbar/AppBarTypes.h"
#include "platform/AppBarShell.h"
#include "platform/TRect.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QTimer;

struct TAppBarSettingsLocation {
    QString RootKey = QStringLiteral("HKEY_CURRENT_USER");
    QString KeyName = QStringLiteral("Software\\Oberlinn\\AppBar");
};

// The size limits of WM_GETMINMAXINFO.
struct TAppBarMinMaxInfo {
    QSize MinTrackSize;
    QSize MaxTrackSize;
};

// How the window looks to the window manager.
enum class TAppBarWindowStyle {
    Docked,            // a dock window without frame
    FloatingFramed,    // a normal window with caption and sizing frame
    FloatingFrameless, // a normal window without caption, sized at its own border band
};

class TAppBar : public QWidget {
    Q_OBJECT
public:
    // The callback message the bar gives the shell (WM_USER + 100).
    static constexpr unsigned CallbackMessage = 0x0464;
    // The text of ReportAutoHideConflict.
    static QString AutoHideConflictText();

    // `shell` defaults to the desktop's own shell.
    explicit TAppBar(QWidget *parent = nullptr, AppBarShell *shell = nullptr);
    ~TAppBar() override;

    // Published properties. Except for Edge and SlideTime, writing one only stores the value;
    // it takes effect at the next UpdateBar or write of Edge.
    TAppBarEdge Edge() const { return m_dragEdge != abeUnknown ? m_dragEdge : m_storedEdge; }
    void SetEdge(TAppBarEdge edge);
    TAppBarFlags Flags() const { return m_flags; }
    void SetFlags(TAppBarFlags flags) { m_flags = flags; }
    bool AutoHide() const { return m_autoHide; }
    void SetAutoHide(bool autoHide) { m_autoHide = autoHide; }
    bool AlwaysOnTop() const { return m_alwaysOnTop; }
    void SetAlwaysOnTop(bool onTop) { m_alwaysOnTop = onTop; }
    bool SlideEffect() const { return m_slideEffect; }
    void SetSlideEffect(bool slide) { m_slideEffect = slide; }
    int SlideTime() const { return m_slideTime; }
    void SetSlideTime(int milliseconds);
    int HorzDockSize() const { return m_horzDockSize; }
    void SetHorzDockSize(int size) { m_horzDockSize = size; }
    int VertDockSize() const { return m_vertDockSize; }
    void SetVertDockSize(int size) { m_vertDockSize = size; }
    int HorzSizeInc() const { return m_horzSizeInc; }
    void SetHorzSizeInc(int step) { m_horzSizeInc = step; }
    int VertSizeInc() const { return m_vertSizeInc; }
    void SetVertSizeInc(int step) { m_vertSizeInc = step; }
    int FloatLeft() const { return m_float.Left; }
    int FloatTop() const { return m_float.Top; }
    int FloatRight() const { return m_float.Right; }
    int FloatBottom() const { return m_float.Bottom; }
    void SetFloatLeft(int v) { m_float.Left = v; }
    void SetFloatTop(int v) { m_float.Top = v; }
    void SetFloatRight(int v) { m_float.Right = v; }
    void SetFloatBottom(int v) { m_float.Bottom = v; }
    TRect FloatRect() const { return m_float; }
    void SetFloatRect(const TRect &rect) { m_float = rect; }
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int v) { m_minWidth = v; }
    int MinHeight() const { return m_minHeight; }
    void SetMinHeight(int v) { m_minHeight = v; }
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int v) { m_maxWidth = v; }
    int MaxHeight() const { return m_maxHeight; }
    void SetMaxHeight(int v) { m_maxHeight = v; }
    int MinVertDockSize() const { return m_minVertDockSize; }
    void SetMinVertDockSize(int v) { m_minVertDockSize = v; }
    int MinHorzDockSize() const { return m_minHorzDockSize; }
    void SetMinHorzDockSize(int v) { m_minHorzDockSize = v; }
    int MaxVertDockSize() const { return m_maxVertDockSize; }
    void SetMaxVertDockSize(int v) { m_maxVertDockSize = v; }
    int MaxHorzDockSize() const { return m_maxHorzDockSize; }
    void SetMaxHorzDockSize(int v) { m_maxHorzDockSize = v; }
    TAppBarTaskEntry TaskEntry() const { return m_taskEntry; }
    void SetTaskEntry(TAppBarTaskEntry entry) { m_taskEntry = entry; }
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
    TAppBarEdge StoredEdge() const { return m_storedEdge; }
    TAppBarEdge DragEdge() const { return m_dragEdge; }
    bool FullScreenAppActive() const { return m_fullScreenAppActive; }
    bool AutoHideShown() const { return m_autoHideShown; }
    QTimer *AutoHideTimer() const { return m_autoHideTimer; }
    TRect MonitorRect() const { return m_monitorRect; }
    void SetMonitorRect(const TRect &rect) { m_monitorRect = rect; }
    TAppBarWindowStyle WindowStyle() const { return m_windowStyle; }
    TRect WindowRect() const;
    AppBarShell *Shell() const { return m_shell; }

    // The virtual operations.
    virtual void UpdateWindowStyle(bool whileMoving, TAppBarEdge edge);
    virtual void ReportAutoHideConflict();
    virtual void FullScreenAppChanged(bool active);
    virtual void PositionChanged();
    virtual void WindowArrange(bool starting);
    virtual void UpdateBar();
    virtual bool LoadBarSettings();
    virtual bool SaveBarSettings();

    // Placement helpers.
    quintptr AppBarMessage(unsigned message, TAppBarEdge edge, TRect *rect = nullptr, qintptr lParam = 0);
    TAppBarEdge GetAutoHideEdge();
    void QueryDockRect(TAppBarEdge edge, TRect &rect);
    // Moves `rect` (keeping its size) to the shown or hidden auto-hide place; false (and no
    // change) unless the bar is docked and auto-hides.
    bool PlaceForAutoHide(bool show, TRect &rect) const;
    void SetAutoHideVisible(bool show);
    void SlideWindow(const TRect &target);
    // One frame of the slide: where the window is `elapsed` ms into a slide from `from` to `to`.
    static TRect SlideFrame(const TRect &from, const TRect &to, qint64 elapsed, int slideTime);

    // Moving between edges.
    TAppBarEdge EdgeFromPoint(TAppBarFlags flags, QPoint p) const;
    TAppBarEdge ProposedEdge(QPoint p) const;

    // The window-message handlers. `primaryButtonDown` is the state of the primary mouse button
    // at the time of the hit test.
    virtual int WMNCHitTest(QPoint globalPos, bool primaryButtonDown);
    void WMEnterSizeMove();
    void WMMoving(TRect &rect, QPoint cursor);
    void WMExitSizeMove();
    void WMSizing(int side, TRect &rect) const;
    TAppBarMinMaxInfo WMGetMinMaxInfo() const;
    void WMActivate(bool active);
    void WMNCMouseMove();
    void AutoHideTimerTick();

    // Starts sizing the window at `side` (a WMSZ_* value) with the mouse, as the system
    // command SC_SIZE does: the bar follows the mouse until the primary button is released.
    void BeginSizing(int side);

    void setVisible(bool visible) override;

protected:
    // The platform's own hit test: the frame band of a frameless bar, HTCLIENT inside.
    virtual int DefaultHitTest(QPoint globalPos) const;
    // The only place where the bar moves or sizes its window.
    virtual void SetWindowRect(const TRect &rect);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class TrackKind { None, Move, Size };
    struct Tracking {
        TrackKind Kind = TrackKind::None;
        int Side = 0;
        QPoint Anchor;  // cursor at the start (size) or at the last step (move)
        TRect Rect;     // window rectangle at the start (size) or after the last step (move)
    };

    void HandleNeeded();
    void WindowCreated();
    void WindowDestroyed();
    void OnShellNotification(WId window, unsigned callbackMessage, unsigned code, qintptr lParam);
    void PlaceDocked(TAppBarEdge edge);
    void ApplyStacking();
    void ApplyTaskEntry(TAppBarEdge edge);
    void ModifyWindowStyle(TAppBarWindowStyle style);
    void BeginTracking(TrackKind kind, int side, QPoint cursor);
    void ContinueTracking(QPoint cursor);
    void EndTracking();
    TRect ClampToTrackSize(int side, TRect rect) const;
    void UpdateCursorShape(int hitCode);
    void FloatRectFollowsWindow();
    void KeepDockedPlace();
    void WindowMovedOrSized();

    AppBarShell *m_shell = nullptr;
    WId m_window = 0;
    bool m_created = false;
    bool m_restyling = false;
    int m_placing = 0;
    Tracking m_tracking;

    TAppBarEdge m_storedEdge = abeFloat;
    TAppBarEdge m_dragEdge = abeUnknown;
    TAppBarFlags m_flags = TAppBarFlags::All();
    bool m_autoHide = false;
    bool m_alwaysOnTop = true;
    bool m_slideEffect = true;
    int m_slideTime = 400;
    int m_horzDockSize = 32;
    int m_vertDockSize = 32;
    int m_horzSizeInc = 1;
    int m_vertSizeInc = 1;
    TRect m_float;
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    int m_minVertDockSize = 0;
    int m_minHorzDockSize = 0;
    int m_maxVertDockSize = 0;
    int m_maxHorzDockSize = 0;
    TAppBarTaskEntry m_taskEntry = abtFloatDependent;
    bool m_presentationMode = false;
    bool m_realPM = false;
    bool m_onlyFloating = true;
    TAppBarSettingsLocation m_settingsLocation;

    bool m_fullScreenAppActive = false;
    bool m_autoHideShown = false;
    QTimer *m_autoHideTimer = nullptr;
    TRect m_monitorRect;
    TAppBarWindowStyle m_windowStyle = TAppBarWindowStyle::FloatingFrameless;
    TRect m_lastRect; // where the bar last put its window
    bool m_placeRestored = false;
};
