// Kills a process that saves settings and subscriptions over and over, at random moments, and
// checks that the file on disk always holds one complete set: the old or the new one.

#include "SaveLoopSets.h"

#include <QDir>
#include <QProcess>
#include <QThread>

#include <random>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

enum class Found { First, Second, Neither };

Found whichSet(const TempStore &store, const SavedSet &first, const SavedSet &second)
{
    TSubscriptions subscriptions;
    const TSettings settings = store.Load(&subscriptions, Defaults());
    for (const auto &[set, found] : {std::pair{&first, Found::First}, std::pair{&second, Found::Second}}) {
        if (settings == set->settings && subscriptions == set->subscriptions)
            return found;
    }
    return Found::Neither;
}

TEST(SaveKill, EveryKillLeavesTheOldOrTheNewCompleteSet)
{
    TempStore store;
    const SavedSet first = MakeSavedSet(false);
    const SavedSet second = MakeSavedSet(true);
    TSubscriptions initial = first.subscriptions;
    ASSERT_TRUE(store.Store().Save(first.settings, initial));
    ASSERT_EQ(whichSet(store, first, second), Found::First);

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delayMs(0, 60);
    constexpr int Runs = 40;
    for (int run = 0; run < Runs; ++run) {
        QProcess child;
        child.start(QStringLiteral(SAVE_LOOP_PATH), {store.IniPath(), store.KeyPath()});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        // Even runs kill somewhere in the first save; odd runs first wait for a completed save,
        // which also shows that the lock a killed writer left behind does not block the next.
        const int linesToWaitFor = run % 2 == 0 ? 1 : 2;
        while (output.count('\n') < linesToWaitFor) {
            ASSERT_TRUE(child.waitForReadyRead(20000)) << "run " << run << ": the helper made no progress";
            output += child.readAllStandardOutput();
        }
        QThread::msleep(delayMs(random));
        child.kill();  // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the helper stopped on its own: " << child.exitCode();
        output += child.readAllStandardOutput();

        ASSERT_NE(whichSet(store, first, second), Found::Neither)
            << "run " << run << " after " << output.count('\n') - 1 << " saves";
    }
}

} // namespace
