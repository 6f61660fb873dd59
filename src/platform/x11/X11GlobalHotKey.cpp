/*
 * Turns ids paired with Qt key combinations into passive key grabs on the root window, and emits
 * Activated when Qt's native event filter sees a matching press. Register reads the keycode and
 * modifier bits from a fresh X11Keyboard each time, so a changed keyboard mapping is picked up at
 * the next registration. m_grabs maps each id to its grab and to the combinations actually taken.
 * Unregister, the destructor and a failed Register release exactly those combinations.
 */
#include "platform/x11/X11GlobalHotKey.h"

#include "platform/x11/X11Keyboard.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The modifier bits of a key event (the rest of its state are mouse buttons).
constexpr quint16 ModifierBits = 0xff;

} // namespace

X11GlobalHotKey::X11GlobalHotKey(xcb_connection_t *connection, QObject *parent)
    : GlobalHotKey(parent),
      m_connection(connection),
      m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{
    // Needs an application object at construction; the filter stays installed for the object's
    // whole life.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotKey::~X11GlobalHotKey()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto &[id, grab] : m_grabs)
        Ungrab(grab);
    xcb_flush(m_connection);
}

bool X11GlobalHotKey::Register(int id, QKeyCombination key)
{
    // Registering an id again first drops its old grab, so an id holds at most one key. The old
    // grab is gone even when the new one then fails.
    Unregister(id);
    const X11Keyboard keyboard(m_connection);
    Grab grab;
    grab.KeyCode = keyboard.KeyCode(KeySymOfQtKey(key.key()));
    // A Qt key with no keysym here, or whose keysym sits on no keycode, is refused before any
    // request is made.
    if (grab.KeyCode == 0)
        return false;
    grab.Modifiers = keyboard.ModifierMask(key.keyboardModifiers());
    // The Num Lock bit is whichever modifier currently carries that keysym, and 0 when none does.
    grab.LockMasks = quint16(XCB_MOD_MASK_LOCK | keyboard.NumLockMask());
    // The same client grabbing a key twice silently takes it over: refuse it here instead.
    for (const auto &[otherId, other] : m_grabs) {
        if (other.KeyCode == grab.KeyCode && other.Modifiers == grab.Modifiers)
            return false;
    }

    std::vector<quint16> combinations;
    // The four lock states can collapse. With no Num Lock modifier, NumLockMask is 0, so only two
    // distinct combinations are grabbed, for example Ctrl and Ctrl|Lock.
    for (quint16 locks : {quint16(0), quint16(XCB_MOD_MASK_LOCK), keyboard.NumLockMask(), grab.LockMasks}) {
        const quint16 combination = grab.Modifiers | locks;
        if (std::find(combinations.begin(), combinations.end(), combination) == combinations.end())
            combinations.push_back(combination);
    }
    std::vector<xcb_void_cookie_t> cookies;
    // All grabs are queued before the first check, so they travel together rather than one round
    // trip each.
    for (quint16 combination : combinations)
        cookies.push_back(xcb_grab_key_checked(m_connection, 0, m_root, combination, grab.KeyCode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // Any failing combination marks the whole registration refused. The combinations that
        // succeeded are recorded only so they can be released.
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookies[i])) {
            refused = true;
            std::free(error);
        } else {
            grab.Grabbed.push_back(combinations[i]);
        }
    }
    // Registration is all or nothing: a partial grab would fire only in some lock states, so
    // whatever was taken is undone.
    if (refused) {
        Ungrab(grab);
        xcb_flush(m_connection);
        return false;
    }
    m_grabs[id] = grab;
    return true;
}

void X11GlobalHotKey::Unregister(int id)
{
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end())
        return;
    Ungrab(it->second);
    m_grabs.erase(it);
    xcb_flush(m_connection);
}

void X11GlobalHotKey::Ungrab(const Grab &grab)
{
    for (quint16 combination : grab.Grabbed)
        xcb_ungrab_key(m_connection, grab.KeyCode, m_root, combination);
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events another client sent with SendEvent. Masking it lets such presses
    // match as well.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // Only presses reported for the root window, which is where the passive grabs deliver them,
    // are considered. Presses in the program's own windows pass on to Qt.
    if (press->event != m_root)
        return false;
    for (const auto &[id, grab] : m_grabs) {
        // Lock bits are removed from the event's state before the comparison, so Ctrl+Q with Caps
        // Lock on matches a grab of Ctrl+Q. An extra Shift still makes it differ.
        if (press->detail == grab.KeyCode && (press->state & ModifierBits & ~grab.LockMasks) == grab.Modifiers) {
            // Posted, like the hot-key message: the handler may re-register keys or open a dialog.
            QMetaObject::invokeMethod(this, [this, id = id] { emit Activated(id); }, Qt::QueuedConnection);
            // Returning true consumes the press, so Qt does not deliver it anywhere else.
            return true;
        }
    }
    return false;
}
