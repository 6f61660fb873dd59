#pragma once
// The two date notations of feed documents. Both readers are lenient, never fail and ignore time
// zones: the clock time as written becomes the local date-time.

#include "feeds/DateTime.h"

#include <QString>

#include <optional>
#include <string_view>

// ISO 8601 / RFC 3339 as in Atom "updated": "2008-05-01T12:30:45Z". Unreadable: now.
TDateTime ParseIsoDate(const QString &text);
// RFC 822 / RFC 1123 as in RSS "pubDate": "Sat, 07 Sep 2002 00:00:01 GMT". Unreadable: now.
TDateTime ParseRfc822Date(const QString &text);

// The same readers, with nothing for a text that can't be read.
std::optional<TDateTime> TryParseIsoDate(const QString &text);
std::optional<TDateTime> TryParseRfc822Date(const QString &text);

// The same readers on the UTF-8 text of a document, without a conversion. Every character that
// matters in a date is ASCII.
std::optional<TDateTime> TryParseIsoDateUtf8(std::string_view text);
std::optional<TDateTime> TryParseRfc822DateUtf8(std::string_view text);
