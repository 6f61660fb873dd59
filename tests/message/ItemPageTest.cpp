// The item page (placeholders, dates, image block), the date formats and the link rules.

#include "message/DateFormats.h"
#include "message/ItemPage.h"
#include "message/OpenInExternalBrowser.h"

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as quoted text in failure messages instead of raw bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Dereferences the result of fromFields without a check, so only valid dates and times may be
// passed.
TDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return *TDateTime::fromFields(year, month, day, hour, minute, second, msec);
}

// German formats ("dd.MM.yy", "HH:mm:ss") and a program in /opt/strandline.
TItemPageContext germanContext()
{
    return TItemPageContext{QStringLiteral("/opt/strandline/"), TDateFormats::Of(QLocale(QLocale::German, QLocale::Germany))};
}

// Every field that a placeholder reads gets a distinct value, so each one can be traced in the
// page.
TFeedItem sampleItem()
{
    TFeedItem item;
    item.Title = QStringLiteral("Titel");
    item.Description = QStringLiteral("Text");
    item.Link = QStringLiteral("http://example.org/a");
    item.Source = QStringLiteral("Quelle");
    item.SourceUrl = QStringLiteral("http://example.org/quelle");
    item.PubDate = at(2024, 1, 5, 13, 45, 7);
    item.Feed.Title = QStringLiteral("Kanal");
    item.Feed.ImageUrl = QStringLiteral("http://example.org/logo.png");
    return item;
}

class ItemPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes "now" at 29 Feb 2024 08:05:09, so "<%DATENOW%>" gives 29.02.24 and "<%TIMENOW%>"
        // gives 08:05:09 in the German formats.
        TDateTime::setClockForTesting([] { return at(2024, 2, 29, 8, 5, 9); });
    }
    // An empty function puts the real clock back, so later tests do not see the fixed time.
    void TearDown() override { TDateTime::setClockForTesting({}); }
};

TEST_F(ItemPage, EveryPlaceholderGetsItsField)
{
    const QString page = BuildItemPage(sampleItem(),
        QStringLiteral("<%TITLE%>|<%APPPATH%>|<%DATENOW%>|<%TIMENOW%>|<%SOURCE%>|<%SOURCEURL%>|"
                       "<%FEEDTITLE%>|<%DATE%>|<%TEXT%>|<%LINK%>|<%IMAGE%>\r\n"),
        germanContext());
    EXPECT_EQ(page, QStringLiteral("Titel|file:///opt/strandline/|29.02.24|08:05:09|Quelle|http://example.org/quelle|"
                                   "Kanal|05.01.24 13:45:07|Text|http://example.org/a|"
                                   "<div align=\"right\" style=\"padding-bottom:10px\">"
                                   "<img src=\"http://example.org/logo.png\" border=\"0\"></div>\r\n"));
}

TEST_F(ItemPage, PlaceholdersMatchInAnyCaseAndInOrderOnWhatEarlierStepsInserted)
{
    TFeedItem item = sampleItem();
    item.Title = QStringLiteral("Der Link: <%LINK%> & <i>mehr</i>");
    item.Description = QStringLiteral("Text mit <%TITLE%>, <%date%> und <%link%>");
    // The template's placeholders use mixed letter case on purpose. The title also carries HTML,
    // which arrives unescaped in the page.
    const QString page = BuildItemPage(item, QStringLiteral("<b><%title%></b><%Text%><a href=\"<%LiNk%>\"></a>"), germanContext());
    // The title came before "<%LINK%>" and got the link; "<%TITLE%>" and "<%DATE%>" were over
    // when the text came, "<%LINK%>" was not.
    EXPECT_EQ(page, QStringLiteral("<b>Der Link: http://example.org/a & <i>mehr</i></b>"
                                   "Text mit <%TITLE%>, <%date%> und http://example.org/a<a href=\"http://example.org/a\"></a>"));
}

TEST_F(ItemPage, EmptyFieldsGiveEmptyTextAHashLinkAndNoImage)
{
    // A default item leaves every text empty. The link falls back to "#" and the image block
    // disappears entirely.
    const QString page = BuildItemPage(TFeedItem{}, QStringLiteral("[<%TITLE%>][<%LINK%>][<%IMAGE%>][<%SOURCE%>]"), germanContext());
    EXPECT_EQ(page, QStringLiteral("[][#][][]"));
}

TEST_F(ItemPage, AnEmptyTemplateGivesAnEmptyPage)
{
    // A null template yields an empty page, whatever the item holds.
    EXPECT_EQ(BuildItemPage(sampleItem(), QString(), germanContext()), QString());
}

TEST(ItemDateText, TimeLeftOutAtMidnightAuthorAfterABar)
{
    const TDateFormats german = TDateFormats::Of(QLocale(QLocale::German, QLocale::Germany));
    // The time is dropped only at midnight to the second: 00:00:00.500 still counts as midnight,
    // while 00:00:01 shows the time. An author follows after two non-breaking spaces, a bar and
    // two more.
    const struct {
        TDateTime date;
        QString author;
        QString expected;
    } cases[] = {
        {at(2024, 1, 5), {}, QStringLiteral("05.01.24")},
        {at(2024, 1, 5, 0, 0, 0, 500), {}, QStringLiteral("05.01.24")},
        {at(2024, 1, 5, 0, 0, 1), {}, QStringLiteral("05.01.24 00:00:01")},
        {at(2024, 1, 5, 23, 59, 59), {}, QStringLiteral("05.01.24 23:59:59")},
        {at(2024, 1, 5), QStringLiteral("Anna Muster"), QStringLiteral("05.01.24&nbsp;&nbsp;|&nbsp;&nbsp;Anna Muster")},
        {at(2024, 1, 5, 9, 30), QStringLiteral("A"), QStringLiteral("05.01.24 09:30:00&nbsp;&nbsp;|&nbsp;&nbsp;A")},
    };
    for (const auto &c : cases) {
        TFeedItem item;
        item.PubDate = c.date;
        item.Author = c.author;
        EXPECT_EQ(ItemDateText(item, german), c.expected) << c.date.toIsoString().toStdString();
    }
}

TEST(DateFormats, AbbreviatedNamesAreEnglishLongNamesFollowTheLocale)
{
    const TDateFormats german = TDateFormats::Of(QLocale(QLocale::German, QLocale::Germany));
    const TDateTime friday = at(2024, 1, 5, 14, 3, 9);
    // "ddd" and "MMM" give English abbreviations (Fri, Jan), while "dddd" and "MMMM" give the
    // German names (Freitag, Januar).
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddd d MMM yyyy, dddd MMMM"), friday, german),
              QStringLiteral("Fri 5 Jan 2024, Freitag Januar"));
    // Quoted text stays as written.
    EXPECT_EQ(FormatDateTime(QStringLiteral("'MMM ''ddd''' MMM"), friday, german), QStringLiteral("MMM 'ddd' Jan"));
    // The C locale's short date names the month.
    EXPECT_EQ(DateToStr(friday, TDateFormats::Of(QLocale::c())), QStringLiteral("5 Jan 2024"));
}

TEST(DateFormats, TheLongTimeFormatHasNoTimeZone)
{
    EXPECT_EQ(TDateFormats::Of(QLocale(QLocale::German, QLocale::Germany)).LongTimeFormat, QStringLiteral("HH:mm:ss"));
    const TDateFormats us = TDateFormats::Of(QLocale(QLocale::English, QLocale::UnitedStates));
    // The US long time keeps the AM/PM marker but has no zone. DateTimeToStr joins it to the short
    // date, giving 1/5/24 2:03:09 PM.
    EXPECT_EQ(us.LongTimeFormat, QStringLiteral("h:mm:ss AP"));
    EXPECT_EQ(DateTimeToStr(at(2024, 1, 5, 14, 3, 9), us), QStringLiteral("1/5/24 2:03:09 PM"));
}

TEST(ExternalLinks, OnlyTheWebMailAndNewsSchemesLeaveTheWindowCaseSensitively)
{
    const struct {
        const char *target;
        bool external;
    } cases[] = {
        {"http://example.org/", true},     {"https://example.org/", true}, {"ftp://example.org/f", true},
        {"news://news.example.org/g", true}, {"mailto:a@example.org", true}, {"HTTP://example.org/", false},
        {"Mailto:a@example.org", false},   {"http:/example.org", false},   {"file:///tmp/a.html", false},
        {"about:blank", false},            {"res://Data.rcc/HTML/Help", false}, {"#", false},
        {"", false},                       {" http://example.org/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsExternalLink(QString::fromLatin1(c.target)), c.external) << c.target;
}

TEST(ExternalLinks, DoubleQuotesArePercentEncodedForTheBrowser)
{
    // Only double quotes become %22: the blank is kept, and an existing %22 is not encoded again.
    EXPECT_EQ(BrowserArgument(QStringLiteral("http://example.org/?q=\"a b\"&x=1")),
              QStringLiteral("http://example.org/?q=%22a b%22&x=1"));
    EXPECT_EQ(BrowserArgument(QStringLiteral("http://example.org/%22")), QStringLiteral("http://example.org/%22"));
}

} // namespace
