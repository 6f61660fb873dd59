/*
 * Reads and writes the settings block as the default binary value of the key KeyName. It does so
 * only when the root is the current user's; any other root gives no value on reading and false on
 * writing.
 */
#include "appbar/AppBarSettingsStore.h"

#include "platform/RegistryKey.h"

namespace {

// The settings store keeps the current user's keys only.
bool IsCurrentUser(const TAppBarSettingsLocation &location)
{
    // The comparison is exact, so any other string for the root is refused.
    return location.RootKey == QLatin1String("HKEY_CURRENT_USER");
}

} // namespace

std::optional<TAppBarSettings> ReadBarSettings(const TAppBarSettingsLocation &location)
{
    if (!IsCurrentUser(location))
        return std::nullopt;
    const auto key = RegistryKey::OpenForReading(RegistryKey::FileForKey(location.KeyName));
    const auto block = key ? key->ReadDefaultBinary() : std::nullopt;
    // A missing key, a missing value and a block of the wrong length all end in no value.
    return block ? TAppBarSettings::FromBytes(*block) : std::nullopt;
}

bool WriteBarSettings(const TAppBarSettingsLocation &location, const TAppBarSettings &settings)
{
    if (!IsCurrentUser(location))
        return false;
    const auto key = RegistryKey::OpenForWriting(RegistryKey::FileForKey(location.KeyName));
    // True only when opening, writing and flushing all succeed; the first failure skips the steps
    // after it.
    return key && key->WriteDefaultBinary(settings.ToBytes()) && key->Flush();
}
