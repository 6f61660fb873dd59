#include "settings/ValueText.h"

#include <limits>

std::optional<std::int32_t> ParseDecimalInteger(const QString &text)
{
    const qsizetype digitsFrom = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

QString IntegerText(std::int32_t value)
{
    return QString::number(value);
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
