#pragma once
// TDesktopEntry: what the launcher needs of a desktop entry file (the "[Desktop Entry]" group of
// an application's .desktop file), and the lookup of a desktop file ID in the "applications"
// folders.

#include <QString>
#include <QStringList>

#include <optional>

struct TDesktopEntry {
    QString Id;        // the desktop file ID, e.g. "firefox.desktop" or "kde4-konqueror.desktop"
    QString FilePath;  // where the file was found
    QString Type;
    QString Name;
    QString Icon;
    QString Exec;             // the command line, the key file's escapes resolved
    QString TryExec;          // a program that must exist for the entry to count
    QString WorkingDirectory; // the "Path" key
    bool Hidden = false;      // deleted by the user or the system: as if it did not exist

    // None when the file cannot be read or has no "[Desktop Entry]" group.
    static std::optional<TDesktopEntry> Read(const QString &filePath, const QString &id);
};

// The desktop entry with the ID `id` from the first of `applicationDirs` that holds it (a "-" in
// the ID may stand for a subfolder: "kde4-konqueror.desktop" is also "kde4/konqueror.desktop").
// An entry found first shadows those of the same ID further down, also when it is Hidden.
std::optional<TDesktopEntry> FindDesktopEntry(const QString &id, const QStringList &applicationDirs);
