/*
 * Tests XmlDocument built from bytes and from files: encoding detection and conversion to Unicode,
 * writing back as UTF-8, NodeText, and handling of malformed, hostile, deeply nested and very
 * large input. Most checks read the result through the feed reader (ReadChannelInfo,
 * ReadFeedItems, GetFeedKind), so they show what the reading code sees after parsing. The encoding
 * cases form a parameterised suite over EncodingCase, with each generated test named by its name
 * field. The robustness tests expect a result for every input, never an error, with the part
 * parsed before a failure kept.
 */
#include "feeds/FeedParser.h"
#include "feeds/XmlDocument.h"

#include "FeedTestSupport.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using feedtest::parse;

namespace {

// Reads only the channel title through the feed reader; most checks in this file compare this
// value.
QString channelTitle(const XmlDocument &document)
{
    return ReadChannelInfo(&document).Title;
}

// The declaration, which may be empty or carry a BOM or a comment, goes before a minimal RSS
// document whose channel title is raw bytes in the declared encoding.
QByteArray rssWithTitle(const QByteArray &declaration, const QByteArray &title)
{
    return declaration + "<rss><channel><title>" + title + "</title></channel></rss>";
}

} // namespace

// ---- encodings -------------------------------------------------------------------------------

struct EncodingCase {
    // name labels the generated test, bytes is the whole input, and title is the expected channel
    // title.
    const char *name;
    QByteArray bytes;
    const char16_t *title;
};

class XmlEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(XmlEncodingTest, TextArrivesAsUnicode)
{
    const XmlDocument document = XmlDocument::fromBytes(GetParam().bytes);
    EXPECT_EQ(channelTitle(document), QString::fromUtf16(GetParam().title));
}

// Writes a byte order mark first; the case without a BOM removes those two bytes with mid(2).
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Its declaration agrees with the UTF-16 bytes made from it; the case that declares UTF-16 over
// single-byte text builds its own document instead.
const QString Utf16Document = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><rss><channel><title>Grüße €</title></channel></rss>");

// Together the cases give the precedence: a BOM wins over a declaration, a declaration wins over
// the UTF-8 default, an unknown name falls back to UTF-8, bytes invalid in the declared encoding
// become U+FFFD, and the declaration is still found after blank lines or a comment.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlEncodingTest,
    testing::Values(
        EncodingCase{"Utf8", rssWithTitle("<?xml version='1.0' encoding='UTF-8'?>", "Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße"},
        EncodingCase{"Utf8WithoutDeclaration", rssWithTitle("", "Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße"},
        EncodingCase{"Utf8WithBom", rssWithTitle("\xEF\xBB\xBF<?xml version='1.0'?>", "\xC3\xBC"), u"ü"},
        EncodingCase{"Utf8BomOutweighsDeclaration", rssWithTitle("\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?>", "\xC3\xBC"), u"ü"},
        EncodingCase{"Latin1", rssWithTitle("<?xml version='1.0' encoding='ISO-8859-1'?>", "Gr\xFC\xDF" "e \xA4"), u"Grüße ¤"},
        EncodingCase{"Latin9", rssWithTitle("<?xml version=\"1.0\" encoding=\"iso-8859-15\"?>", "\xA4 \xBD"), u"€ œ"},
        EncodingCase{"Windows1252", rssWithTitle("<?xml version='1.0' encoding='windows-1252'?>", "\x93Zitat\x94 \x80"), u"“Zitat” €"},
        EncodingCase{"Koi8R", rssWithTitle("<?xml version='1.0' encoding='KOI8-R'?>", "\xF0\xD2\xC9\xD7\xC5\xD4"), u"Привет"},
        EncodingCase{"Utf16LittleEndianBom", utf16(Utf16Document, QStringConverter::Utf16LE), u"Grüße €"},
        EncodingCase{"Utf16BigEndianBom", utf16(Utf16Document, QStringConverter::Utf16BE), u"Grüße €"},
        EncodingCase{"Utf16BigEndianWithoutBom", utf16(Utf16Document, QStringConverter::Utf16BE).mid(2), u"Grüße €"},
        // Wrong or unknown declarations never lose the document.
        EncodingCase{"DeclaredUtf16ButSingleBytes", rssWithTitle("<?xml version='1.0' encoding='UTF-16'?>", "Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße"},
        EncodingCase{"UnknownEncodingReadAsUtf8", rssWithTitle("<?xml version='1.0' encoding='x-no-such-charset'?>", "\xC3\xBC"), u"ü"},
        EncodingCase{"Utf8DeclaredAsLatin1", rssWithTitle("<?xml version='1.0' encoding='ISO-8859-1'?>", "\xC3\xBC"), u"Ã¼"},
        EncodingCase{"InvalidMultiByteSequence", rssWithTitle("<?xml version='1.0' encoding='EUC-KR'?>", "a\xB3\xE2" "b\xFF" "c"), u"a년b\uFFFDc"},
        EncodingCase{"DeclarationAfterBlankLine", rssWithTitle("\n<?xml version='1.0' encoding='ISO-8859-1'?>", "\xFC"), u"ü"},
        EncodingCase{"DeclarationAfterComment", rssWithTitle("<!-- erzeugt -->\n<?xml version='1.0' encoding='ISO-8859-1'?>", "\xFC"), u"ü"},
        // A declaration quoted inside the document is text, not the document's encoding.
        EncodingCase{"DeclarationInsideTheDocumentIsText",
                     rssWithTitle("", "<![CDATA[<?xml version='1.0' encoding='ISO-8859-1'?>]]>Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße"},
        EncodingCase{"SingleQuotesAndBlanks", rssWithTitle("<?xml version='1.0' encoding = 'latin1' ?>", "\xFC"), u"ü"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XmlDocument, ConvertedDocumentIsWrittenBackAsUtf8)
{
    // The windows-1252 input is converted while it is read, so its written form carries a UTF-8
    // declaration and UTF-8 bytes, and reading those bytes again gives the same title.
    const XmlDocument original = XmlDocument::fromBytes(rssWithTitle("<?xml version='1.0' encoding='windows-1252'?>", "\x80 \xFC"));
    const QByteArray written = original.toIndentedBytes();
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << written.constData();
    EXPECT_TRUE(written.contains("\xE2\x82\xAC \xC3\xBC"));
    EXPECT_EQ(channelTitle(XmlDocument::fromBytes(written)), QStringLiteral("€ ü"));

    // Input converted from UTF-16 takes the same path and must also read back unchanged.
    const XmlDocument wide = XmlDocument::fromBytes(utf16(Utf16Document, QStringConverter::Utf16LE));
    EXPECT_EQ(channelTitle(XmlDocument::fromBytes(wide.toIndentedBytes())), QStringLiteral("Grüße €"));
}

// ---- node text and white space ---------------------------------------------------------------

TEST(XmlDocument, NodeTextIsAllCharacterDataInside)
{
    struct Case {
        const char *xml;
        const char16_t *text;
    };
    // NodeText joins the text and CDATA of all descendants in document order and skips comments
    // and processing instructions. Character references are decoded, undefined named entities stay
    // as literal text, and CRLF becomes LF.
    const Case cases[] = {
        {"<t>a &amp; b &#233;</t>", u"a & b é"},
        {"<t><![CDATA[<b>x</b>]]></t>", u"<b>x</b>"},
        {"<t>a<b>b<c>c</c></b><![CDATA[d]]>e<!--kommentar-->f<?pi x?></t>", u"abcdef"},
        {"<t>  </t>", u"  "},
        {"<t>\n zwei\r\n Zeilen </t>", u"\n zwei\n Zeilen "},
        {"<t></t>", u""},
        {"<t/>", u""},
        {"<t>&nbsp;&undefined;</t>", u"&nbsp;&undefined;"},
        // White space between elements is character data too: words stay apart.
        {"<t><b>Merkel</b> <i>trifft</i> <b>Macron</b></t>", u"Merkel trifft Macron"},
        {"<t><p>Eins</p> <p>Zwei</p></t>", u"Eins Zwei"},
        {"<t><![CDATA[Eins]]> <![CDATA[Zwei]]></t>", u"Eins Zwei"},
        {"<t>\n  <b>x</b>\t<b>y</b>\r\n</t>", u"\n  x\ty\n"},
    };
    for (const Case &c : cases) {
        const XmlDocument document = parse(c.xml);
        EXPECT_EQ(NodeText(document.document().document_element()), QString::fromUtf16(c.text)) << c.xml;
    }
}

// ---- files -----------------------------------------------------------------------------------

TEST(XmlDocument, FromFile)
{
    // QTemporaryDir removes the directory and the file in it when it goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("feed.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<rss><channel><title>Datei</title></channel></rss>");
    file.close();

    // fromFile gives an empty optional when the file cannot be read, whether it is absent or may
    // not be opened.
    const std::optional<XmlDocument> document = XmlDocument::fromFile(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(channelTitle(*document), QStringLiteral("Datei"));
    EXPECT_FALSE(XmlDocument::fromFile(dir.filePath(QStringLiteral("missing.xml"))));

    // Clearing all permissions makes the file unreadable for ordinary users; the last check runs
    // only if opening really fails.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (!QFile(path).open(QIODevice::ReadOnly)) {  // root may read it anyway
        EXPECT_FALSE(XmlDocument::fromFile(path));
    }
}

// ---- bad input -------------------------------------------------------------------------------

TEST(XmlDocument, IllFormedDocumentKeepsThePartBeforeTheError)
{
    // The input breaks off inside the closing tag of the second item's title.
    const XmlDocument document = parse(
        "<rss><channel><title>Kanal</title><item><title>Eins</title></item><item><title>Zwei</ti");
    EXPECT_FALSE(document.isWellFormed());
    EXPECT_EQ(channelTitle(document), QStringLiteral("Kanal"));
    TFeedItems items;
    ReadFeedItems(&document, items);
    // Both items are found although the second is cut off; only the complete first title is
    // compared exactly.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].Title, QStringLiteral("Eins"));
}

TEST(XmlDocument, DtdEntitiesAreNeverExpanded)
{
    // Ten entity levels, each referring ten times to the one before, so fully expanding lol9 would
    // give ten to the ninth power copies of lol0.
    QByteArray bomb = "<?xml version='1.0'?><!DOCTYPE rss [<!ENTITY lol0 'lol'>";
    for (int i = 1; i < 10; ++i)
        bomb += QByteArray("<!ENTITY lol") + QByteArray::number(i) + " '" + QByteArray("&lol").append(QByteArray::number(i - 1)).append(';').repeated(10) + "'>";
    bomb += "]><rss><channel><title>&lol9;</title><item><title>&lol9;x</title></item></channel></rss>";
    const XmlDocument document = XmlDocument::fromBytes(bomb);
    // The reference stays literal text, and lollol, which even one expansion step would produce,
    // does not appear in the written form either.
    EXPECT_EQ(channelTitle(document), QStringLiteral("&lol9;"));
    EXPECT_FALSE(document.toIndentedBytes().contains("lollol"));
}

TEST(XmlDocument, DeepNestingIsReadWithoutRecursion)
{
    // 100000 levels, each holding an item, would exhaust the stack of a recursive parser or
    // reader.
    constexpr int Depth = 100'000;
    QByteArray bytes = "<rss><channel><title>Tief</title>";
    bytes += QByteArray("<item><title>t</title><d>").repeated(Depth);
    bytes += QByteArray("</d></item>").repeated(Depth);
    bytes += "</channel></rss>";
    const XmlDocument document = XmlDocument::fromBytes(bytes);
    TFeedItems items;
    ReadFeedItems(&document, items);
    EXPECT_EQ(items.size(), Depth);
    EXPECT_EQ(items.last().Title, QStringLiteral("t"));
    // Depth + 4 because the channel title Tief gives four characters and each of the Depth item
    // titles gives one t.
    EXPECT_EQ(NodeText(document.document().document_element()).size(), Depth + 4);
    // Written without indentation: the indented form would be quadratic in the depth.
    EXPECT_LT(document.toIndentedBytes().size(), 2 * bytes.size());
}

// Item titles in document order, used to compare truncated feeds with the whole one.
QStringList itemTitles(const XmlDocument &document)
{
    TFeedItems items;
    ReadFeedItems(&document, items);
    QStringList titles;
    for (const TFeedItem &item : items)
        titles << item.Title;
    return titles;
}

TEST(XmlDocument, GarbageNulBytesAndTruncationGiveResultsNotCrashes)
{
    // The fixture has exactly three items, the upper bound for every prefix.
    const QByteArray feed = feedtest::readFile(testsupport::fixture(QStringLiteral("feeds/rss.xml")));
    const QStringList whole = itemTitles(XmlDocument::fromBytes(feed));
    ASSERT_EQ(whole.size(), 3);
    // Every prefix of a real feed document gives the items begun in it: all but the last one
    // read as in the whole document. Written back and read again, it gives the same items.
    qsizetype itemsBefore = 0;
    // length runs from zero to the full size, so the input is cut at every byte boundary, inside
    // tags and entities as well.
    for (qsizetype length = 0; length <= feed.size(); ++length) {
        const XmlDocument document = XmlDocument::fromBytes(QByteArrayView(feed).first(length));
        const QStringList titles = itemTitles(document);
        // The item count never drops as the prefix grows, never exceeds the whole feed's count,
        // and includes every item whose closing tag is already in the prefix.
        ASSERT_GE(titles.size(), itemsBefore) << length;
        ASSERT_LE(titles.size(), whole.size()) << length;
        ASSERT_GE(titles.size(), feed.first(length).count("</item>")) << length << ": an item complete in the prefix is read";
        // The last item read may be the one cut off, so only the titles before it must match; for
        // example, three titles read means the first two are compared.
        const qsizetype complete = std::max<qsizetype>(titles.size() - 1, 0);
        EXPECT_EQ(titles.mid(0, complete), whole.mid(0, complete)) << length;
        // Writing out the partial tree and parsing it again must neither lose nor add items.
        EXPECT_EQ(itemTitles(XmlDocument::fromBytes(document.toIndentedBytes())).size(), titles.size()) << length;
        itemsBefore = titles.size();
    }
    EXPECT_EQ(itemsBefore, whole.size());

    // NUL bytes: the text before one is kept.
    const XmlDocument withNul = XmlDocument::fromBytes(QByteArray("<rss><channel><title>vor\0nach</title></channel></rss>", 52));
    EXPECT_TRUE(channelTitle(withNul).startsWith(QStringLiteral("vor")));

    // Pseudo-random bytes: no feed. Behind a document element, also in an encoding that asks
    // for conversion, the document element is kept whatever follows.
    quint32 state = 12345;
    for (int round = 0; round < 200; ++round) {
        QByteArray noise(256 + round * 7, Qt::Uninitialized);
        for (char &c : noise) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
        // Each noise block is tried raw and behind a two-byte prefix; neither may be taken for a
        // feed or yield items.
        for (const QByteArray &bytes : {noise, QByteArray("\xFF\xFE") + noise}) {
            const XmlDocument document = XmlDocument::fromBytes(bytes);
            EXPECT_EQ(GetFeedKind(&document), TFeedKind::fkUnknown) << round;
            EXPECT_TRUE(itemTitles(document).isEmpty()) << round;
        }
        // The noise follows an open channel, once after a SHIFT_JIS declaration and once without
        // any declaration; the kind and channel title must still be read.
        for (const QByteArray &declaration : {QByteArray("<?xml version='1.0' encoding='SHIFT_JIS'?>"), QByteArray()}) {
            const XmlDocument document = XmlDocument::fromBytes(declaration + "<rss><channel><title>K</title>" + noise);
            EXPECT_EQ(GetFeedKind(&document), TFeedKind::fkRSS) << round;
            EXPECT_EQ(channelTitle(document), QStringLiteral("K")) << round;
        }
    }
}

TEST(XmlDocument, FiftyMegabyteDocument)
{
    // Each repetition is 24 bytes, so a description is about one megabyte, and 50 items take the
    // document past 50 million bytes.
    const QByteArray description = QByteArray("Lorem ipsum &amp; dolor ").repeated(42'000);  // ~1 MB
    QByteArray bytes = "<rss><channel><title>Gross</title>";
    for (int i = 0; i < 50; ++i)
        bytes += "<item><title>Nr. " + QByteArray::number(i) + "</title><description>" + description + "</description></item>";
    bytes += "</channel></rss>";
    ASSERT_GT(bytes.size(), 50'000'000);

    const XmlDocument document = XmlDocument::fromBytes(bytes);
    TFeedItems items;
    ReadFeedItems(&document, items);
    ASSERT_EQ(items.size(), 50);
    EXPECT_EQ(items[49].Title, QStringLiteral("Nr. 49"));
    // Each 24-byte repetition reads as 20 characters once &amp; becomes &, so the description has
    // 42000 × 20 characters.
    EXPECT_EQ(items[49].Description.size(), 42'000 * 20);
}
