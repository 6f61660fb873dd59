#pragma once
// A settings file and key file in a private folder, with a store that never asks a keyring.

#include "platform/RegistryKey.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace settingstest {

// The defaults for a 1920 x 1080 primary monitor at index 0.
inline TSettings Defaults()
{
    return MakeDefaultSettings(0, QRect(0, 0, 1920, 1080));
}

inline SecretProtector KeyFileProtector(const QString &keyPath)
{
    SecretProtector::Options options;
    options.keyFilePath = keyPath;
    options.useKeyring = false;
    return SecretProtector(options);
}

class TempStore {
public:
    QString IniPath() const { return m_dir.filePath(QStringLiteral("Oberlinn/Strandline/2.0.ini")); }
    QString KeyPath() const { return m_dir.filePath(QStringLiteral("Oberlinn/Strandline/2.0.key")); }
    SettingsStore Store() const { return SettingsStore(IniPath(), KeyFileProtector(KeyPath())); }

    void WriteIni(const QByteArray &text) const
    {
        QDir().mkpath(QFileInfo(IniPath()).absolutePath());
        QFile file(IniPath());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
    }
    QByteArray ReadIni() const { return readAll(IniPath()); }
    QByteArray ReadKeyFile() const { return readAll(KeyPath()); }

    // The text of `value` below the subkey path `keys` (empty: the main key).
    std::optional<QString> Raw(const QStringList &keys, const QString &value) const
    {
        std::optional<RegistryKey> key = RegistryKey::OpenForReading(IniPath());
        for (const QString &name : keys) {
            if (!key)
                return std::nullopt;
            key = key->OpenSubKey(name);
        }
        return key ? key->ReadString(value) : std::nullopt;
    }

    TSettings Load(TSubscriptions *subscriptions = nullptr, TSettings start = TSettings()) const
    {
        TSubscriptions ignored;
        Store().Load(start, Defaults(), subscriptions ? *subscriptions : ignored);
        return start;
    }

private:
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

} // namespace settingstest
