#pragma once
// A scratch desktop profile for the xdg tests: its own XDG config and data folders, desktop
// entries and mimeapps.list files written by the test, and a "browser" that records the
// arguments it was started with.

#include "platform/xdg/XdgDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (const QString &item : list)
        *os << " \"" << item.toStdString() << '"';
    *os << " }";
}

class TXdgTestProfile {
public:
    TXdgTestProfile()
    {
        for (const char *dir : {"home", "config", "etc-xdg", "data/applications", "share/applications", "bin"})
            QDir(Root()).mkpath(QString::fromLatin1(dir));
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "MATE_DESKTOP_SESSION_ID", "BROWSER", "DISPLAY", "WAYLAND_DISPLAY"})
            m_environment.remove(QString::fromLatin1(name));
        m_environment.insert(QStringLiteral("HOME"), Path("home"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), Path("etc-xdg"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
        m_environment.insert(QStringLiteral("XDG_DATA_DIRS"), Path("share"));
    }

    QString Root() const { return m_root.path(); }
    QString Path(const QString &relative) const { return Root() + QLatin1Char('/') + relative; }
    QProcessEnvironment &Environment() { return m_environment; }
    TXdgDirs Dirs() const { return TXdgDirs::FromEnvironment(m_environment); }

    // Writes `text` to the file at `relative` (folders made as needed); returns its path.
    QString Write(const QString &relative, const QString &text, bool executable = false) const
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return path;
    }

    // An application entry "applications/<id>" in the data folder `dataDir` ("data" or "share").
    QString WriteEntry(const QString &id, const QString &exec, const QString &extraLines = {},
                       const QString &dataDir = QStringLiteral("data")) const
    {
        return Write(dataDir + QStringLiteral("/applications/") + id,
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=Browser\nExec=%1\n%2").arg(exec, extraLines));
    }

    // A mimeapps.list at `relative` with the groups written as given.
    QString WriteMimeApps(const QString &relative, const QString &groups) const { return Write(relative, groups); }

    // A program (in a folder with a blank in its name) that writes its arguments after the first
    // to the file named by the first, each ended by a NUL byte. Returns its path.
    QString Recorder() const
    {
        return Write(QStringLiteral("my browser/record"),
                     QStringLiteral("#!/bin/sh\nout=$1\nshift\nprintf '%s\\0' \"$@\" > \"$out.part\"\n"
                                    "mv \"$out.part\" \"$out\"\n"),
                     true);
    }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
};
