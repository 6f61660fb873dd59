/*
 * Builds the base folder set from a process environment, each variable falling back to its default
 * when unset or empty. The home-relative defaults use HOME as given, and the list variables keep
 * only absolute entries. ApplicationDirs then derives the applications folders from the data
 * folders.
 */
#include "platform/xdg/XdgDirs.h"

namespace {

QString Value(const QProcessEnvironment &environment, const QString &name, const QString &fallback)
{
    const QString value = environment.value(name);
    // An empty value counts as unset: XDG_DATA_HOME="" gives HOME + "/.local/share".
    return value.isEmpty() ? fallback : value;
}

// A colon-separated list; relative entries are invalid there and are left out.
QStringList AbsoluteDirs(const QString &list)
{
    QStringList dirs;
    for (const QString &dir : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (dir.startsWith(QLatin1Char('/')))
            dirs.append(dir);
    }
    return dirs;
}

} // namespace

TXdgDirs TXdgDirs::FromEnvironment(const QProcessEnvironment &environment)
{
    const QString home = environment.value(QStringLiteral("HOME"));
    TXdgDirs dirs;
    dirs.ConfigHome = Value(environment, QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    dirs.DataHome = Value(environment, QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    dirs.ConfigDirs = AbsoluteDirs(Value(environment, QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg")));
    dirs.DataDirs = AbsoluteDirs(
        Value(environment, QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share")));
    // Names are lower-cased, so "KDE" yields "kde-mimeapps.list" in MimeAppsLists.
    for (const QString &desktop :
         environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs.CurrentDesktops.append(desktop.toLower());
    return dirs;
}

QStringList TXdgDirs::ApplicationDirs() const
{
    QStringList dirs{DataHome + QStringLiteral("/applications")};
    for (const QString &dir : DataDirs)
        dirs.append(dir + QStringLiteral("/applications"));
    return dirs;
}
