#pragma once
// The usage record: how often the program ran, how long a run lasts on average and when it was
// first used, kept as the value "Usage" of the program's key. The start of a run is counted at
// once (a run that never ends cleanly still counts); its end folds the run's length into the
// average.

#include <QDateTime>
#include <QString>

#include <functional>

struct TUsage {
    int Runs = 0;
    qint64 AverageRunSeconds = 0;
    QDateTime FirstUse;

    bool operator==(const TUsage &) const = default;
};

class TUsageRecord {
public:
    using TClock = std::function<QDateTime()>;

    // `settingsFile`: the file of the program's key (SettingsFilePath()).
    explicit TUsageRecord(QString settingsFile, TClock clock = &QDateTime::currentDateTime);

    void RunStarted();
    void RunEnded();

    // The record as stored; a missing or unreadable value is an empty record.
    static TUsage Read(const QString &settingsFile);
    static QString ValueName() { return QStringLiteral("Usage"); }
    // "runs;average run seconds;first use (ISO date and time)".
    static QString ToText(const TUsage &usage);
    static TUsage FromText(const QString &text);

private:
    void Write(const TUsage &usage) const;

    QString m_file;
    TClock m_clock;
    QDateTime m_started;
};
