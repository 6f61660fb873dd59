/*
 * Locates a desktop file by its ID across the given folders and reads the fields the launcher uses
 * from its "Desktop Entry" group. FindDesktopEntry refuses IDs that do not end in ".desktop" or
 * that hold a "/", then asks FindInDir for each folder in order. The first path found goes to
 * TDesktopEntry::Read, which parses it through TKeyFile and copies the string and boolean keys.
 */
#include "platform/xdg/DesktopEntry.h"

#include "platform/xdg/KeyFile.h"

#include <QFileInfo>

namespace {

const QString EntryGroup = QStringLiteral("Desktop Entry");

// The file for `id` below `dir`: `id` itself, or with one of its "-" read as a folder separator.
QString FindInDir(const QString &dir, const QString &id)
{
    if (QFileInfo(dir + QLatin1Char('/') + id).isFile())
        return dir + QLatin1Char('/') + id;
    // Each dash after the first character is tried as a folder boundary, left to right:
    // "kde4-konqueror.desktop" first tries "kde4/", then recurses with "konqueror.desktop", which
    // may split again at its own dashes.
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0; dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
        const QString subdir = dir + QLatin1Char('/') + id.left(dash);
        if (!QFileInfo(subdir).isDir())
            continue;
        const QString found = FindInDir(subdir, id.mid(dash + 1));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

std::optional<TDesktopEntry> TDesktopEntry::Read(const QString &filePath, const QString &id)
{
    const std::optional<TKeyFile> file = TKeyFile::Read(filePath);
    if (!file || !file->HasGroup(EntryGroup))
        return std::nullopt;
    TDesktopEntry entry;
    entry.Id = id;
    entry.FilePath = filePath;
    entry.Type = file->String(EntryGroup, QStringLiteral("Type"));
    entry.Name = file->String(EntryGroup, QStringLiteral("Name"));
    entry.Icon = file->String(EntryGroup, QStringLiteral("Icon"));
    entry.Exec = file->String(EntryGroup, QStringLiteral("Exec"));
    entry.TryExec = file->String(EntryGroup, QStringLiteral("TryExec"));
    entry.WorkingDirectory = file->String(EntryGroup, QStringLiteral("Path"));
    entry.Hidden = file->Boolean(EntryGroup, QStringLiteral("Hidden"));
    return entry;
}

std::optional<TDesktopEntry> FindDesktopEntry(const QString &id, const QStringList &applicationDirs)
{
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString &dir : applicationDirs) {
        const QString path = FindInDir(dir, id);
        // The first folder holding a file decides: if that file cannot be read or lacks the group,
        // the result is none rather than a copy from a later folder.
        if (!path.isEmpty())
            return TDesktopEntry::Read(path, id);
    }
    return std::nullopt;
}
