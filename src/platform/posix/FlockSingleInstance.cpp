#include "platform/posix/FlockSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FlockSingleInstance::FlockSingleInstance() : FlockSingleInstance(DefaultLockFilePath()) {}

FlockSingleInstance::FlockSingleInstance(const QString &lockFilePath) : m_path(lockFilePath) {}

FlockSingleInstance::~FlockSingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FlockSingleInstance::DefaultLockFilePath()
{
    // A runtime folder that is named but missing would let every start run.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("Strandline 2.0.lock"));
}

bool FlockSingleInstance::TryAcquire()
{
    if (m_held)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without a lock file nobody can be told apart: run rather than never start at all.
        m_held = true;
        return true;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_held = true;
    return true;
}
