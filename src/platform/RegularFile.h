#pragma once
// Whether a path names a plain file, and how large it is. A pipe or a device is no plain file:
// reading one may block for good or never end, which QFileInfo does not tell apart (it counts
// them as files).

#include <QString>

#include <cstdint>
#include <optional>

// The size in bytes of the regular file at `path`, symbolic links followed; none when there is
// nothing at `path`, or a folder, a pipe, a device or a socket.
std::optional<std::int64_t> RegularFileSize(const QString &path);
