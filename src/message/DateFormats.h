#pragma once
// The program's date and time formats: the user's locale formats (LC_TIME), in which the
// abbreviated month and day names are always the English ones ("Jan", "Mon"), while long names,
// digits and everything else follow the locale. The item page and the message window's copy of
// the date write dates with them.

#include "feeds/DateTime.h"

#include <QLocale>
#include <QString>

struct TDateFormats {
    QLocale Locale = QLocale::c();
    // Qt date and time format strings ("dd.MM.yy", "HH:mm:ss").
    QString ShortDateFormat;
    QString LongTimeFormat;

    // The formats of the user's locale.
    static TDateFormats User();
    // The formats of `locale`: its short date format, and its long time format without the time
    // zone (the program's dates and times have none).
    static TDateFormats Of(const QLocale &locale);
};

// `value` written with a Qt format string, abbreviated month and day names in English.
QString FormatDateTime(const QString &format, const TDateTime &value, const TDateFormats &formats);

// The date in the short date format.
QString DateToStr(const TDateTime &value, const TDateFormats &formats);
// The time in the long time format.
QString TimeToStr(const TDateTime &value, const TDateFormats &formats);
// The general date-and-time form: the short date, then a blank and the long time; the time is
// left out when hours, minutes and seconds are all zero.
QString DateTimeToStr(const TDateTime &value, const TDateFormats &formats);
