/*
 * Maps Qt keys to X keysyms, and keysyms to keycodes and modifier bits, using a copy of the
 * server's keyboard and modifier mappings taken in the constructor. KeySymOfQtKey covers letters,
 * digits, F1 to F24 and the keys in NamedKeys, and gives 0 for any other key. KeyCode scans the
 * keysym table, while ModifierMask finds the modifier row holding a keycode that produces a
 * keysym. The overload for Qt modifiers builds its mask from Shift, Control and the rows that hold
 * Alt and Super. The copy does not follow later mapping changes.
 */
#include "platform/x11/X11Keyboard.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t XK_Num_Lock = 0xff7f;
constexpr xcb_keysym_t XK_Alt_L = 0xffe9;
constexpr xcb_keysym_t XK_Alt_R = 0xffea;
constexpr xcb_keysym_t XK_Super_L = 0xffeb;
constexpr xcb_keysym_t XK_Super_R = 0xffec;
constexpr xcb_keysym_t XK_F1 = 0xffbe;

struct NamedKey {
    Qt::Key key;
    xcb_keysym_t keysym;
};

constexpr std::array<NamedKey, 15> NamedKeys = {{
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Tab, 0xff09}, {Qt::Key_Return, 0xff0d}, {Qt::Key_Escape, 0xff1b},
    {Qt::Key_Space, 0x0020}, {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}, {Qt::Key_End, 0xff57},
    {Qt::Key_Home, 0xff50}, {Qt::Key_Left, 0xff51}, {Qt::Key_Up, 0xff52}, {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54}, {Qt::Key_Insert, 0xff63}, {Qt::Key_Delete, 0xffff},
}};

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Reply(T *reply)
{
    return {reply, &std::free};
}

} // namespace

xcb_keysym_t KeySymOfQtKey(Qt::Key key)
{
    // Letters map to the lowercase keysyms, whose values equal their ASCII codes. For example,
    // Qt::Key_C gives 'a' + 2, which is 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return xcb_keysym_t('a' + (key - Qt::Key_A));
    // Qt's digit keys and the digit keysyms share the ASCII values '0' to '9'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return xcb_keysym_t(key);
    // The F1 to F24 keysyms are consecutive, so Qt::Key_F5 gives XK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return XK_F1 + xcb_keysym_t(key - Qt::Key_F1);
    for (const NamedKey &named : NamedKeys) {
        if (named.key == key)
            return named.keysym;
    }
    return 0;
}

X11Keyboard::X11Keyboard(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    m_minKeyCode = setup->min_keycode;
    // The whole range from the minimum to the maximum keycode is fetched in one request, and both
    // requests are queued before either reply is awaited.
    const auto keyboardCookie = xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                                         std::uint8_t(setup->max_keycode - setup->min_keycode + 1));
    const auto modifierCookie = xcb_get_modifier_mapping(connection);
    // A failed reply leaves the table empty and its per-row count at 0. KeyCode and ModifierMask
    // treat that as no match and return 0.
    if (auto keyboard = Reply(xcb_get_keyboard_mapping_reply(connection, keyboardCookie, nullptr))) {
        m_keySymsPerKeyCode = keyboard->keysyms_per_keycode;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
        m_keySyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(keyboard.get()));
    }
    if (auto modifiers = Reply(xcb_get_modifier_mapping_reply(connection, modifierCookie, nullptr))) {
        m_keyCodesPerModifier = modifiers->keycodes_per_modifier;
        const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        m_modifierKeys.assign(keycodes, keycodes + xcb_get_modifier_mapping_keycodes_length(modifiers.get()));
    }
}

xcb_keycode_t X11Keyboard::KeyCode(xcb_keysym_t keysym) const
{
    if (keysym == 0 || m_keySymsPerKeyCode == 0)
        return 0;
    for (std::size_t i = 0; i < m_keySyms.size(); ++i) {
        if (m_keySyms[i] == keysym)
            return xcb_keycode_t(m_minKeyCode + i / std::size_t(m_keySymsPerKeyCode));
    }
    return 0;
}

quint16 X11Keyboard::ModifierMask(xcb_keysym_t keysym) const
{
    if (keysym == 0 || m_keyCodesPerModifier == 0)
        return 0;
    for (std::size_t i = 0; i < m_modifierKeys.size(); ++i) {
        // The modifier table has one row per modifier bit, with m_keyCodesPerModifier slots in
        // each and 0 in unused slots. The row index is the bit, so a match in row 3 gives 1<<3,
        // which is Mod1.
        if (m_modifierKeys[i] != 0 && Produces(m_modifierKeys[i], keysym))
            return quint16(1u << (i / std::size_t(m_keyCodesPerModifier)));
    }
    return 0;
}

bool X11Keyboard::Produces(xcb_keycode_t keyCode, xcb_keysym_t keysym) const
{
    if (keyCode < m_minKeyCode)
        return false;
    // This is the first entry of the keycode's row in the keysym table. A keycode beyond the table
    // fails through the bound on i and returns false.
    const std::size_t first = std::size_t(keyCode - m_minKeyCode) * std::size_t(m_keySymsPerKeyCode);
    for (std::size_t i = first; i < first + std::size_t(m_keySymsPerKeyCode) && i < m_keySyms.size(); ++i) {
        if (m_keySyms[i] == keysym)
            return true;
    }
    return false;
}

quint16 X11Keyboard::ModifierMask(Qt::KeyboardModifiers modifiers) const
{
    // Alt and Super have no fixed bit: the left keysym's row is tried first, then the right one's,
    // and the fallback bit is used only when the mapping holds neither.
    const auto either = [this](xcb_keysym_t left, xcb_keysym_t right, quint16 fallback) {
        if (const quint16 mask = ModifierMask(left))
            return mask;
        if (const quint16 mask = ModifierMask(right))
            return mask;
        return fallback;
    };
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= either(XK_Alt_L, XK_Alt_R, XCB_MOD_MASK_1);
    if (modifiers & Qt::MetaModifier)
        mask |= either(XK_Super_L, XK_Super_R, XCB_MOD_MASK_4);
    return mask;
}

quint16 X11Keyboard::NumLockMask() const
{
    // Gives 0 when no modifier row holds a Num Lock key, which reduces the hot-key lock grabs to
    // two.
    return ModifierMask(XK_Num_Lock);
}
