#pragma once
// The download layer's view of the user's settings.

#include "download/HttpSettings.h"

struct TSettings;

// Proxy and Warnings from the settings record; time-out and size limit stay at their defaults.
THttpSettings HttpSettingsFromSettings(const TSettings &settings);
