#pragma once
// What a server's answer says about when to ask it again: Retry-After (seconds or an HTTP date,
// counted on 429 and 503 answers) and the max-age of Cache-Control.

#include <QByteArray>
#include <QDateTime>

#include <chrono>
#include <optional>

// The moment a Retry-After value points to, given the time of the answer (UTC); none when the
// value can't be read.
std::optional<QDateTime> RetryAfterTime(const QByteArray &value, const QDateTime &answered);

// Whether an answer with this status asks the client to wait by its Retry-After.
inline bool StatusAsksToWait(int status)
{
    return status == 429 || status == 503;
}

// The max-age directive of a Cache-Control value, in seconds; none when absent or unreadable.
std::optional<std::chrono::seconds> MaxAge(const QByteArray &cacheControl);
