#pragma once
// X11GlobalHotKey: global hot keys as passive key grabs on the root window. A key is grabbed
// with its modifiers and once more with each of Caps Lock, Num Lock and both, so that the lock
// state does not matter. The grabs are checked: a key that another client holds already gives
// BadAccess, and the grabs made so far are released again.
//
// It works on Qt's own X connection and hears the key presses through Qt's native event filter;
// it must be destroyed before the QGuiApplication.

#include "platform/GlobalHotKey.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xproto.h>

#include <map>
#include <vector>

struct xcb_connection_t;

class X11GlobalHotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11GlobalHotKey(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11GlobalHotKey() override;

    bool Register(int id, QKeyCombination key) override;
    void Unregister(int id) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        xcb_keycode_t KeyCode = 0;
        quint16 Modifiers = 0;
        quint16 LockMasks = 0; // Caps Lock and Num Lock bits, ignored when the key is pressed
        std::vector<quint16> Grabbed; // every modifier combination grabbed
    };

    void Ungrab(const Grab &grab);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    std::map<int, Grab> m_grabs;
};
