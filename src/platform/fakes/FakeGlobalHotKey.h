#pragma once
// FakeGlobalHotKey: global hot keys for tests of the program. It records the registered keys,
// refuses the keys a test declares taken by another program, and lets a test press a key.

#include "platform/GlobalHotKey.h"

#include <map>
#include <vector>

class FakeGlobalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    using GlobalHotKey::GlobalHotKey;

    bool Register(int id, QKeyCombination key) override;
    void Unregister(int id) override;

    // Another program holds `key` from now on: registering it fails.
    void SetTakenByOther(QKeyCombination key) { m_taken.push_back(key); }
    // The registered keys by identifier.
    const std::map<int, QKeyCombination> &Registered() const { return m_registered; }
    // Every Register call (successful or not), in order.
    const std::vector<std::pair<int, QKeyCombination>> &RegisterCalls() const { return m_calls; }
    // The user presses `key`: Activated for the identifier it is registered under, if any.
    // True when it was registered.
    bool Press(QKeyCombination key);

private:
    std::map<int, QKeyCombination> m_registered;
    std::vector<std::pair<int, QKeyCombination>> m_calls;
    std::vector<QKeyCombination> m_taken;
};
