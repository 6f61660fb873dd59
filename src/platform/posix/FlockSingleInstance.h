#pragma once
// FlockSingleInstance: the instance lock as an exclusive `flock` on a lock file. The kernel frees
// the lock with the last descriptor of the open file, so it ends with the process however the
// process ends. The descriptor is closed on exec: programs started from here (a web browser)
// do not keep the lock after the program has ended.
//
// Messages go over a local socket beside the lock file ("Strandline 2.0.socket"), readable and
// writable by the user only: one line of at most MaxMessageBytes, answered "ok" by the holder.

#include "platform/SingleInstance.h"

#include <QString>

class QLocalServer;

class FlockSingleInstance : public SingleInstance {
public:
    // The lock of the user: "Strandline 2.0.lock" in $XDG_RUNTIME_DIR, or in the user's own
    // runtime folder that Qt provides when that variable is not set.
    FlockSingleInstance();
    explicit FlockSingleInstance(const QString &lockFilePath);
    ~FlockSingleInstance() override;
    FlockSingleInstance(const FlockSingleInstance &) = delete;
    FlockSingleInstance &operator=(const FlockSingleInstance &) = delete;

    // Also true when the lock file cannot be opened (no runtime folder): the program then runs
    // unguarded rather than not at all.
    bool TryAcquire() override;
    bool ListenForMessages(std::function<bool(const QByteArray &message)> received) override;
    bool SendToHolder(const QByteArray &message) override;

    const QString &LockFilePath() const { return m_path; }
    QString SocketPath() const;
    static QString DefaultLockFilePath();

private:
    QString m_path;
    int m_fd = -1;
    bool m_held = false;
    QLocalServer *m_server = nullptr;  // owned; made when listening
};
