// The per-subscription load against a real server: the cache-or-download decision by date,
// its failure paths, feeds without a date, local files and the cache folder.

#include "DownloadFixture.h"

#include "download/FeedCache.h"

#include <QFile>
#include <QFileInfo>

using namespace testsupport;

namespace {

const char Monday[] = "Mon, 01 Jan 2024 10:00:00 GMT";
const char Tuesday[] = "Tue, 02 Jan 2024 10:00:00 GMT";

// Fixture for the per-subscription load. Each test starts with a feed whose link is the server's
// "/feed" route and with an empty revalidation record. loadTitles passes both to load on every
// call. The tests expect the feed's stored date and the revalidation state to carry over from one
// call to the next.
class FeedLoadTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        // The title also names the cache file (see cacheFile), so feeds with different titles
        // never share a cache.
        feed.Title = QStringLiteral("Nachrichten");
        feed.Link = server.url("/feed");
    }

    // Each call replaces the route's whole answer, while the server's request counts keep running.
    // Extras such as status or head_status travel with the body. A null lastModified leaves the
    // date out, which the undated tests rely on.
    void serve(const QStringList &titles, const char *lastModified, QJsonObject extra = {})
    {
        extra.insert("body", rssWithTitles(titles));
        if (lastModified)
            extra.insert("last_modified", lastModified);
        server.route("/feed", extra);
    }

    // Computed anew on each call, so a test may delete or overwrite the file and then check the
    // same path again.
    QString cacheFile() const { return CacheFileName(feed.Title, cache()); }

    QStringList loadTitles(bool *updated = nullptr, QList<TConnectionError> *errors = nullptr)
    {
        TFeedLoadResult result = load(feed, revalidation);
        if (updated)
            *updated = result.Updated;
        if (errors)
            *errors = result.Errors;
        return result.Document ? titlesOf(*result.Document) : QStringList{QStringLiteral("<none>")};
    }

    TFeed feed;
    TFeedRevalidation revalidation;
};

// Three loads. Monday is new, so the feed is downloaded and cached. Monday again makes the
// server's new content "c" invisible. Tuesday fetches "c". Each load sends one HEAD, which is why
// there are two HEADs after the second load. A GET is sent only when the date differs, so the GET
// count goes 1, 1, 2.
TEST_F(FeedLoadTest, ChangedDateDownloadsAndCachesUnchangedDateReadsTheCache)
{
    serve({"a", "b"}, Monday);
    bool updated = false;
    EXPECT_EQ(loadTitles(&updated), (QStringList{"a", "b"}));
    EXPECT_TRUE(updated);
    EXPECT_TRUE(QFile::exists(cacheFile()));

    // Same date, new content on the server: the cache is what counts.
    serve({"c"}, Monday);
    EXPECT_EQ(loadTitles(&updated), (QStringList{"a", "b"}));
    EXPECT_FALSE(updated);
    EXPECT_EQ(server.count("GET", "/feed"), 1);
    EXPECT_EQ(server.count("HEAD", "/feed"), 2);

    serve({"c"}, Tuesday);
    EXPECT_EQ(loadTitles(&updated), (QStringList{"c"}));
    EXPECT_TRUE(updated);
    EXPECT_EQ(server.count("GET", "/feed"), 2);
}

// server.clear() resets the request counts, so the check of zero GETs covers only the second load.
// With HEAD answering 500, the cached "cached" is returned rather than "fresh". The error names
// the feed's link and the result is not an update.
TEST_F(FeedLoadTest, FailedHeadUsesTheCacheAndSendsNoGet)
{
    serve({"cached"}, Monday);
    loadTitles();
    server.clear();
    serve({"fresh"}, Tuesday, {{"head_status", 500}});

    bool updated = true;
    QList<TConnectionError> errors;
    EXPECT_EQ(loadTitles(&updated, &errors), (QStringList{"cached"}));
    EXPECT_FALSE(updated);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].Url, feed.Link);
    EXPECT_EQ(server.count("GET", "/feed"), 0);
}

// With no cache and a failing HEAD, the result is still a document, but an empty one, and the 404
// is reported as one error.
TEST_F(FeedLoadTest, FailedHeadWithoutCacheGivesNoItemsAndSendsNoGet)
{
    serve({"fresh"}, Monday, {{"head_status", 404}});
    bool updated = true;
    QList<TConnectionError> errors;
    EXPECT_EQ(loadTitles(&updated, &errors), QStringList{});
    EXPECT_FALSE(updated);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(server.count("GET", "/feed"), 0);
}

// The date is unchanged but the cache file is gone, so the content is fetched again and the cache
// is rewritten. This is a second GET, yet it is not an update, because the date did not move.
TEST_F(FeedLoadTest, UnchangedDateWithMissingCacheDownloadsWithoutCountingAsUpdate)
{
    serve({"a"}, Monday);
    loadTitles();
    ASSERT_TRUE(QFile::remove(cacheFile()));

    bool updated = true;
    EXPECT_EQ(loadTitles(&updated), QStringList{"a"});
    EXPECT_FALSE(updated);
    EXPECT_EQ(server.count("GET", "/feed"), 2);
    EXPECT_TRUE(QFile::exists(cacheFile()));
}

// The inner scope closes the file, so its bytes are on disk before the next load reads them.
TEST_F(FeedLoadTest, GarbageCacheLeadsToAFreshDownload)
{
    serve({"a"}, Monday);
    loadTitles();
    {
        QFile file(cacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // These bytes cannot be read back as a cache document. The load therefore falls back to a
        // download, and that download rewrites the file.
        file.write("\x1f\x8b garbage <rss><channel><item>");
    }
    bool updated = true;
    EXPECT_EQ(loadTitles(&updated), QStringList{"a"});
    EXPECT_FALSE(updated);
    EXPECT_EQ(server.count("GET", "/feed"), 2);
    EXPECT_TRUE(ReadCacheDocument(cacheFile())) << "the cache was repaired";
}

// HEAD reports Tuesday but the GET fails with 500. The result has no document and one error. It
// still counts as an update, because the date changed. The cache bytes are compared with the copy
// taken before the load, to show the failed download left the file untouched.
TEST_F(FeedLoadTest, FailedGetAfterChangedDateCountsAsUpdateKeepsTheOldCacheAndReportsTheError)
{
    serve({"old"}, Monday);
    loadTitles();
    // This is the exact content of the cache after the first load, for the byte-for-byte
    // comparison at the end of the test.
    const QByteArray before = [&] { QFile f(cacheFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    serve({"new"}, Tuesday, {{"status", 500}, {"head_status", 200}});

    bool updated = false;
    QList<TConnectionError> errors;
    EXPECT_EQ(loadTitles(&updated, &errors), QStringList{"<none>"});
    EXPECT_TRUE(updated);
    EXPECT_EQ(errors.size(), 1);
    QFile after(cacheFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// The body breaks off inside the second item. The load still gives a document whose first title is
// "kept", and it reports no error.
TEST_F(FeedLoadTest, MalformedDocumentIsStillADocument)
{
    server.route("/feed", {{"body", "<rss><channel><item><title>kept</title></item><item><title>cut"},
                           {"last_modified", Monday}});
    TFeedLoadResult result = load(feed, revalidation);
    ASSERT_TRUE(result.Document);
    EXPECT_EQ(titlesOf(*result.Document).value(0), QStringLiteral("kept"));
    EXPECT_TRUE(result.Errors.isEmpty());
}

// A regular file is placed where the cache folder would be. Its path plus "/" is given as the
// folder, so the cache cannot be written under it. The document and the update flag must still
// come through.
TEST_F(FeedLoadTest, UnwritableCacheFolderStillGivesTheDocument)
{
    QFile blocker(cacheFolder.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    serve({"a", "b"}, Monday);

    // LoadFeedDocument is called directly so that a different cache folder can be passed. await
    // gives an empty optional if the callback never runs.
    auto result = await<TFeedLoadResult>([&](auto done) {
        LoadFeedDocument(feed, revalidation, *client, blocker.fileName() + "/", done);
    });
    ASSERT_TRUE(result && result->Document);
    EXPECT_EQ(titlesOf(*result->Document), (QStringList{"a", "b"}));
    EXPECT_TRUE(result->Updated);
}

// The server sends the body as Latin-1 bytes with a matching declaration. The test expects the
// cache file to begin with a UTF-8 declaration and to hold the title's UTF-8 bytes. The second
// load, with the same date, reads the title back from that cache unchanged.
TEST_F(FeedLoadTest, Latin1DocumentIsCachedInUtf8WithAUtf8Declaration)
{
    server.route("/feed", {{"body", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                    "<rss><channel><item><title>Bürger</title></item></channel></rss>"},
                           {"body_latin1", true}, {"last_modified", Monday}});
    EXPECT_EQ(loadTitles(), QStringList{QString::fromUtf8("Bürger")});
    QFile cached(cacheFile());
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    const QByteArray bytes = cached.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("B\xc3\xbcrger"));
    // And read back from the cache the same.
    EXPECT_EQ(loadTitles(), QStringList{QString::fromUtf8("Bürger")});
}

TEST_F(FeedLoadTest, CapitalFileSchemeGoesToTheHttpClient)
{
    QFile local(cacheFolder.filePath("local.xml"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(rssWithTitles({"lokal"}).toUtf8());
    local.close();
    feed.Link = QStringLiteral("File://") + local.fileName();

    bool updated = true;
    QList<TConnectionError> errors;
    EXPECT_EQ(loadTitles(&updated, &errors), QStringList{});
    ASSERT_EQ(errors.size(), 1) << "the HEAD of a non-HTTP address fails";
    EXPECT_EQ(errors[0].Url, feed.Link);
    EXPECT_FALSE(updated);
}

// Departure from the date rule: without a date (or without HEAD) a feed is still refreshed.
struct UndatedCase {
    // Used as the trace label and as the feed title, so each case gets a cache file of its own.
    const char *name;
    QJsonObject validators;  // the route's extras while the content is the same
    QJsonObject changed;     // and once it changed
    bool conditional;        // the second GET can carry a validator
};

// Each case has three steps. First, a first sight, which is an update. Second, a reload of the
// same content: no update, and the last request is a GET. That GET carries a validator exactly
// when the case allows one. Third, changed content, which is an update, followed by a reload that
// is not. Cases 405 and 501 check that a HEAD the server refuses is not reported as an error.
TEST_F(FeedLoadTest, UndatedFeedsSeeChangedContentAndDoNotCountUnchangedContent)
{
    const UndatedCase cases[] = {
        {"no Last-Modified, ETag", {{"etag", "\"v1\""}}, {{"etag", "\"v2\""}}, true},
        {"no Last-Modified, no validator", {}, {}, false},
        {"HEAD refused with 405", {{"head_status", 405}, {"last_modified", Monday}, {"honour_ims", true}},
         {{"head_status", 405}, {"last_modified", Tuesday}, {"honour_ims", true}}, true},
        {"HEAD refused with 501", {{"head_status", 501}}, {{"head_status", 501}}, false},
    };
    for (const UndatedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The counts, the feed and the revalidation record are all reset. Otherwise the validators
        // and the cache of one case would change the outcome of the next.
        server.clear();
        feed = TFeed{};
        feed.Title = QString::fromUtf8(c.name);
        feed.Link = server.url("/feed");
        revalidation = {};

        serve({"a"}, nullptr, c.validators);
        bool updated = false;
        QList<TConnectionError> errors;
        EXPECT_EQ(loadTitles(&updated, &errors), QStringList{"a"});
        EXPECT_TRUE(updated) << "first sight";
        EXPECT_TRUE(errors.isEmpty()) << "a refused HEAD is no connection error";

        EXPECT_EQ(loadTitles(&updated, &errors), QStringList{"a"});
        EXPECT_FALSE(updated) << "same content";
        EXPECT_TRUE(errors.isEmpty());
        // This is the last request of the second load, the one that must have been sent
        // conditionally or not, as the case says.
        const SeenRequest second = server.requests().last();
        EXPECT_EQ(second.method, QStringLiteral("GET"));
        EXPECT_EQ(!second.header("If-None-Match").isEmpty() || !second.header("If-Modified-Since").isEmpty(),
                  c.conditional);

        serve({"a", "neu"}, nullptr, c.changed);
        EXPECT_EQ(loadTitles(&updated), (QStringList{"a", "neu"}));
        EXPECT_TRUE(updated) << "changed content";
        EXPECT_EQ(loadTitles(&updated), (QStringList{"a", "neu"}));
        EXPECT_FALSE(updated) << "and unchanged again";
    }
}

// The cache folder given here is never created by the test, so nothing is cached. The second
// refresh can only compare against the revalidation state of the first. Because LoadFeedDocument
// is called directly, the loop copies result->Revalidation back by hand.
TEST_F(FeedLoadTest, UndatedFeedWithUnwritableCacheComparesWithWhatItSawLast)
{
    serve({"a"}, nullptr);
    const QString unwritable = cacheFolder.filePath("missing-folder/");
    bool updated = false;
    for (int refresh = 0; refresh < 2; ++refresh) {
        auto result = await<TFeedLoadResult>([&](auto done) {
            LoadFeedDocument(feed, revalidation, *client, unwritable, done);
        });
        ASSERT_TRUE(result && result->Document);
        revalidation = result->Revalidation;
        updated = result->Updated;
        EXPECT_EQ(titlesOf(*result->Document), QStringList{"a"});
    }
    EXPECT_FALSE(updated) << "the same document twice is no update";
}

class FileFeedTest : public FeedLoadTest {
protected:
    void SetUp() override
    {
        FeedLoadTest::SetUp();
        path = cacheFolder.filePath("feeds/local.xml");
        QDir().mkpath(cacheFolder.filePath("feeds"));
        feed.Link = QStringLiteral("file://") + path;
    }

    // The modification time is set explicitly, so the test controls the date the load compares.
    // Rewriting with the same stamp keeps the date unchanged even though the content differs.
    void writeFeed(const QStringList &titles, const QDateTime &stamp)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rssWithTitles(titles).toUtf8());
        file.flush();  // the write must not land after the time is set
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    QString path;
};

// The file's modification time plays the part of Last-Modified. Monday is new and is stored in
// feed.LastModified. Monday again returns the cached "a" and not the file's "b". Sixty seconds
// later "b" is read. No request reaches the server at any point.
TEST_F(FileFeedTest, FileDateDecidesLikeAServerDate)
{
    const QDateTime monday(QDate(2024, 1, 1), QTime(10, 0));
    writeFeed({"a"}, monday);
    bool updated = false;
    EXPECT_EQ(loadTitles(&updated), QStringList{"a"});
    EXPECT_TRUE(updated);
    EXPECT_EQ(feed.LastModified, TDateTime::fromQDateTime(monday));

    writeFeed({"b"}, monday);  // same date: the cache
    EXPECT_EQ(loadTitles(&updated), QStringList{"a"});
    EXPECT_FALSE(updated);

    writeFeed({"b"}, monday.addSecs(60));
    EXPECT_EQ(loadTitles(&updated), QStringList{"b"});
    EXPECT_TRUE(updated);
    EXPECT_TRUE(server.requests().isEmpty()) << "local feeds never touch the network";
}

// The file is never written. Each of the two refreshes gives no document and no error, and still
// counts as an update.
TEST_F(FileFeedTest, MissingFileCountsAsChangedEachTimeAndGivesNoDocumentWithoutMessage)
{
    // "Now" moves on between refreshes, as it does.
    TDateTime clock = *TDateTime::fromFields(2024, 5, 1, 12, 0);
    // Each read of the clock returns a time one second later than the last, so no two refreshes
    // see the same "now".
    TDateTime::setClockForTesting([&clock] { return clock = clock.addSecs(1); });
    for (int refresh = 0; refresh < 2; ++refresh) {
        bool updated = false;
        QList<TConnectionError> errors;
        EXPECT_EQ(loadTitles(&updated, &errors), QStringList{"<none>"});
        EXPECT_TRUE(updated);
        EXPECT_TRUE(errors.isEmpty());
    }
    // Only EXPECT is used in the loop, so this reset of the clock is reached even when a check
    // fails.
    TDateTime::setClockForTesting({});
}

// The document limit is 4096 bytes. A file of exactly 4096 bytes is read; one of 4097 is not. A
// directory and /dev/null, which are not regular files, give no document.
TEST_F(FileFeedTest, OnlyRegularFilesUpToTheDocumentLimitAreReadAndNeverWithinTheCall)
{
    THttpSettings limited = settings;
    limited.MaxDocumentBytes = 4096;
    useSettings(limited);
    const auto fileOfSize = [&](const QString &name, qint64 size) {
        QByteArray bytes = rssWithTitles({name}).toUtf8();
        // Spaces are inserted before "</channel>" until the file is exactly `size` bytes. For
        // example, a 300-byte feed padded to 4096 gets 3796 spaces and stays well-formed.
        bytes.insert(bytes.indexOf("</channel>"), QByteArray(size - bytes.size(), ' '));
        QFile file(cacheFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
        return file.fileName();
    };
    struct Case {
        QString path;
        bool read;
    };
    const Case cases[] = {
        {fileOfSize("limit", 4096), true},
        {fileOfSize("over", 4097), false},
        {cacheFolder.path(), false},
        {QStringLiteral("/dev/null"), false},
    };
    for (const Case &c : cases) {
        bool calledBack = false;
        std::optional<TFetchResult> result;
        FetchFeedDocument(QStringLiteral("file://") + c.path, *client, [&](TFetchResult fetched) {
            calledBack = true;
            result = std::move(fetched);
        });
        // The callback must not have run yet. The read happens elsewhere, and its result arrives
        // later through the event loop that qWaitFor runs.
        EXPECT_FALSE(calledBack) << "read on another thread: " << qPrintable(c.path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calledBack; }, 20'000)) << qPrintable(c.path);
        EXPECT_EQ(bool(result->Document), c.read) << qPrintable(c.path);
        if (c.read) {
            // fileOfSize uses the file name as the only item title, so the document read must name
            // its own file.
            EXPECT_EQ(titlesOf(*result->Document), QStringList{QFileInfo(c.path).fileName()});
        }
    }
}

} // namespace
