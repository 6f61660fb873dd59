#pragma once
// Looking at the desktop from outside, as another client would: the X tools (xprop, xwininfo,
// xdotool, wmctrl) run as processes, and waits poll for a condition with a generous bound. The
// end-to-end tests run inside scripts/with-display.sh, which gives them a private Xvfb with
// openbox.

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages.
void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QRect &r, std::ostream *os);
std::string Describe(const QRect &r);

namespace e2e {

// Runs a tool and returns what it printed on stdout.
QString Tool(const QString &program, const QStringList &arguments);
// Polls `condition` until it holds or `timeoutMs` have passed; false on time-out. Generous by
// default: the window manager may take seconds on a busy machine, and a condition that holds
// ends the wait at once.
bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 20000);

// The first window whose title is exactly `title` (waits a while for it); empty if none.
QString FindWindow(const QString &title);
// The numbers of a property as xprop prints them ("NAME(CARDINAL) = 1, 2, 3"); empty when the
// property is missing.
std::vector<long> Numbers(const QString &window, const QString &property);
QString PropertyText(const QString &window, const QString &property);
// The window's own rectangle on the screen.
QRect ClientRect(const QString &window);
// The rectangle of the window with the window manager's frame around it.
QRect FrameRect(const QString &window);
// The windows the window manager manages (_NET_CLIENT_LIST), as xprop/xdotool ids ("0x...").
QStringList ClientWindows();
// True once the window manager manages `window` (it is listed in _NET_CLIENT_LIST). A bar that
// changes between floating and docked is mapped anew; until then other clients do not see its
// strut, and neither does the window manager.
bool Managed(const QString &window);

// Mouse and key steps through xdotool, at a pace a hand could manage.
void Pointer(std::initializer_list<QStringList> steps);

// An xterm that openbox maximises.
class MaximisedXterm {
public:
    explicit MaximisedXterm(const QString &title, const QString &position = QStringLiteral("+300+300"));
    ~MaximisedXterm();
    MaximisedXterm(const MaximisedXterm &) = delete;
    MaximisedXterm &operator=(const MaximisedXterm &) = delete;

    // Waits until openbox has put the frame at `expected`; returns where it is.
    QRect FrameBecomes(const QRect &expected);

private:
    QProcess m_process;
    QString m_window;
};

// A Wayland compositor beside the X server, as in a Wayland session with XWayland: weston on its
// headless back end, listening on `socket` in `runtimeFolder` (the XDG_RUNTIME_DIR of the
// clients that are to find it).
class HeadlessWayland {
public:
    HeadlessWayland(const QString &runtimeFolder, const QString &socket);
    ~HeadlessWayland();
    HeadlessWayland(const HeadlessWayland &) = delete;
    HeadlessWayland &operator=(const HeadlessWayland &) = delete;

    // True once the compositor listens.
    bool Listening() const { return m_listening; }
    QString Output();

private:
    QProcess m_process;
    bool m_listening = false;
};

} // namespace e2e
