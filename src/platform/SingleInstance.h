#pragma once
// SingleInstance: makes sure that one copy of the program runs per user. The first process to
// ask holds the instance lock until it ends, however it ends (a crash included); every other
// process that asks meanwhile is refused.
//
// The program asks before anything else at start-up and ends at once, silently and with exit
// code 0, when it is refused. FlockSingleInstance (posix/) is the implementation: a `flock` on
// "Strandline 2.0.lock" in the user's runtime folder.

class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    // True when this object holds the lock now (it keeps it for its whole life), false when
    // another process holds it. Asking again after success answers true.
    virtual bool TryAcquire() = 0;
};
