// virtual_pointer [--extent WxH] ACTION...
// virtual_pointer [--extent WxH] --stdin
// Plays a pointer device on the Wayland compositor's seat (zwlr_virtual_pointer_manager_v1), for
// tests under a headless compositor that has no pointer of its own, and on the first key action
// a keyboard device too (zwp_virtual_keyboard_manager_v1, the keymap of libxkbcommon's defaults).
// Actions, in order:
//   move X Y            to X, Y in compositor coordinates (the outputs' layout)
//   click [BUTTON]      press and release; BUTTON: left (default), right or middle
//   double-click [BUTTON]
//   press BUTTON, release BUTTON
//   key-down KEY, key-up KEY   KEY: ctrl, shift or alt (the left ones)
//   wait MS
// The extent of the absolute coordinates is the box around all outputs unless --extent gives it.
// With --stdin the actions come line by line from standard input, each line answered with "ok"
// (or "error") once done, and the one pointer device lives until the input ends: the seat loses
// its pointer whenever the device goes, and with it the X server's grabs (an open menu's).
// Exit code 0 when every action was sent and the compositor has processed it, 1 on a bad
// command line, 2 when the compositor is missing or lacks the protocol.

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Output {
    wl_output *Handle = nullptr;
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct Globals {
    wl_seat *Seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *Manager = nullptr;
    zwp_virtual_keyboard_manager_v1 *KeyboardManager = nullptr;
    std::vector<Output *> Outputs;
};

void OutputGeometry(void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                    const char *, const char *, int32_t)
{
    auto *output = static_cast<Output *>(data);
    output->X = x;
    output->Y = y;
}

void OutputMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (!(flags & WL_OUTPUT_MODE_CURRENT))
        return;
    auto *output = static_cast<Output *>(data);
    output->Width = width;
    output->Height = height;
}

void OutputDone(void *, wl_output *) {}
void OutputScale(void *, wl_output *, int32_t) {}

const wl_output_listener outputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr};

void RegistryGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->Seat) {
        globals->Seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->Manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->KeyboardManager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto *output = new Output;
        output->Handle = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output->Handle, &outputListener, output);
        globals->Outputs.push_back(output);
    }
}

void RegistryGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {RegistryGlobal, RegistryGlobalRemove};

uint32_t NowMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool ParseButton(const std::string &name, uint32_t &button)
{
    if (name == "left")
        button = BTN_LEFT;
    else if (name == "right")
        button = BTN_RIGHT;
    else if (name == "middle")
        button = BTN_MIDDLE;
    else
        return false;
    return true;
}

bool ParseKey(const std::string &name, uint32_t &key)
{
    if (name == "ctrl")
        key = KEY_LEFTCTRL;
    else if (name == "shift")
        key = KEY_LEFTSHIFT;
    else if (name == "alt")
        key = KEY_LEFTALT;
    else
        return false;
    return true;
}

bool ParseInt(const char *text, long &value)
{
    char *end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

int Usage()
{
    std::fprintf(stderr, "usage: virtual_pointer [--extent WxH] "
                         "{move X Y | click [BUTTON] | double-click [BUTTON] | press BUTTON | "
                         "release BUTTON | key-down KEY | key-up KEY | wait MS}...\n");
    return 1;
}

class Pointer {
public:
    Pointer(wl_display *display, zwlr_virtual_pointer_v1 *pointer, uint32_t width, uint32_t height)
        : m_display(display), m_pointer(pointer), m_width(width), m_height(height) {}

    void Move(long x, long y)
    {
        const auto clamp = [](long v, uint32_t extent) { return uint32_t(std::clamp(v, 0L, long(extent) - 1)); };
        zwlr_virtual_pointer_v1_motion_absolute(m_pointer, NowMs(), clamp(x, m_width), clamp(y, m_height),
                                                m_width, m_height);
        Frame();
    }

    void Button(uint32_t button, bool pressed)
    {
        zwlr_virtual_pointer_v1_button(m_pointer, NowMs(), button,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        Frame();
    }

    void Click(uint32_t button)
    {
        Button(button, true);
        Pause(30);
        Button(button, false);
    }

    static void Pause(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    // Each group goes out at once, and is processed before the next, so that the client under
    // the pointer sees the events with their gaps.
    void Frame()
    {
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_roundtrip(m_display);
    }

    wl_display *m_display;
    zwlr_virtual_pointer_v1 *m_pointer;
    uint32_t m_width;
    uint32_t m_height;
};

// The seat's keyboard, made when a key is first played. The compositor is told the keymap, each
// key, and the modifiers that follow from the keys held (as a keyboard's driver would tell it).
class Keyboard {
public:
    Keyboard(wl_display *display, wl_seat *seat, zwp_virtual_keyboard_manager_v1 *manager)
        : m_display(display), m_seat(seat), m_manager(manager) {}
    ~Keyboard()
    {
        if (m_keyboard)
            zwp_virtual_keyboard_v1_destroy(m_keyboard);
        if (m_state)
            xkb_state_unref(m_state);
        if (m_keymap)
            xkb_keymap_unref(m_keymap);
        if (m_context)
            xkb_context_unref(m_context);
    }

    bool Key(uint32_t key, bool pressed)
    {
        if (!m_keyboard && !Create())
            return false;
        zwp_virtual_keyboard_v1_key(m_keyboard, NowMs(), key,
                                    pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        // xkb numbers keys from 8 on.
        xkb_state_update_key(m_state, key + 8, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(m_keyboard, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE));
        wl_display_roundtrip(m_display);
        return true;
    }

private:
    bool Create()
    {
        if (!m_manager) {
            std::fprintf(stderr, "virtual_pointer: the compositor offers no zwp_virtual_keyboard_manager_v1\n");
            return false;
        }
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        m_keymap = m_context ? xkb_keymap_new_from_names(m_context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (!m_keymap) {
            std::fprintf(stderr, "virtual_pointer: no keymap\n");
            return false;
        }
        m_state = xkb_state_new(m_keymap);
        char *text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("virtual-keyboard-keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
        std::free(text);
        if (!written) {
            if (fd >= 0)
                close(fd);
            std::fprintf(stderr, "virtual_pointer: the keymap could not be handed over\n");
            return false;
        }
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_manager, m_seat);
        zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
        close(fd);
        wl_display_roundtrip(m_display);
        return true;
    }

    wl_display *m_display;
    wl_seat *m_seat;
    zwp_virtual_keyboard_manager_v1 *m_manager;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
};

// Runs `actions` in order; 0 when all were sent, else Usage()'s code.
int Run(Pointer &pointer, Keyboard &keyboard, const std::vector<std::string> &args)
{
    int status = 0;
    for (size_t i = 0; i < args.size() && status == 0; ++i) {
        const std::string &action = args[i];
        const bool hasNext = i + 1 < args.size();
        uint32_t button = BTN_LEFT;
        long x = 0, y = 0, ms = 0;
        if (action == "move") {
            if (i + 2 >= args.size() || !ParseInt(args[i + 1].c_str(), x) || !ParseInt(args[i + 2].c_str(), y))
                status = Usage();
            else
                pointer.Move(x, y);
            i += 2;
        } else if (action == "click" || action == "double-click") {
            if (hasNext && ParseButton(args[i + 1], button))
                ++i;
            pointer.Click(button);
            if (action == "double-click") {
                Pointer::Pause(60);
                pointer.Click(button);
            }
        } else if (action == "press" || action == "release") {
            if (!hasNext || !ParseButton(args[i + 1], button))
                status = Usage();
            else
                pointer.Button(button, action == "press");
            ++i;
        } else if (action == "key-down" || action == "key-up") {
            uint32_t key = 0;
            if (!hasNext || !ParseKey(args[i + 1], key))
                status = Usage();
            else if (!keyboard.Key(key, action == "key-down"))
                status = 2;
            ++i;
        } else if (action == "wait") {
            if (!hasNext || !ParseInt(args[i + 1].c_str(), ms) || ms < 0)
                status = Usage();
            else
                Pointer::Pause(ms);
            ++i;
        } else {
            status = Usage();
        }
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    long extentWidth = 0, extentHeight = 0;
    if (args.size() >= 2 && args[0] == "--extent") {
        if (std::sscanf(args[1].c_str(), "%ldx%ld", &extentWidth, &extentHeight) != 2 || extentWidth <= 0 ||
            extentHeight <= 0)
            return Usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return Usage();

    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland compositor\n");
        return 2;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!globals.Manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
        return 2;
    }
    if (extentWidth == 0) {
        long right = 0, bottom = 0;
        for (const Output *output : globals.Outputs) {
            right = std::max(right, long(output->X + output->Width));
            bottom = std::max(bottom, long(output->Y + output->Height));
        }
        if (right <= 0 || bottom <= 0) {
            std::fprintf(stderr, "virtual_pointer: no outputs; give --extent\n");
            return 2;
        }
        extentWidth = right;
        extentHeight = bottom;
    }

    zwlr_virtual_pointer_v1 *handle =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
    Pointer pointer(display, handle, uint32_t(extentWidth), uint32_t(extentHeight));
    wl_display_roundtrip(display);
    auto keyboard = std::make_unique<Keyboard>(display, globals.Seat, globals.KeyboardManager);

    int status = 0;
    if (args.size() == 1 && args[0] == "--stdin") {
        std::string line;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
            line = buffer;
            std::vector<std::string> actions;
            size_t start = 0;
            while (start < line.size()) {
                const size_t end = line.find_first_of(" \t\n", start);
                if (end != start)
                    actions.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            const int result = actions.empty() ? 0 : Run(pointer, *keyboard, actions);
            std::printf(result == 0 ? "ok\n" : "error\n");
            std::fflush(stdout);
        }
    } else {
        status = Run(pointer, *keyboard, args);
    }

    keyboard.reset();
    zwlr_virtual_pointer_v1_destroy(handle);
    wl_display_roundtrip(display);
    for (Output *output : globals.Outputs) {
        wl_output_destroy(output->Handle);
        delete output;
    }
    wl_display_disconnect(display);
    return status;
}
