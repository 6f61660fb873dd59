// Global hot keys on a real X server: xdotool presses the keys as a user would, and the test's
// own connection (XClient) plays the other program that holds a key already.

#include "PlatformTestSupport.h"
#include "XClient.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/x11/X11GlobalHotKey.h"
#include "platform/x11/X11Keyboard.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QKeyCombination CtrlP(Qt::ControlModifier, Qt::Key_P);

xcb_connection_t *QtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

void Xdotool(const QStringList &keys)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys), 0);
}

class X11GlobalHotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run inside scripts/with-display.sh";
        ASSERT_TRUE(other.Connected());
        hotKey = CreateGlobalHotKey();
        ASSERT_TRUE(qobject_cast<X11GlobalHotKey *>(hotKey.get()));
        keyCodeP = keyboard.KeyCode(KeySymOfQtKey(Qt::Key_P));
        ASSERT_NE(keyCodeP, 0);
        numLock = keyboard.NumLockMask();
        ASSERT_NE(numLock, 0) << "the server's keyboard has no Num Lock modifier";
    }

    // Every combination of Ctrl+P with the lock bits, as the other program would grab them.
    std::vector<quint16> CtrlPCombinations() const
    {
        const quint16 ctrl = XCB_MOD_MASK_CONTROL;
        return {ctrl, quint16(ctrl | XCB_MOD_MASK_LOCK), quint16(ctrl | numLock), quint16(ctrl | XCB_MOD_MASK_LOCK | numLock)};
    }

    XClient other;
    X11Keyboard keyboard{QtConnection()};
    std::unique_ptr<GlobalHotKey> hotKey;
    xcb_keycode_t keyCodeP = 0;
    quint16 numLock = 0;
};

TEST_F(X11GlobalHotKeyTest, KeyReachesTheHandlerWhateverTheLocks)
{
    ASSERT_TRUE(hotKey->Register(1, CtrlP));
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::Activated);

    struct Case {
        const char *name;
        QStringList lockKeys;
        quint16 lockBits;
    };
    const std::vector<Case> cases = {
        {"no lock", {}, 0},
        {"Num Lock", {QStringLiteral("Num_Lock")}, numLock},
        {"Caps Lock", {QStringLiteral("Caps_Lock")}, XCB_MOD_MASK_LOCK},
        {"both", {QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")}, quint16(numLock | XCB_MOD_MASK_LOCK)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        activated.clear();
        if (!c.lockKeys.isEmpty())
            Xdotool(c.lockKeys);
        ASSERT_EQ(other.ModifierState() & (XCB_MOD_MASK_LOCK | numLock), c.lockBits);
        // A plain P goes first: it must not count, and its press reaches us before Ctrl+P's.
        Xdotool({QStringLiteral("p"), QStringLiteral("ctrl+p")});
        EXPECT_TRUE(WaitFor([&] { return activated.count() >= 1; }));
        QCoreApplication::processEvents();
        ASSERT_EQ(activated.count(), 1);
        EXPECT_EQ(activated.at(0).at(0).toInt(), 1);
        if (!c.lockKeys.isEmpty())
            Xdotool(c.lockKeys); // the locks off again
    }
    EXPECT_EQ(other.ModifierState() & (XCB_MOD_MASK_LOCK | numLock), 0);
}

TEST_F(X11GlobalHotKeyTest, KeyHeldByAnotherClientIsRefusedAndLeavesNoGrabBehind)
{
    // The other program holds only Ctrl+P with Caps Lock: the first grabs succeed, the second fails.
    ASSERT_TRUE(other.GrabKey(keyCodeP, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK));
    EXPECT_FALSE(hotKey->Register(1, CtrlP));

    // None of Ctrl+P's grabs stayed with us: a third client gets every one of them.
    other.UngrabKey(keyCodeP, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK);
    XClient third;
    for (quint16 modifiers : CtrlPCombinations())
        EXPECT_TRUE(third.GrabKey(keyCodeP, modifiers)) << "modifiers " << modifiers;
    for (quint16 modifiers : CtrlPCombinations())
        third.UngrabKey(keyCodeP, modifiers);

    // Once the key is free it can be had, and an identifier registered anew gives up its old key.
    EXPECT_TRUE(hotKey->Register(1, CtrlP));
    EXPECT_FALSE(other.GrabKey(keyCodeP, XCB_MOD_MASK_CONTROL));
    EXPECT_TRUE(hotKey->Register(1, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F5)));
    for (quint16 modifiers : CtrlPCombinations()) {
        EXPECT_TRUE(other.GrabKey(keyCodeP, modifiers)) << "modifiers " << modifiers;
        other.UngrabKey(keyCodeP, modifiers);
    }
}

TEST_F(X11GlobalHotKeyTest, UnregisterReleasesTheKeyAndAKeyServesOneIdentifier)
{
    ASSERT_TRUE(hotKey->Register(1, CtrlP));
    EXPECT_FALSE(hotKey->Register(2, CtrlP));
    EXPECT_FALSE(hotKey->Register(3, QKeyCombination(Qt::ControlModifier, Qt::Key_unknown)));

    hotKey->Unregister(1);
    for (quint16 modifiers : CtrlPCombinations()) {
        EXPECT_TRUE(other.GrabKey(keyCodeP, modifiers)) << "modifiers " << modifiers;
        other.UngrabKey(keyCodeP, modifiers);
    }
    hotKey->Unregister(1); // again: nothing left to give up
}

TEST_F(X11GlobalHotKeyTest, ModifiersAndKeysOfAShortcutReachTheHandler)
{
    QSignalSpy activated(hotKey.get(), &GlobalHotKey::Activated);
    struct Case {
        QKeyCombination key;
        const char *xdotoolKey;
    };
    const std::vector<Case> cases = {
        {QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F5), "shift+alt+F5"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), "ctrl+Delete"},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_7), "ctrl+shift+7"},
    };
    int id = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xdotoolKey);
        ASSERT_TRUE(hotKey->Register(id, c.key));
        activated.clear();
        Xdotool({QString::fromLatin1(c.xdotoolKey)});
        EXPECT_TRUE(WaitFor([&] { return activated.count() >= 1; }));
        if (!activated.isEmpty())
            EXPECT_EQ(activated.at(0).at(0).toInt(), id);
        ++id;
    }
}

} // namespace
