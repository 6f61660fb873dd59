// SIGTERM and SIGINT reach the event loop as a signal, and the default action is back once the
// catcher is gone.

#include "PlatformTestSupport.h"
#include "platform/posix/TerminationSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationSignals, TermAndIntArriveOnTheEventLoopInOrder)
{
    TTerminationSignals termination;
    QSignalSpy received(&termination, &TTerminationSignals::Received);

    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    // Nothing is delivered from inside the handler: only the event loop brings the signals.
    EXPECT_EQ(received.count(), 0);

    ASSERT_TRUE(WaitFor([&] { return received.count() == 2; }));
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(received.at(1).at(0).toInt(), SIGINT);
}

TEST(TerminationSignals, DefaultActionIsBackAfterTheCatcherEnds)
{
    {
        TTerminationSignals termination;
    }
    struct sigaction current = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}
