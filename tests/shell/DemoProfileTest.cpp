#include "ShellTestSupport.h"

#include "feeds/FeedParser.h"
#include "feeds/XmlDocument.h"
#include "platform/AppPaths.h"
#include "settings/Settings.h"
#include "settings/ProgramSettings.h"
#include "settings/Subscriptions.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the feeds' order, so the comparisons below check both which band each feed is on and in
// what sequence.
QStringList titles(const TFeeds &feeds)
{
    QStringList list;
    for (const TFeed &feed : feeds)
        list << feed.Title;
    return list;
}

} // namespace

// The profile that scripts/run.sh hands to the program, read by the program's own store.
TEST(DemoProfile, LoadsThreeLocalFeedsOnTwoBandsDockedAtTheTop)
{
    QTemporaryDir config;
    const shelltest::RunResult written = shelltest::run(QStringLiteral("bash"),
        {testsupport::sourceDir() + QStringLiteral("/scripts/demo-profile.sh"), config.path()});
    ASSERT_EQ(written.exitCode, 0) << written.output.toStdString();

    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ASSERT_TRUE(QFileInfo(SettingsFilePath()).isFile());
    LoadSettings();

    EXPECT_EQ(Settings.Position, abeTop);
    EXPECT_TRUE(Settings.ShowSubTicker);
    EXPECT_EQ(FeedPool.size(), 3);
    EXPECT_EQ(titles(TopFeeds), (QStringList{QStringLiteral("Nachrichten"), QStringLiteral("Technik")}));
    EXPECT_EQ(titles(BottomFeeds), (QStringList{QStringLiteral("Sport")}));

    for (const TFeed &feed : TopFeeds + BottomFeeds) {
        ASSERT_TRUE(feed.Link.startsWith(QStringLiteral("file:///"))) << feed.Link.toStdString();
        const QString path = feed.Link.mid(int(qstrlen("file://")));
        const std::optional<XmlDocument> document = XmlDocument::fromFile(path);
        ASSERT_TRUE(document) << path.toStdString();
        TFeedItems items;
        ReadFeedItems(&*document, items);
        EXPECT_GE(items.size(), 8) << path.toStdString();
        for (const TFeedItem &item : items)
            EXPECT_FALSE(item.Title.trimmed().isEmpty()) << path.toStdString();
    }
}
