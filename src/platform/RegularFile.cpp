/*
 * Asks stat, which follows symbolic links, for the path's type and size, and answers only for a
 * regular file.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <sys/stat.h>

std::optional<std::int64_t> RegularFileSize(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return std::int64_t(status.st_size);
}
