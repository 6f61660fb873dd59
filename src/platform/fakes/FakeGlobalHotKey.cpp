/*
 * Emulates system-wide hot key registration for tests, holding one key per id and refusing
 * duplicates, unknown keys and keys declared taken.
 */
#include "platform/fakes/FakeGlobalHotKey.h"

#include <algorithm>

bool FakeGlobalHotKey::Register(int id, QKeyCombination key)
{
    m_calls.emplace_back(id, key);
    // Dropping the id's old key first lets an id re-register its own key or move to a new one.
    Unregister(id);
    const bool takenByUs = std::any_of(m_registered.begin(), m_registered.end(),
                                       [key](const auto &entry) { return entry.second == key; });
    const bool takenByOther = std::find(m_taken.begin(), m_taken.end(), key) != m_taken.end();
    if (key.key() == Qt::Key_unknown || takenByUs || takenByOther)
        return false;
    m_registered[id] = key;
    return true;
}

void FakeGlobalHotKey::Unregister(int id)
{
    m_registered.erase(id);
}

bool FakeGlobalHotKey::Press(QKeyCombination key)
{
    for (const auto &[id, registered] : m_registered) {
        if (registered == key) {
            emit Activated(id);
            return true;
        }
    }
    return false;
}
