/*
 * Tests how SettingsStore writes TSubscriptions to the ini file and reads them back: the pool of
 * TFeedClass entries, the category list built from their categories, and the top and bottom bands
 * built from each entry's Ticker. The tests that touch files start from a fresh TempStore, so no
 * ini file exists before the first save. saveAndReload saves through one store object and loads
 * into an empty TSubscriptions through another, so a result can only come from the file. The last
 * test drives the program-wide functions and globals instead, which find their file through
 * XDG_CONFIG_HOME.
 */
#include "SettingsTestSupport.h"

#include "settings/ProgramSettings.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

// The link is derived from the title, so after a reload any entry's link can be rechecked from its
// title alone; limitType and limit default to 0.
TFeedClass entry(const QString &title, const QString &category, int ticker, int limitType = 0, int limit = 0)
{
    return TFeedClass{title, QStringLiteral("http://feeds.example/") + title, category, ticker, limitType, limit};
}

QStringList titles(const TFeeds &feeds)
{
    QStringList result;
    for (const TFeed &feed : feeds)
        result << feed.Title;
    return result;
}

QStringList titles(const TFeedPool &pool)
{
    QStringList result;
    for (const TFeedClass &e : pool)
        result << e.Title;
    return result;
}

// Takes the subscriptions by non-const reference because saving also rebuilds their bands, which
// several tests check on the original afterwards.
TSubscriptions saveAndReload(const TempStore &store, TSubscriptions &subscriptions)
{
    EXPECT_TRUE(store.Store().SaveSubscriptions(subscriptions));
    TSubscriptions reloaded;
    store.Store().LoadSubscriptions(reloaded);
    return reloaded;
}

TEST(Subscriptions, FirstRunHasAnEmptyPoolAndTheTwoFixedCategories)
{
    TempStore store;
    TSubscriptions subscriptions;
    // Seeding the pool shows that a load with no file replaces it rather than adding to it.
    subscriptions.FeedPool = {entry(QStringLiteral("old"), QStringLiteral("x"), 1)};
    store.Store().LoadSubscriptions(subscriptions);
    EXPECT_TRUE(subscriptions.FeedPool.isEmpty());
    EXPECT_TRUE(subscriptions.TopFeeds.isEmpty());
    EXPECT_TRUE(subscriptions.BottomFeeds.isEmpty());
    EXPECT_EQ(subscriptions.CategoryList, QStringList({QStringLiteral("Alle anzeigen"), QStringLiteral("Allgemein")}));
}

TEST(Subscriptions, MissingValuesReadAsTheirDefaults)
{
    TempStore store;
    // A subscription none of whose five values is there (only a stray one, so the key exists).
    store.WriteIni("[Feeds]\nBare\\Comment=x\nHalf\\URL=http://h\nHalf\\Ticker=2\nHalf\\Limit=abc\n");
    TSubscriptions s;
    store.Store().LoadSubscriptions(s);
    ASSERT_EQ(s.FeedPool.size(), 2);
    // Bare has no values at all, so it gets no link, category Allgemein and Ticker 0; Half keeps
    // its link and Ticker 2, and its Limit "abc" reads as 0.
    EXPECT_EQ(s.FeedPool[0], (TFeedClass{QStringLiteral("Bare"), QString(), QStringLiteral("Allgemein"), 0, 0, 0}));
    EXPECT_EQ(s.FeedPool[1], (TFeedClass{QStringLiteral("Half"), QStringLiteral("http://h"), QStringLiteral("Allgemein"), 2, 0, 0}));
    // Ticker 2 puts Half in the bottom band; Bare's Ticker 0 keeps it out of both bands.
    EXPECT_EQ(titles(s.BottomFeeds), QStringList{QStringLiteral("Half")});
}

TEST(Subscriptions, CategoriesDifferingOnlyInCaseGiveOneListEntry)
{
    TempStore store;
    TSubscriptions s;
    // News and news differ only in case, and allgemein matches the fixed Allgemein, so the list
    // gains just News and Sport after the two fixed entries.
    s.FeedPool = {entry(QStringLiteral("A"), QStringLiteral("News"), 0), entry(QStringLiteral("B"), QStringLiteral("news"), 0),
                  entry(QStringLiteral("C"), QStringLiteral("allgemein"), 0), entry(QStringLiteral("D"), QStringLiteral("Sport"), 0)};
    const TSubscriptions reloaded = saveAndReload(store, s);
    EXPECT_EQ(reloaded.CategoryList, QStringList({QStringLiteral("Alle anzeigen"), QStringLiteral("Allgemein"),
                                                  QStringLiteral("News"), QStringLiteral("Sport")}));
    // The pool keeps each entry's own spelling.
    EXPECT_EQ(reloaded.FeedPool[1].Category, QStringLiteral("news"));
}

TEST(Subscriptions, BandsHoldTheShownEntriesInPoolOrder)
{
    TempStore store;
    TSubscriptions s;
    // Ticker 1 (t1, t2) goes to the top band and 2 (b1) to the bottom; 0 and 3 belong to neither
    // band.
    s.FeedPool = {entry(QStringLiteral("t1"), QStringLiteral("Allgemein"), 1, 1, 5),
                  entry(QStringLiteral("hidden"), QStringLiteral("Allgemein"), 0),
                  entry(QStringLiteral("b1"), QStringLiteral("Allgemein"), 2, 2, 4),
                  entry(QStringLiteral("three"), QStringLiteral("Allgemein"), 3),
                  entry(QStringLiteral("t2"), QStringLiteral("Allgemein"), 1)};
    const TSubscriptions reloaded = saveAndReload(store, s);
    EXPECT_EQ(titles(s.TopFeeds), QStringList({QStringLiteral("t1"), QStringLiteral("t2")})) << "rebuilt by the save";
    EXPECT_EQ(titles(s.BottomFeeds), QStringList{QStringLiteral("b1")});
    EXPECT_EQ(reloaded.TopFeeds, s.TopFeeds);
    EXPECT_EQ(reloaded.BottomFeeds, s.BottomFeeds);
    EXPECT_EQ(reloaded.FeedPool.size(), 5) << "Ticker 3 stays in the pool";
    EXPECT_EQ(reloaded.FeedPool[4].Ticker, 3);

    // A band entry carries its link and limits over from the pool entry; LastModified is not
    // restored and reads as an empty TDateTime.
    const TFeed &top = reloaded.TopFeeds.first();
    EXPECT_EQ(top.Link, QStringLiteral("http://feeds.example/t1"));
    EXPECT_EQ(top.LimitType, 1);
    EXPECT_EQ(top.Limit, 5);
    EXPECT_EQ(top.LastModified, TDateTime());
}

TEST(Subscriptions, OrderAfterARestartFollowsTheStoredKeysNotTheOrderOfAdding)
{
    TempStore store;
    TSubscriptions s;
    s.FeedPool = {entry(QStringLiteral("zdf"), QStringLiteral("Allgemein"), 1), entry(QStringLiteral("Bild"), QStringLiteral("Allgemein"), 1),
                  entry(QStringLiteral("ard"), QStringLiteral("Allgemein"), 1)};
    const TSubscriptions reloaded = saveAndReload(store, s);
    // Added as zdf, Bild, ard, they come back sorted without regard to case: ard, Bild, zdf.
    EXPECT_EQ(titles(reloaded.FeedPool), QStringList({QStringLiteral("ard"), QStringLiteral("Bild"), QStringLiteral("zdf")}));
    EXPECT_EQ(titles(reloaded.TopFeeds), titles(reloaded.FeedPool));
}

TEST(Subscriptions, SavingRemovesWhatLeftThePoolAndAnEmptyPoolRemovesFeeds)
{
    TempStore store;
    TSubscriptions s;
    s.FeedPool = {entry(QStringLiteral("keep"), QStringLiteral("Allgemein"), 1), entry(QStringLiteral("drop"), QStringLiteral("Allgemein"), 2)};
    // The first save stores both entries, so the second save has to delete the key of drop.
    saveAndReload(store, s);
    s.FeedPool.removeAt(1);
    EXPECT_EQ(titles(saveAndReload(store, s).FeedPool), QStringList{QStringLiteral("keep")});
    // The bottom band empties because drop was its only member.
    EXPECT_TRUE(s.BottomFeeds.isEmpty());

    s.FeedPool.clear();
    const TSubscriptions reloaded = saveAndReload(store, s);
    // An empty pool removes the Feeds subkey itself, and the raw text shows no trace of it either.
    EXPECT_FALSE(RegistryKey::OpenForReading(store.IniPath())->HasSubKey(QStringLiteral("Feeds")));
    EXPECT_FALSE(store.ReadIni().contains("Feeds"));
    EXPECT_TRUE(reloaded.FeedPool.isEmpty());
    EXPECT_TRUE(s.TopFeeds.isEmpty());
}

TEST(Subscriptions, TitlesWithSeparatorsAndOtherCharactersComeBackUnchanged)
{
    TempStore store;
    // Slashes, backslashes, percent signs, brackets, equals signs, quotes and a non-ASCII dash all
    // have to survive as part of a key name.
    const QStringList weird = {QStringLiteral("AC/DC News"), QStringLiteral("C:\\Feeds\\a"), QStringLiteral("Spiegel Online – Schlagzeilen"),
                               QStringLiteral("100% Linux"), QStringLiteral("Q&A = [1]; \"x\""), QStringLiteral("General")};
    TSubscriptions s;
    for (const QString &title : weird)
        s.FeedPool << entry(title, QStringLiteral("Allgemein"), 1);
    const TSubscriptions reloaded = saveAndReload(store, s);
    QStringList expected = weird;
    // The expected order is the titles sorted case-insensitively, as the reload orders them.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(titles(reloaded.FeedPool), expected);
    for (const TFeedClass &e : reloaded.FeedPool)
        EXPECT_EQ(e.Link, QStringLiteral("http://feeds.example/") + e.Title);
}

// Titles and categories as a user may type them or a catalogue may bring them: each one stays one
// subscription of its own, with its own values.
TEST(Subscriptions, HostileTitlesAndCategoriesStayOneSubscriptionEach)
{
    TempStore store;
    const QStringList hostile = {QString(), QStringLiteral(".."), QStringLiteral("../../x"), QStringLiteral("/"),
                                 QStringLiteral("\\"), QStringLiteral("%"), QStringLiteral("%2F"), QStringLiteral("News"),
                                 QStringLiteral("news"), QStringLiteral("two\nlines"), QStringLiteral(" padded "),
                                 QStringLiteral("[Feeds]"), QStringLiteral("#x;y=z"), QStringLiteral("@Default"),
                                 QString(3000, QLatin1Char('L'))};
    TSubscriptions s;
    for (qsizetype i = 0; i < hostile.size(); ++i) {
        // Each entry gets the list read backwards as its category, so titles and categories meet
        // the same odd values, including an empty string and a 3000-character one.
        TFeedClass e = entry(hostile[i], hostile[hostile.size() - 1 - i], int(i % 3), int(i % 3), int(i));
        s.FeedPool << e;
    }
    const TSubscriptions reloaded = saveAndReload(store, s);
    ASSERT_EQ(reloaded.FeedPool.size(), s.FeedPool.size());
    for (const TFeedClass &e : s.FeedPool) {
        // Looked up by exact title, since News and news are both present and the reload reorders
        // the pool.
        const int at = FindPoolEntry(reloaded.FeedPool, e.Title);
        ASSERT_GE(at, 0) << e.Title.toStdString();
        EXPECT_EQ(reloaded.FeedPool[at], e) << e.Title.toStdString();
    }
}

TEST(Subscriptions, FindPoolEntryComparesTitlesExactly)
{
    const TFeedPool pool = {entry(QStringLiteral("News"), QStringLiteral("Allgemein"), 0), entry(QStringLiteral("news"), QStringLiteral("Allgemein"), 0)};
    EXPECT_EQ(FindPoolEntry(pool, QStringLiteral("News")), 0);
    EXPECT_EQ(FindPoolEntry(pool, QStringLiteral("news")), 1);
    EXPECT_EQ(FindPoolEntry(pool, QStringLiteral("NEWS")), -1);
    EXPECT_EQ(FindPoolEntry(pool, QStringLiteral("New")), -1);
    EXPECT_EQ(FindPoolEntry(TFeedPool(), QString()), -1);
}

TEST(Subscriptions, SavingSettingsSavesTheSubscriptionsInTheSameFile)
{
    TempStore store;
    TSubscriptions s;
    s.FeedPool = {entry(QStringLiteral("Heise"), QStringLiteral("IT"), 2)};
    // Save takes the settings and the subscriptions together; TempStore::Load reads both back from
    // the same file.
    ASSERT_TRUE(store.Store().Save(Defaults(), s));
    TSubscriptions reloaded;
    store.Load(&reloaded);
    EXPECT_EQ(reloaded.FeedPool, s.FeedPool);
    EXPECT_EQ(titles(reloaded.BottomFeeds), QStringList{QStringLiteral("Heise")});
}

TEST(Subscriptions, TheProgramsLoadTellsTheDialogAndFillsTheGlobals)
{
    // The program's store lives below XDG_CONFIG_HOME; point it at a private folder.
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Confirms the program store really moved to the private folder before anything is written.
    ASSERT_EQ(ProgramSettingsStore().FilePath(), config.filePath(QStringLiteral("Oberlinn/Strandline/2.0.ini")));

    SetDefaultSettings(0, QRect(0, 0, 800, 600));
    Settings = DefaultSettings;
    Settings.Height = 77;
    Settings.MsgLeft = 5;
    FeedPool = {entry(QStringLiteral("Tagesschau"), QStringLiteral("News"), 1)};
    // Saves the settings and FeedPool globals to the file found above.
    SaveSettings();

    int notified = 0;
    SetSubscriptionsLoadedHandler([&] { ++notified; });
    FeedPool.clear();
    // Clearing both globals first means every value checked below has to come from the file.
    Settings = TSettings();
    LoadSettings();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Settings.Height, 77);
    // The stored 5 is not kept: the expected value is 400 - 250, not the saved position.
    EXPECT_EQ(Settings.MsgLeft, 400 - 250) << "a docked message window starts at its default place";
    EXPECT_EQ(FindPoolEntry(QStringLiteral("Tagesschau")), 0);
    EXPECT_EQ(titles(TopFeeds), QStringList{QStringLiteral("Tagesschau")});
    // The loaded category News comes after the two fixed entries.
    EXPECT_EQ(CategoryList.last(), QStringLiteral("News"));

    // Loading just the subscriptions calls the handler a second time.
    LoadSubscriptions();
    EXPECT_EQ(notified, 2);
    // The handler captures notified by reference, so it is cleared before that local goes out of
    // scope.
    SetSubscriptionsLoadedHandler({});
    qputenv("XDG_CONFIG_HOME", previous);
}

} // namespace
