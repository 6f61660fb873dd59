/*
 * Finds the default handler for a MIME type from the mimeapps.list files. MimeAppsLists builds the
 * candidate paths in rank order. DefaultApplication reads the files that exist, first scans every
 * file's default list, then walks the files again for added associations, skipping IDs removed so
 * far. InstalledEntry keeps a candidate ID only when it is usable.
 */
#include "platform/xdg/MimeApps.h"

#include "platform/xdg/ExecLine.h"
#include "platform/xdg/KeyFile.h"

#include <QSet>

#include <vector>

namespace {

const QString DefaultGroup = QStringLiteral("Default Applications");
const QString AddedGroup = QStringLiteral("Added Associations");
const QString RemovedGroup = QStringLiteral("Removed Associations");

std::optional<TDesktopEntry> InstalledEntry(const QString &id, const TXdgDirs &dirs, const QString &searchPath)
{
    std::optional<TDesktopEntry> entry = FindDesktopEntry(id, dirs.ApplicationDirs());
    if (!entry || entry->Hidden)
        return std::nullopt;
    // An empty Type is accepted as well as "Application".
    if (!entry->Type.isEmpty() && entry->Type != QLatin1String("Application"))
        return std::nullopt;
    // The line is parsed with an empty URL only to see that it yields a program.
    if (!ExecArguments(*entry, QString()))
        return std::nullopt;
    if (!entry->TryExec.isEmpty() && FindProgram(entry->TryExec, searchPath).isEmpty())
        return std::nullopt;
    return entry;
}

} // namespace

QStringList MimeAppsLists(const TXdgDirs &dirs)
{
    QStringList folders{dirs.ConfigHome};
    folders += dirs.ConfigDirs;
    folders.append(dirs.DataHome + QStringLiteral("/applications"));
    for (const QString &dir : dirs.DataDirs)
        folders.append(dir + QStringLiteral("/applications"));

    QStringList files;
    for (const QString &folder : folders) {
        for (const QString &desktop : dirs.CurrentDesktops)
            files.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
    }
    return files;
}

std::optional<TDesktopEntry> DefaultApplication(const QString &mimeType, const TXdgDirs &dirs, const QString &searchPath)
{
    std::vector<TKeyFile> lists;
    for (const QString &path : MimeAppsLists(dirs)) {
        if (std::optional<TKeyFile> file = TKeyFile::Read(path))
            lists.push_back(std::move(*file));
    }

    for (const TKeyFile &list : lists) {
        for (const QString &id : list.StringList(DefaultGroup, mimeType)) {
            if (std::optional<TDesktopEntry> entry = InstalledEntry(id, dirs, searchPath))
                return entry;
        }
    }

    // The removed set grows as the files are walked in rank order, so a removal hides additions in
    // its own file and in lower-ranked files. An ID added in a higher-ranked file has already been
    // tried before the removal is seen.
    QSet<QString> removed;
    for (const TKeyFile &list : lists) {
        for (const QString &id : list.StringList(RemovedGroup, mimeType))
            removed.insert(id);
        for (const QString &id : list.StringList(AddedGroup, mimeType)) {
            if (removed.contains(id))
                continue;
            if (std::optional<TDesktopEntry> entry = InstalledEntry(id, dirs, searchPath))
                return entry;
        }
    }
    return std::nullopt;
}
