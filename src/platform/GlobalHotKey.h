#pragma once
// GlobalHotKey: keys that reach the program wherever the keyboard focus is (the Windows
// RegisterHotKey). Each registered key has the caller's identifier; pressing the key emits
// Activated with it. The state of Caps Lock and Num Lock does not matter.
//
// X11GlobalHotKey (x11/) grabs the key on the root window; NullGlobalHotKey refuses every key
// (a desktop without global keys); FakeGlobalHotKey (fakes/) records registrations and lets a
// test press a key.

#include <QKeyCombination>
#include <QObject>

class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registers `key` (a Qt key with Shift, Control, Alt and Meta modifiers) under `id`. An
    // identifier registered already gives up its old key first. False, and nothing registered,
    // when the key cannot be had: another program holds it, the keyboard has no such key, or the
    // key is Qt::Key_unknown.
    virtual bool Register(int id, QKeyCombination key) = 0;
    // Gives up the key of `id`; an identifier not registered is ignored.
    virtual void Unregister(int id) = 0;

signals:
    void Activated(int id);
};
