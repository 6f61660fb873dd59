#pragma once
// NullGlobalHotKey: a desktop without global keys (another Qt platform than X11). It refuses
// every key.

#include "platform/GlobalHotKey.h"

class NullGlobalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    using GlobalHotKey::GlobalHotKey;

    bool Register(int, QKeyCombination) override { return false; }
    void Unregister(int) override {}
};
