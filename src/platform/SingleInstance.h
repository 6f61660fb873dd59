#pragma once
// SingleInstance: makes sure that one copy of the program runs per user. The first process to
// ask holds the instance lock until it ends, however it ends (a crash included); every other
// process that asks meanwhile is refused.
//
// The program asks before anything else at start-up and ends at once, silently and with exit
// code 0, when it is refused. FlockSingleInstance (posix/) is the implementation: a `flock` on
// "Strandline 2.0.lock" in the user's runtime folder.
//
// A refused start may hand a short message (an address to subscribe to) to the holder, which
// listens for such messages on a channel private to the user.

#include <QByteArray>

#include <functional>

class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    // True when this object holds the lock now (it keeps it for its whole life), false when
    // another process holds it. Asking again after success answers true.
    virtual bool TryAcquire() = 0;

    // For a process that holds the lock: from now on each message of a later start arrives
    // through `received`, on the event loop (a QCoreApplication must exist), which answers
    // whether it takes the message. False when nothing can be listened on.
    virtual bool ListenForMessages(std::function<bool(const QByteArray &message)> received) = 0;
    // For a refused process: hands `message` (at most MaxMessageBytes, no line break) to the
    // holder and waits for its answer; false when the holder did not take it, or not in time.
    virtual bool SendToHolder(const QByteArray &message) = 0;

    static constexpr qsizetype MaxMessageBytes = 8192;
};
