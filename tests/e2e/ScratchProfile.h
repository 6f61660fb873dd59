#pragma once
// A user of the program's own, in a temporary folder: home, configuration, data, cache and
// runtime folders, and the settings file the program reads from the configuration folder. The
// program started with Environment() sees nothing of the real user's settings, keyring or
// audio server, runs on a German desktop (LANG) and writes its trace to stderr.

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class ScratchProfile {
public:
    ScratchProfile();

    bool IsValid() const { return m_folder.isValid(); }
    QString Folder() const { return m_folder.path(); }
    // $XDG_CONFIG_HOME/Oberlinn/Strandline/2.0.ini
    QString SettingsFile() const;

    // Writes settings values: "Height" is a value of the main key, "Feeds/Sport/URL" one of a
    // subkey; every value is text, as the program stores it.
    void Write(const QMap<QString, QString> &values) const;
    // A value as stored now; empty when there is none.
    QString Value(const QString &key) const;

    // A variable the program gets on top of the profile's own ("QT_SCALE_FACTOR", "2").
    void SetEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir m_folder;
    QMap<QString, QString> m_extra;
};
