// The usage record: runs, their average length and the first use.

#include "platform/RegistryKey.h"
#include "mainwindow/UsageRecord.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An injected clock drives both records, so the run lengths and dates are exact. The first run
// lasts 600 seconds and the second 200 seconds, so the average is (600 + 200) / 2 = 400. The
// second run starts a day later, but the first use stays at 8:00 on 1 March.
TEST(UsageRecord, CountsRunsAveragesTheirLengthAndKeepsTheFirstUse)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("2.0.ini"));
    QDateTime now(QDate(2024, 3, 1), QTime(8, 0));
    // The clock captures `now` by reference, so each later change to `now` is what RunStarted and
    // RunEnded read.
    const auto clock = [&now] { return now; };

    TUsageRecord first(file, clock);
    first.RunStarted();
    // RunStarted writes on its own: one run, an average of 0 and the start time as the first use,
    // before any run has ended.
    EXPECT_EQ(TUsageRecord::Read(file), (TUsage{1, 0, QDateTime(QDate(2024, 3, 1), QTime(8, 0))}));
    now = now.addSecs(600);
    first.RunEnded();
    EXPECT_EQ(TUsageRecord::Read(file).AverageRunSeconds, 600);

    now = now.addDays(1);
    TUsageRecord second(file, clock);
    second.RunStarted();
    now = now.addSecs(200);
    second.RunEnded();
    EXPECT_EQ(TUsageRecord::Read(file), (TUsage{2, 400, QDateTime(QDate(2024, 3, 1), QTime(8, 0))}));

    // Settings written beside it stay.
    RegistryKey::OpenForWriting(file)->WriteString(QStringLiteral("Height"), QStringLiteral("50"));
    // A record that only starts still raises the count to 3. It rewrites the file without dropping
    // the other key stored in it.
    TUsageRecord(file, clock).RunStarted();
    EXPECT_EQ(TUsageRecord::Read(file).Runs, 3);
    EXPECT_EQ(RegistryKey::OpenForReading(file)->ReadString(QStringLiteral("Height")), QStringLiteral("50"));
}

TEST(UsageRecord, AnUnreadableValueStartsAfresh)
{
    // Four texts must each give a default TUsage: an empty one, a non-numeric count, a negative
    // count with an empty date, and one with too few fields.
    for (const QString &text : {QStringLiteral(""), QStringLiteral("x;1;2024-01-01T00:00:00"), QStringLiteral("-3;0;"),
                                QStringLiteral("1;2")})
        EXPECT_EQ(TUsageRecord::FromText(text), TUsage{}) << text.toStdString();
    const TUsage usage{7, 42, QDateTime(QDate(2023, 12, 24), QTime(18, 30))};
    // ToText followed by FromText gives back the same value, including the minute of the first
    // use.
    EXPECT_EQ(TUsageRecord::FromText(TUsageRecord::ToText(usage)), usage);
}

} // namespace
