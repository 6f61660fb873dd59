/*
 * Keeps the usage value in the program's key. RunStarted reads it, counts the run and sets the
 * first use. RunEnded reads it again and folds this run's length into the average. Every change is
 * written and flushed at once, in the form of three semicolon-separated fields.
 */
#include "mainwindow/UsageRecord.h"

#include "platform/RegistryKey.h"

#include <QStringList>

TUsageRecord::TUsageRecord(QString settingsFile, TClock clock) : m_file(std::move(settingsFile)), m_clock(std::move(clock))
{
}

QString TUsageRecord::ToText(const TUsage &usage)
{
    return QStringLiteral("%1;%2;%3")
        .arg(usage.Runs)
        .arg(usage.AverageRunSeconds)
        .arg(usage.FirstUse.toString(Qt::ISODate));
}

TUsage TUsageRecord::FromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // Any other field count gives an empty record.
    if (parts.size() != 3)
        return {};
    bool runsOk = false;
    bool averageOk = false;
    TUsage usage{parts[0].toInt(&runsOk), parts[1].toLongLong(&averageOk), QDateTime::fromString(parts[2], Qt::ISODate)};
    // Unparsable or negative numbers give an empty record; an unparsable date stays invalid, and
    // RunStarted then sets it.
    if (!runsOk || !averageOk || usage.Runs < 0 || usage.AverageRunSeconds < 0)
        return {};
    return usage;
}

TUsage TUsageRecord::Read(const QString &settingsFile)
{
    const std::optional<RegistryKey> key = RegistryKey::OpenForReading(settingsFile);
    const std::optional<QString> text = key ? key->ReadString(ValueName()) : std::nullopt;
    return text ? FromText(*text) : TUsage{};
}

void TUsageRecord::Write(const TUsage &usage) const
{
    if (const std::optional<RegistryKey> key = RegistryKey::OpenForWriting(m_file)) {
        key->WriteString(ValueName(), ToText(usage));
        key->Flush();
    }
}

void TUsageRecord::RunStarted()
{
    m_started = m_clock();
    TUsage usage = Read(m_file);
    ++usage.Runs;
    if (!usage.FirstUse.isValid())
        usage.FirstUse = m_started;
    Write(usage);
}

void TUsageRecord::RunEnded()
{
    // Without a recorded start (RunStarted not called, or RunEnded already done) nothing is folded
    // in.
    if (!m_started.isValid())
        return;
    TUsage usage = Read(m_file);
    // A clock that moved back gives 0 rather than a negative length.
    const qint64 length = std::max<qint64>(0, m_started.secsTo(m_clock()));
    // This run was counted at its start; runs that never ended count with the average.
    const int runs = std::max(1, usage.Runs);
    usage.Runs = runs;
    // With 3 runs averaging 100 seconds and this run at 200: (100*2 + 200) / 3 = 133, by integer
    // division.
    usage.AverageRunSeconds = (usage.AverageRunSeconds * (runs - 1) + length) / runs;
    Write(usage);
    // Cleared so that a second RunEnded does not fold the same run in twice.
    m_started = QDateTime();
}
