/*
 * Builds the download layer's settings by copying seven fields, the six proxy fields and Warnings,
 * from the settings record.
 */
#include "shell/HttpSettingsFromSettings.h"

#include "settings/Settings.h"

THttpSettings HttpSettingsFromSettings(const TSettings &settings)
{
    THttpSettings http;
    http.ProxyUse = settings.ProxyUse;
    http.ProxyHost = settings.ProxyHost;
    http.ProxyPort = settings.ProxyPort;
    http.ProxyBasicAuthentication = settings.ProxyBasicAuthentication;
    http.ProxyUsername = settings.ProxyUsername;
    http.ProxyPassword = settings.ProxyPassword;
    http.Warnings = settings.Warnings;
    return http;
}
