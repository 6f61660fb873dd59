#pragma once
// What the download layer needs to know of the user's settings: the proxy, whether connection
// errors are shown, and the limits that keep one bad server from costing more than its own feed.
// The shell fills it from Settings; the download layer never reads the settings store itself.

#include "feeds/DocumentLimits.h"

#include <QString>

#include <chrono>
#include <cstdint>

struct THttpSettings {
    bool ProxyUse = false;
    QString ProxyHost;
    std::int32_t ProxyPort = 0;
    bool ProxyBasicAuthentication = false;
    QString ProxyUsername;
    QString ProxyPassword;  // in memory only; never logged or shown
    bool Warnings = true;

    // A request that transfers nothing for this long fails (a hung server costs one feed).
    std::chrono::milliseconds TransferTimeout{30'000};
    // A document larger than this (after decompression) counts as a failed GET.
    std::int64_t MaxDocumentBytes = MaxFeedDocumentBytes;
};
