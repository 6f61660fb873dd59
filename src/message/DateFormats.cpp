#include "message/DateFormats.h"

namespace {

constexpr QChar Quote = u'\'';

// `text` as a quoted literal of a format string.
QString literal(const QString &text)
{
    QString doubled = text;
    doubled.replace(Quote, QStringLiteral("''"));
    return Quote + doubled + Quote;
}

// The length of the quoted literal that starts at `start` (a quote), both quotes included; a
// doubled quote inside stands for one. An unclosed literal runs to the end.
qsizetype quotedLength(const QString &format, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < format.size()) {
        if (format[i] == Quote) {
            if (i + 1 < format.size() && format[i + 1] == Quote) {
                i += 2;
                continue;
            }
            return i - start + 1;
        }
        ++i;
    }
    return format.size() - start;
}

qsizetype runLength(const QString &format, qsizetype start)
{
    qsizetype i = start;
    while (i < format.size() && format[i] == format[start])
        ++i;
    return i - start;
}

// Rewrites `format` token by token: `replace` gets each run of one letter and returns what
// stands for it; quoted literals are kept as they are.
template <class Replace>
QString rewriteTokens(const QString &format, Replace replace)
{
    QString result;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype length = format[i] == Quote ? quotedLength(format, i) : runLength(format, i);
        const QString token = format.mid(i, length);
        result += format[i] == Quote ? token : replace(token);
        i += length;
    }
    return result;
}

} // namespace

TDateFormats TDateFormats::User()
{
    return Of(QLocale::system());
}

TDateFormats TDateFormats::Of(const QLocale &locale)
{
    TDateFormats formats;
    formats.Locale = locale;
    formats.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    const QString withoutZone = rewriteTokens(locale.timeFormat(QLocale::LongFormat), [](const QString &token) {
        return token.startsWith(u't') ? QString() : token;
    });
    formats.LongTimeFormat = withoutZone.simplified();
    return formats;
}

QString FormatDateTime(const QString &format, const TDateTime &value, const TDateFormats &formats)
{
    const QDate date = value.date();
    const QLocale english = QLocale::c();
    const QString qtFormat = rewriteTokens(format, [&](const QString &token) {
        if (token == QLatin1String("MMM"))
            return literal(english.monthName(date.month(), QLocale::ShortFormat));
        if (token == QLatin1String("ddd"))
            return literal(english.dayName(date.dayOfWeek(), QLocale::ShortFormat));
        return token;
    });
    // A wall-clock value without zone: no daylight-saving gap may move it.
    return formats.Locale.toString(QDateTime(date, value.time(), Qt::UTC), qtFormat);
}

QString DateToStr(const TDateTime &value, const TDateFormats &formats)
{
    return FormatDateTime(formats.ShortDateFormat, value, formats);
}

QString TimeToStr(const TDateTime &value, const TDateFormats &formats)
{
    return FormatDateTime(formats.LongTimeFormat, value, formats);
}

QString DateTimeToStr(const TDateTime &value, const TDateFormats &formats)
{
    const QTime time = value.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return DateToStr(value, formats);
    return DateToStr(value, formats) + u' ' + TimeToStr(value, formats);
}
