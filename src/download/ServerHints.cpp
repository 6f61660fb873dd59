#include "download/ServerHints.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

// A plain decimal count; a value too large for any sensible wait is read as a very long one.
std::optional<qint64> readSeconds(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min<qint64>(value * 10 + (c - '0'), qint64(1) << 40);
    }
    return value;
}

// The three date forms HTTP allows (RFC 9110 5.6.7): IMF-fixdate, RFC 850 and asctime, all GMT.
std::optional<QDateTime> readHttpDate(const QByteArray &value)
{
    QString text = QString::fromLatin1(value.trimmed()).simplified();
    if (const qsizetype comma = text.indexOf(QLatin1Char(',')); comma >= 0)
        text = text.mid(comma + 1).trimmed();  // the weekday says nothing the date does not
    else if (const qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0)
        text = text.mid(blank + 1);  // asctime: "Sun Nov 6 08:49:37 1994"
    if (text.endsWith(QLatin1String(" GMT")))
        text.chop(4);
    const QLocale c = QLocale::c();
    for (const char *format : {"d MMM yyyy HH:mm:ss", "d-MMM-yy HH:mm:ss", "MMM d HH:mm:ss yyyy"}) {
        QDateTime date = c.toDateTime(text, QLatin1String(format));
        if (!date.isValid())
            continue;
        if (date.date().year() < 1970)  // two-digit years of RFC 850 dates
            date = date.addYears(100);
        return QDateTime(date.date(), date.time(), QTimeZone::utc());
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> RetryAfterTime(const QByteArray &value, const QDateTime &answered)
{
    if (const std::optional<qint64> seconds = readSeconds(value))
        return answered.addSecs(*seconds);
    return readHttpDate(value);
}

std::optional<std::chrono::seconds> MaxAge(const QByteArray &cacheControl)
{
    for (const QByteArray &directive : cacheControl.split(',')) {
        const qsizetype equals = directive.indexOf('=');
        if (equals < 0 || directive.left(equals).trimmed().toLower() != "max-age")
            continue;
        QByteArray value = directive.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (const std::optional<qint64> seconds = readSeconds(value))
            return std::chrono::seconds(*seconds);
        return std::nullopt;
    }
    return std::nullopt;
}
