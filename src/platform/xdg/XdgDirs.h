#pragma once
// TXdgDirs: the freedesktop.org base directories (XDG_CONFIG_HOME and its siblings), read from an
// environment (with the standard defaults for unset or empty variables), and the names
// of the current desktop (XDG_CURRENT_DESKTOP, lower case) that desktop-specific files carry.

#include <QProcessEnvironment>
#include <QStringList>

struct TXdgDirs {
    QString ConfigHome;
    QStringList ConfigDirs;
    QString DataHome;
    QStringList DataDirs;
    QStringList CurrentDesktops;

    static TXdgDirs FromEnvironment(const QProcessEnvironment &environment);

    // The "applications" folders in which desktop entries are looked up, most important first.
    QStringList ApplicationDirs() const;
};
