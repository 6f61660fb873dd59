#pragma once
// SettingsStore: reads and writes TSettings and the subscriptions in the settings file (the
// key "Software\Oberlinn\Strandline\2.0", see RegistryKey). A save writes settings and
// subscriptions together in one atomic replacement of the file, so that a crash at any moment
// leaves either the old or the new complete set.

#include "platform/SecretProtector.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"

#include <QString>

#include <functional>

class RegistryKey;

// Loads the design named by `settings.Style` (not "User") into `settings`. The styles library
// builds on this one and provides it; start-up wires it in before the first load:
//     ScanStyles();
//     ProgramSettingsStore().SetDesignLoader(LoadStyleDesign);   (ProgramSettings.h)
using TDesignLoader = std::function<void(TSettings &settings)>;

// What a save achieved.
struct TSaveResult {
    bool Written = false;  // the file holds the settings and subscriptions
    // A new proxy password could not be protected (no key could be kept anywhere); the file
    // keeps the password it had, and the user is to be told.
    bool PasswordNotSaved = false;
    // When not written: why, in the system's words, with the path that failed.
    QString Error;

    explicit operator bool() const { return Written; }
};

class SettingsStore {
public:
    SettingsStore(QString filePath, SecretProtector protector);

    const QString &FilePath() const { return m_filePath; }
    void SetDesignLoader(TDesignLoader loader) { m_loadDesign = std::move(loader); }

    // The settings from the file, each missing or unreadable value from `defaults`; then the
    // subscriptions. Fields the load does not read keep the value they had in `settings`.
    void Load(TSettings &settings, const TSettings &defaults, TSubscriptions &subscriptions) const;
    // Converts to false when the file could not be written (the writes are dropped then).
    TSaveResult Save(const TSettings &settings, TSubscriptions &subscriptions) const;

    void LoadSubscriptions(TSubscriptions &subscriptions) const;
    bool SaveSubscriptions(TSubscriptions &subscriptions) const;

private:
    void readSettings(const RegistryKey *mainKey, TSettings &settings, const TSettings &defaults) const;
    std::optional<QString> storedPasswordFor(const QString &password) const;
    void writeSettings(const RegistryKey &mainKey, const TSettings &settings,
                       const std::optional<QString> &protectedPassword) const;

    QString m_filePath;
    SecretProtector m_protector;
    TDesignLoader m_loadDesign;
};
