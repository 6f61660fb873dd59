#pragma once
// X11Keyboard: the keyboard as the X server maps it, read once: which key code produces a
// keysym, and which modifier bit a modifier key (Num Lock, Alt, Super) sets.

#include <xcb/xproto.h>

#include <QKeyCombination>

#include <vector>

struct xcb_connection_t;

// The keysym of a Qt key: letters, digits, F1 to F24 and the named keys of a shortcut; 0 for
// any other key.
xcb_keysym_t KeySymOfQtKey(Qt::Key key);

class X11Keyboard {
public:
    explicit X11Keyboard(xcb_connection_t *connection);

    // The first key code that produces `keysym` on any shift level; 0 when no key does.
    xcb_keycode_t KeyCode(xcb_keysym_t keysym) const;
    // The modifier bit (XCB_MOD_MASK_*) one of whose keys produces `keysym`; 0 when none does.
    quint16 ModifierMask(xcb_keysym_t keysym) const;
    // The modifier bits of Shift, Control, Alt and Meta in `modifiers`; Alt and Meta are the bits
    // of the Alt and Super keys (Mod1 and Mod4 when the keyboard has none).
    quint16 ModifierMask(Qt::KeyboardModifiers modifiers) const;
    // The bit of Num Lock, 0 when the keyboard has none.
    quint16 NumLockMask() const;

private:
    bool Produces(xcb_keycode_t keyCode, xcb_keysym_t keysym) const;

    xcb_keycode_t m_minKeyCode = 0;
    int m_keySymsPerKeyCode = 0;
    std::vector<xcb_keysym_t> m_keySyms;  // per key code from m_minKeyCode
    int m_keyCodesPerModifier = 0;
    std::vector<xcb_keycode_t> m_modifierKeys; // eight modifiers, m_keyCodesPerModifier each
};
