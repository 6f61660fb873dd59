#pragma once
// Where the bar's settings block is kept (the default value of the key KeyName under RootKey),
// and reading and writing it there.

#include "appbar/AppBarSettings.h"

#include <QString>

#include <optional>

struct TAppBarSettingsLocation {
    QString RootKey = QStringLiteral("HKEY_CURRENT_USER");
    QString KeyName = QStringLiteral("Software\\Oberlinn\\AppBar");
};

// The block at `location`; no value when the key is missing or its block is not 84 bytes long.
std::optional<TAppBarSettings> ReadBarSettings(const TAppBarSettingsLocation &location);
// Writes `settings` at `location`, creating the key if needed; false if it cannot be written.
bool WriteBarSettings(const TAppBarSettingsLocation &location, const TAppBarSettings &settings);
