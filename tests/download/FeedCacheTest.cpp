// The file side of the download layer: cache file names, what a cached document looks like,
// writing and clearing the cache, local feed addresses and file dates.

#include "download/FeedCache.h"
#include "download/FeedDownload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

// Lets googletest print QString values in failure messages as quoted UTF-8 text rather than as raw
// bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Gives an empty array when the file cannot be opened, so content checks fail instead of stopping
// the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT here ends only this helper, so a file that cannot be opened shows as a failure in the
// calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct NameCase {
    const char *title;
    const char *digest;
};

// The folder string is prefixed exactly as given, so it must end with its separator. The non-ASCII
// title checks that the hash is taken over UTF-8 bytes.
TEST(CacheFileName, IsTheMd5OfTheTitlesUtf8BytesInLowerCaseHex)
{
    const NameCase cases[] = {
        {"Tagesschau", "11ad943f224b1b52d399bf82eb8e0d07"},
        {"Heise – Nachrichten für Ü", "82c42d7edbc042e3a292b83fde561f51"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const NameCase &c : cases) {
        EXPECT_EQ(CacheFileName(QString::fromUtf8(c.title), QStringLiteral("/c/")),
                  QStringLiteral("/c/") + QLatin1String(c.digest) + QStringLiteral(".cache"))
            << c.title;
    }
}

struct DeclarationCase {
    const char *name;
    QByteArray fetched;
    // The prefix the cached bytes must begin with.
    QByteArray cachedStart;  // what the cached bytes begin with
    // Whether the cached bytes must contain exactly one "<?xml" declaration, or none at all.
    bool hasDeclaration;
};

TEST(CachedDocument, DeclarationIsRewrittenToUtf8OnlyWhenAnEncodingWasDeclared)
{
    const DeclarationCase cases[] = {
        {"latin-1 declared", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss><t>M\xfc" "ller</t></rss>"),
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
        {"utf-8 declared in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss><t>x</t></rss>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
        {"declaration without encoding", "<?xml version=\"1.0\"?><rss><t>x</t></rss>", "<?xml version=\"1.0\"?>", true},
        {"no declaration", "<rss><t>x</t></rss>", "<rss>", false},
        // The reader takes the encoding from "encoding=" wherever it stands in the declaration.
        {"encoding in a misspelt attribute", QByteArray("<?xml version=\"1.0\" versionencoding=\"ISO-8859-1\"?><rss><t>M\xfc" "ller</t></rss>"),
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
    };
    // Any declared encoding is rewritten to lowercase utf-8. A declaration without an encoding
    // stays as written, and none is added where the document had none.
    for (const DeclarationCase &c : cases) {
        XmlDocument document = XmlDocument::fromBytes(c.fetched);
        FixDeclaration(document);
        const QByteArray cached = CacheBytes(document);
        EXPECT_TRUE(cached.startsWith(c.cachedStart)) << c.name << ": " << cached.constData();
        EXPECT_EQ(cached.contains("<?xml"), c.hasDeclaration) << c.name;
        EXPECT_EQ(cached.count("<?xml"), c.hasDeclaration ? 1 : 0) << c.name;
        // The text read back from the cached bytes must equal the text of the parsed original.
        EXPECT_EQ(NodeText(XmlDocument::fromBytes(cached).document().document_element().child("t")),
                  NodeText(document.document().document_element().child("t")))
            << c.name << ": reads back the same";
    }
}

TEST(CachedDocument, Latin1DocumentIsCachedAsUtf8AndReadsBackTheSame)
{
    QTemporaryDir folder;
    // The literal is split after \xdf, because the next character e is a hex digit and would
    // otherwise become part of the escape.
    XmlDocument document = XmlDocument::fromBytes(
        QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<rss><t>Gr\xfc\xdf" "e</t></rss>"));
    FixDeclaration(document);
    const QString path = folder.filePath(QStringLiteral("a.cache"));
    ASSERT_TRUE(WriteCacheFile(path, CacheBytes(document)));

    // The UTF-8 forms of the two characters that appear above as single Latin-1 bytes.
    EXPECT_TRUE(readAll(path).contains("Gr\xc3\xbc\xc3\x9f" "e")) << "written in UTF-8";
    std::optional<XmlDocument> back = ReadCacheDocument(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(NodeText(back->document().document_element().child("t")), QString::fromUtf8("Grüße"));
}

TEST(CachedDocument, ReadsBackWithTheSameTextsAndNothingAdded)
{
    // Elements that hold only elements, elements that mix text and elements, white space of
    // the document's own, and a run of elements never closed.
    const QByteArray fetched = "<?xml version=\"1.0\"?><feed><title type=\"xhtml\"><div><b>Merkel</b><i>trifft</i>"
                               "</div></title>\n <entry><title>\n  Eins\n</title></entry>"
                               + QByteArray("<d>").repeated(20'000);
    XmlDocument document = XmlDocument::fromBytes(fetched);
    FixDeclaration(document);
    const QByteArray cached = CacheBytes(document);
    // An indent for each nesting level would grow with the square of the depth across these
    // levels, so this bound catches any such padding.
    EXPECT_LT(cached.size(), 3 * fetched.size());

    const XmlDocument back = XmlDocument::fromBytes(cached);
    EXPECT_TRUE(back.isWellFormed());
    const pugi::xml_node feed = back.document().document_element();
    EXPECT_EQ(NodeText(feed.child("title")), QStringLiteral("Merkeltrifft")) << "the document had no blank there";
    EXPECT_EQ(NodeText(feed), NodeText(document.document().document_element()));
    // Caching the reread document gives the same bytes again, so repeated caching is stable.
    EXPECT_EQ(CacheBytes(back), cached);
}

TEST(ReadCacheDocument, GivesNothingForMissingOrMalformedFiles)
{
    QTemporaryDir folder;
    const QString garbage = folder.filePath(QStringLiteral("garbage.cache"));
    const QString truncated = folder.filePath(QStringLiteral("truncated.cache"));
    const QString good = folder.filePath(QStringLiteral("good.cache"));
    // The array size minus the terminator keeps the embedded zero byte. A bare char pointer would
    // stop at it.
    static const char junk[] = "\x00\x01" "binary junk" "\xff";
    writeFile(garbage, QByteArray(junk, sizeof junk - 1));
    writeFile(truncated, "<rss><channel><item><title>half");
    writeFile(good, "<rss><channel/></rss>");

    // Missing, binary and truncated files all give nothing; only the well-formed file yields a
    // document.
    EXPECT_FALSE(ReadCacheDocument(folder.filePath(QStringLiteral("missing.cache"))));
    EXPECT_FALSE(ReadCacheDocument(garbage));
    EXPECT_FALSE(ReadCacheDocument(truncated));
    EXPECT_TRUE(ReadCacheDocument(good));
}

TEST(WriteCacheFile, ReplacesTheFileAndFailsCleanlyWhereNothingCanBeWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.cache"));
    ASSERT_TRUE(WriteCacheFile(path, "<old/>"));
    ASSERT_TRUE(WriteCacheFile(path, "<new/>"));
    EXPECT_EQ(readAll(path), QByteArray("<new/>"));
    // The second write fully replaces the first, and no temporary or hidden file is left beside
    // it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.cache"}) << "no temporary left";

    // A "folder" that is a file can't hold anything, not even for root.
    const QString notAFolder = folder.filePath(QStringLiteral("plain-file"));
    writeFile(notAFolder, "x");
    // The parent is a plain file, so the write fails rather than creating anything.
    EXPECT_FALSE(WriteCacheFile(notAFolder + QStringLiteral("/b.cache"), "<doc/>"));
    // A parent folder that does not exist makes the write fail as well.
    EXPECT_FALSE(WriteCacheFile(folder.filePath(QStringLiteral("missing/b.cache")), "<doc/>"));
}

TEST(ClearFeedCacheFiles, DeletesOnlyCacheFilesAndSkipsWhatItCannotDelete)
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("11ad943f224b1b52d399bf82eb8e0d07.cache")), "<a/>");
    writeFile(folder.filePath(QStringLiteral("other.cache")), "<b/>");
    writeFile(folder.filePath(QStringLiteral("notes.txt")), "keep");
    QDir(folder.path()).mkdir(QStringLiteral("folder.cache"));

    // Exactly two files are deleted. The folder named folder.cache and the .txt file survive, and
    // a missing folder deletes nothing and gives 0.
    EXPECT_EQ(ClearFeedCacheFiles(folder.path() + QLatin1Char('/')), 2);
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("folder.cache"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(ClearFeedCacheFiles(folder.filePath(QStringLiteral("missing/"))), 0);
}

struct LinkCase {
    const char *link;
    bool isFile;
    const char *path;
};

TEST(FileLinks, OnlyTheExactLowerCasePrefixMakesALocalFeed)
{
    const LinkCase cases[] = {
        {"file:///home/u/a.xml", true, "/home/u/a.xml"},
        {"file:///home/u/a%20b.xml", true, "/home/u/a%20b.xml"},  // no decoding
        {"File:///home/u/a.xml", false, ""},
        {"FILE:///home/u/a.xml", false, ""},
        {" file:///home/u/a.xml", false, ""},
        {"file://host/a.xml", false, ""},
        {"http://example.org/file:///a.xml", false, ""},
    };
    for (const LinkCase &c : cases) {
        const QString link = QString::fromUtf8(c.link);
        EXPECT_EQ(IsFileLink(link), c.isFile) << c.link;
        if (c.isFile)
            EXPECT_EQ(FileLinkPath(link), QString::fromUtf8(c.path)) << c.link;
    }
}

TEST(GetFileDate, IsTheLastWriteTimeOrNowWhenTheFileCannotBeOpened)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("feed.xml"));
    writeFile(path, "<rss/>");
    const QDateTime stamp(QDate(2024, 3, 5), QTime(6, 7, 8));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(GetFileDate(path), TDateTime::fromQDateTime(stamp));

    // A fixed clock makes the "now" answer comparable for the cases where the file cannot be used.
    const TDateTime fixedNow = *TDateTime::fromFields(2030, 1, 2, 3, 4, 5);
    TDateTime::setClockForTesting([fixedNow] { return fixedNow; });
    EXPECT_EQ(GetFileDate(folder.filePath(QStringLiteral("missing.xml"))), fixedNow);
    // Nothing that is not a regular file is opened: a FIFO would wait for a writer.
    const QString fifo = folder.filePath(QStringLiteral("fifo.xml"));
    // mkfifo returns 0 on success. The FIFO is never opened by the test itself.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(GetFileDate(fifo), fixedNow);
    // A directory is not a regular file either, so it also gives the fixed now.
    EXPECT_EQ(GetFileDate(folder.path()), fixedNow);
    // Clears the clock hook, so later tests see the real time.
    TDateTime::setClockForTesting({});
}

} // namespace
