#include "feeds/FeedParser.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>

struct CleanTitleCase {
    const char *name;
    const char16_t *input;
    const char16_t *expected;
};

class CleanTitleTest : public testing::TestWithParam<CleanTitleCase> {};

TEST_P(CleanTitleTest, Cleans)
{
    EXPECT_EQ(CleanTitle(QString::fromUtf16(GetParam().input)), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, CleanTitleTest,
    testing::Values(
        CleanTitleCase{"LineBreaksRemovedNotReplaced", u"Line one\r\nLine two\n", u"Line oneLine two"},
        CleanTitleCase{"BlanksStay", u"  a  b  ", u"  a  b  "},
        CleanTitleCase{"DecimalAndHexReferences", u"Caf&#233; &#x41;&#66;", u"Café AB"},
        CleanTitleCase{"HexPrefixes", u"&#X41;&#$42;&#0x43;&#0X44;&#x6a;", u"ABCDj"},
        CleanTitleCase{"LeadingBlanksAndPlusSign", u"&# 65;&#+66;&#0067;", u"ABC"},
        // A decoded "<" starts a tag; a ">" that is still a reference does not end one.
        CleanTitleCase{"DecodedLessThanStartsATag", u"x &#60;b> y", u"x  y"},
        CleanTitleCase{"UndecodedGreaterThanEndsNothing", u"a &#60;b&#62; c", u"a <b> c"},
        CleanTitleCase{"DecodedLineBreaksAreRemoved", u"a&#13;&#10;b&#xA;c", u"abc"},
        CleanTitleCase{"DecodedAmpersandStartsAnotherReference", u"&#38;#65;", u"A"},
        CleanTitleCase{"EmptyReference", u"a &#; b", u"a &#; b"},
        // A name after "&#" is no reference; "&amp;" is one of HTML 4.
        CleanTitleCase{"NamedAfterHash", u"&#amp; &amp; &#x; &#-;", u"&#amp; & &#x; &#-;"},
        CleanTitleCase{"UnterminatedReference", u"&#65 und", u"&#65 und"},
        CleanTitleCase{"TrailingBlankIsNotANumber", u"&#65 ;", u"&#65 ;"},
        CleanTitleCase{"LoneLessThan", u"x < y", u"x < y"},
        CleanTitleCase{"Tags", u"<b>bold</b> text", u"bold text"},
        CleanTitleCase{"UnterminatedTagStays", u"a <b c <d", u"a <b c <d"},
        CleanTitleCase{"TagSpansLines", u"a<b\nc>d", u"ad"},
        CleanTitleCase{"GreaterThanAloneStays", u"a > b", u"a > b"},
        // Whole code points, beyond the 16 bits of a single UTF-16 unit.
        CleanTitleCase{"AstralCodePoint", u"&#128512; &#x1F600;", u"\U0001F600 \U0001F600"},
        // References to no valid character stay as they are written.
        CleanTitleCase{"NulStays", u"a&#0;b", u"a&#0;b"},
        CleanTitleCase{"SurrogateStays", u"&#xD800;&#57343;", u"&#xD800;&#57343;"},
        CleanTitleCase{"BeyondUnicodeStays", u"&#x110000;&#1114112;", u"&#x110000;&#1114112;"},
        CleanTitleCase{"NegativeStays", u"&#-65;", u"&#-65;"},
        CleanTitleCase{"OverflowStays", u"&#99999999999999999999;", u"&#99999999999999999999;"},
        CleanTitleCase{"Empty", u"", u""},
        CleanTitleCase{"OnlyLineBreaks", u"\r\n\r\n", u""}),
    [](const auto &info) { return std::string(info.param.name); });

// Named references of HTML 4, decoded in the same scan as the numeric ones. Doubly escaped titles
// ("AT&amp;amp;T" in the document) reach the clean-up as "AT&amp;T".
INSTANTIATE_TEST_SUITE_P(
    NamedReferences, CleanTitleTest,
    testing::Values(
        CleanTitleCase{"DoublyEscapedAmpersand", u"AT&amp;T", u"AT&T"},
        CleanTitleCase{"AmpersandBetweenWords", u"Tom &amp; Jerry", u"Tom & Jerry"},
        CleanTitleCase{"BesideNumericReferences", u"&#233;&amp;&eacute;&#x41;&amp;", u"é&éA&"},
        CleanTitleCase{"UnknownNamesStay", u"&unknown; &ampx; &Amp; &; &amp", u"&unknown; &ampx; &Amp; &; &amp"},
        CleanTitleCase{"NamesAreCaseSensitive", u"&Eacute;&eacute; &AMP;", u"Éé &AMP;"},
        CleanTitleCase{"QuotesAndApostrophe", u"&quot;Zitat&quot; &apos;s&apos;", u"\"Zitat\" 's'"},
        CleanTitleCase{"Latin1AndSymbols", u"a&nbsp;b &euro;&hellip;&thetasym;&frac14;&sup2;&yuml;", u"a\u00A0b €…ϑ¼²ÿ"},
        CleanTitleCase{"NameLongerThanAnyStays", u"&thetasymx; &alefsymbol;", u"&thetasymx; &alefsymbol;"},
        // What a named reference gives is text: a "<" starts no tag, a "&" no further reference.
        CleanTitleCase{"DecodedLessThanIsText", u"&lt;b&gt;fett&lt;/b&gt; &lt;i> x", u"<b>fett</b> <i> x"},
        CleanTitleCase{"OneLevelOnly", u"&amp;amp; &amp;#65; &amp;lt;", u"&amp; &#65; &lt;"},
        // A numeric reference's "&" is examined again, so it can start a named one.
        CleanTitleCase{"NumericAmpersandStartsANamedOne", u"&#38;amp; &#38;lt;b>", u"& <b>"},
        CleanTitleCase{"DecodedTextNextToTags", u"<b>A&amp;B</b>&lt;&#60;i>", u"A&B<"},
        CleanTitleCase{"LineBreaksStillGo", u"a&amp;\r\nb", u"a&b"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CleanTitle, LongPathologicalTitlesStayLinear)
{
    // Every "&#" and "<" looks for a ";" or ">" that never comes; a quadratic scan would take
    // minutes on these.
    const QString references = QStringLiteral("&#").repeated(200'000);
    EXPECT_EQ(CleanTitle(references), references);
    const QString tags = QStringLiteral("<a").repeated(200'000);
    EXPECT_EQ(CleanTitle(tags), tags);
    const QString names = QStringLiteral("&amp").repeated(200'000);
    EXPECT_EQ(CleanTitle(names), names);
    EXPECT_EQ(CleanTitle(QStringLiteral("&amp;").repeated(200'000)), QStringLiteral("&").repeated(200'000));
    const QString breaks = QStringLiteral("\r\n").repeated(200'000) + QStringLiteral("x");
    EXPECT_EQ(CleanTitle(breaks), QStringLiteral("x"));
}
