// The real-world and conformance documents of the shared corpus: every one reads, each folder's
// documents are of that folder's kind, and a few carry values worth pinning down.

#include "feeds/FeedParser.h"
#include "feeds/Opml.h"

#include "FeedTestSupport.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// Builds the path of a corpus document from a folder-relative name such as "rss/x.xml"; every
// helper below takes names in that form.
QString corpusFile(const QString &relative)
{
    return testsupport::corpusDir() + QLatin1Char('/') + relative;
}

// Reads one corpus document. If it cannot be read, a non-fatal failure names the file and a
// default-constructed document is returned, so the calling test goes on with its other documents.
XmlDocument corpusDocument(const QString &relative)
{
    std::optional<XmlDocument> document = XmlDocument::fromFile(corpusFile(relative));
    EXPECT_TRUE(document) << qPrintable(relative);
    return document ? std::move(*document) : XmlDocument();
}

// Lists the *.xml files directly inside one corpus folder, without descending into subfolders, as
// folder-relative names. Sorting gives a fixed order whatever the file system yields, so failures
// appear in the same sequence on every run.
QStringList corpusFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(corpusFile(folder), {QStringLiteral("*.xml")}, QDir::Files);
    while (it.hasNext())
        files << folder + QLatin1Char('/') + QFileInfo(it.next()).fileName();
    files.sort();
    return files;
}

// The corpus is not part of the repository: it lies in a folder beside it. Without it these tests
// have nothing to read and say so.
class Corpus : public ::testing::Test {
protected:
    // Skipping from SetUp skips the test body as well, so a checkout without the corpus reports
    // skipped tests instead of failures.
    void SetUp() override
    {
        if (!QDir(testsupport::corpusDir()).exists())
            GTEST_SKIP() << "feed corpus missing: " << qPrintable(QDir::cleanPath(testsupport::corpusDir()));
    }
};

} // namespace

// The feed reader and the OPML reader both run on every document, whatever its folder, so each
// must cope with documents of the other kind and with ill-formed ones. Only the four feed folders
// have their kind checked.
TEST_F(Corpus, EveryDocumentReadsAndEachFolderHasItsKind)
{
    struct Folder {
        const char *name;
        TFeedKind kind;
    };
    const Folder folders[] = {
        {"rss", TFeedKind::fkRSS}, {"podcast", TFeedKind::fkPodcast}, {"rdf", TFeedKind::fkRDF}, {"atom", TFeedKind::fkAtom},
        {"encoding", TFeedKind::fkUnknown}, {"illformed", TFeedKind::fkUnknown}, {"opml", TFeedKind::fkUnknown},
    };
    // Documents filed with a kind whose root is something else.
    const QStringList exceptions = {QStringLiteral("atom/feedrs_atom_entry_1.xml")};
    int documents = 0;
    for (const Folder &folder : folders) {
        for (const QString &file : corpusFiles(QString::fromUtf8(folder.name))) {
            const XmlDocument document = corpusDocument(file);
            TFeedItems items;
            ReadFeedItems(&document, items);
            TFeeds feeds;
            ReadOpml(&document, feeds);
            ++documents;
            if (folder.kind != TFeedKind::fkUnknown && !exceptions.contains(file)) {
                EXPECT_EQ(GetFeedKind(&document), folder.kind) << qPrintable(file);
            }
            // Each item carries the kind of the document it came from.
            for (const TFeedItem &item : items)
                EXPECT_EQ(item.Feed.Kind, GetFeedKind(&document)) << qPrintable(file);
        }
    }
    // This is the total over all seven folders. Adding or removing a corpus document changes it,
    // and a folder that is missing or renamed shows up here because its files are simply not
    // found.
    EXPECT_EQ(documents, 130);
}

TEST_F(Corpus, LegacyAndWideEncodingsReadAsUnicode)
{
    struct Case {
        const char *file;
        const char16_t *channelTitle;
        const char16_t *firstItemTitle;
    };
    const Case cases[] = {
        {"encoding/feedrs_rss_1.0_iso8859.xml", u"Golem.de", u"Digitalministerium: Neue Glasfaserförderung mit Schnellkasse"},
        {"encoding/feedrs_rss_2.0_encoding_1.xml", u"RSS Feed do Site Inovação Tecnológica", nullptr},
        {"atom/feedparser_http_i18n.xml", u"Iñtërnâtiônàlizætiøn", nullptr},
        {"encoding/gofeed_rss_feed_bom.xml", u"Feed Title", nullptr},
    };
    for (const Case &c : cases) {
        const XmlDocument document = corpusDocument(QString::fromUtf8(c.file));
        EXPECT_EQ(ReadChannelInfo(&document).Title, QString::fromUtf16(c.channelTitle)) << c.file;
        // A null first-item title means only the channel title is checked. The ASSERT inside the
        // loop ends the whole test, so later cases go unchecked once one document yields no items.
        if (c.firstItemTitle) {
            TFeedItems items;
            ReadFeedItems(&document, items);
            ASSERT_FALSE(items.isEmpty()) << c.file;
            EXPECT_EQ(items[0].Title, QString::fromUtf16(c.firstItemTitle)) << c.file;
        }
    }

    TFeedItems items;
    const XmlDocument korean = corpusDocument(QStringLiteral("encoding/feedparser_euc-kr-item.xml"));
    ReadFeedItems(&korean, items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].Description, QStringLiteral("년"));

    // Recognising the RSS root is enough here to show that UTF-16 is decoded in both byte orders,
    // with and without a byte order mark.
    for (const char *wide : {"encoding/feedparser_utf-16le-bom.xml", "encoding/feedparser_utf-16be-bom.xml", "encoding/feedparser_utf-16be.xml"}) {
        const XmlDocument document = corpusDocument(QString::fromUtf8(wide));
        EXPECT_EQ(GetFeedKind(&document), TFeedKind::fkRSS) << wide;
    }
}

TEST_F(Corpus, RealFeedsFillTheirFields)
{
    const XmlDocument rss = corpusDocument(QStringLiteral("rss/gofeed_rss_channel_item_source.xml"));
    TFeedItems items;
    ReadFeedItems(&rss, items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].Source, QStringLiteral("Source Title"));
    EXPECT_EQ(items[0].SourceUrl, QStringLiteral("http://example.org"));

    const XmlDocument atom = corpusDocument(QStringLiteral("atom/feedrs_atom_example_7_bbdea41.xml"));
    ReadFeedItems(&atom, items);
    EXPECT_EQ(items.size(), 40);
    EXPECT_EQ(items[0].Feed.Title, QStringLiteral("Planet GNOME"));
    EXPECT_EQ(items[0].Title, QStringLiteral("Timelines on Calendar"));

    const XmlDocument opml = corpusDocument(QStringLiteral("opml/listparser_hier-2-nested.xml"));
    TFeeds feeds;
    ReadOpml(&opml, feeds);
    ASSERT_EQ(feeds.size(), 3);
    EXPECT_TRUE(feeds[0].Link.isEmpty());
    EXPECT_EQ(feeds[2].Link, QStringLiteral("http://domain/feed"));
}
