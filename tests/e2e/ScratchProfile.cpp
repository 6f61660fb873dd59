#include "ScratchProfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

const char *const Folders[] = {"home", "config", "data", "cache", "runtime"};

} // namespace

ScratchProfile::ScratchProfile()
{
    for (const char *folder : Folders)
        QDir(m_folder.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(m_folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ScratchProfile::SettingsFile() const
{
    return m_folder.filePath(QStringLiteral("config/Oberlinn/Strandline/2.0.ini"));
}

void ScratchProfile::Write(const QMap<QString, QString> &values) const
{
    QSettings file(SettingsFile(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.sync();
}

QString ScratchProfile::Value(const QString &key) const
{
    return QSettings(SettingsFile(), QSettings::IniFormat).value(key).toString();
}

QProcessEnvironment ScratchProfile::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.filePath(QStringLiteral("runtime")));
    // No session bus (the keyring), and an audio server that is not there: the sound is
    // observed through the trace, and nothing is started on the user's behalf.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("no-audio")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("strandline.trace.info=true"));
    // A German desktop, whatever the test's own: the program speaks as it is written. A test
    // sets another LANG for another language.
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    // libxkbcommon-x11 copies a keymap name with strndup past its terminator, which the
    // sanitizer's strict string checks report inside Qt's connection set-up; that is not the
    // code under test.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    asan.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}
