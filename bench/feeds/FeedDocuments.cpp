/*
 * Builds RSS 2.0 and Atom feed documents in memory as a fixed header, a run of generated items
 * numbered from 0, and a closing tail, and enlarges a real document by repeating its run of items.
 * rssItem and atomEntry each write one item for an index, document joins head, items and tail
 * through a function pointer, and rssItemsForSize turns a byte count into an item count from the
 * length of one sample item. grownDocument copies the span from the first opening tag to the end
 * of the last closing tag until one more copy would pass the target size.
 */
#include "FeedDocuments.h"

namespace feedbench {

namespace {

// Decimal text of the index, which makes each item's title, link and id distinct and makes items
// with more digits slightly longer.
QByteArray number(int i) { return QByteArray::number(i); }

QByteArray rssItem(int i)
{
    // The time varies with the index: the hour is 10 + i % 10 (10 to 19) and the minute 10 + i %
    // 50 (10 to 59), so item 57 is dated 17:17:00.
    return "    <item>\n"
           "      <title>Meldung " + number(i) + ": Stadtrat beschlie&#223;t neuen Radweg &amp; mehr</title>\n"
           "      <link>https://news.example/artikel/" + number(i) + "</link>\n"
           "      <description><![CDATA[<p>Der Stadtrat hat am Abend mit gro&szlig;er Mehrheit beschlossen, den Radweg "
           "entlang der Uferstra&szlig;e bis zum Hafen zu verl&auml;ngern. Die Arbeiten beginnen im Fr&uuml;hjahr.</p>]]></description>\n"
           "      <guid isPermaLink=\"false\">news-" + number(i) + "</guid>\n"
           "      <category>Lokales</category>\n"
           "      <pubDate>Tue, 15 Dec 2026 " + QByteArray::number(10 + i % 10) + ":" + QByteArray::number(10 + i % 50) + ":00 +0100</pubDate>\n"
           "    </item>\n";
}

QByteArray atomEntry(int i)
{
    // The title is declared as HTML and carries a doubly escaped ampersand, so after XML
    // unescaping it still holds an HTML entity; the time fields follow the same rule as in
    // rssItem.
    return "  <entry>\n"
           "    <title type=\"html\">Meldung " + number(i) + ": Stadtrat beschlie&#223;t neuen Radweg &amp;amp; mehr</title>\n"
           "    <link rel=\"alternate\" href=\"https://news.example/artikel/" + number(i) + "\"/>\n"
           "    <id>urn:news:" + number(i) + "</id>\n"
           "    <updated>2026-12-15T" + QByteArray::number(10 + i % 10) + ":" + QByteArray::number(10 + i % 50) + ":00+01:00</updated>\n"
           "    <summary>Der Stadtrat hat am Abend mit gro&#223;er Mehrheit beschlossen, den Radweg entlang der "
           "Uferstra&#223;e bis zum Hafen zu verl&#228;ngern. Die Arbeiten beginnen im Fr&#252;hjahr.</summary>\n"
           "    <author><name>Redaktion</name></author>\n"
           "  </entry>\n";
}

// Item indexes run from 0 to items - 1; zero or a negative count gives only head followed by tail.
QByteArray document(const QByteArray &head, QByteArray (*item)(int), int items, const QByteArray &tail)
{
    QByteArray result = head;
    for (int i = 0; i < items; ++i)
        result += item(i);
    return result + tail;
}

} // namespace

QByteArray rssDocument(int items)
{
    // The channel carries a title, link, language and image before the items, and the tail closes
    // both channel and rss.
    return document("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<rss version=\"2.0\">\n  <channel>\n"
                    "    <title>Stadtanzeiger</title>\n    <link>https://news.example/</link>\n"
                    "    <language>de-de</language>\n"
                    "    <image><url>https://news.example/logo.png</url><title>Logo</title></image>\n",
                    rssItem, items, "  </channel>\n</rss>\n");
}

QByteArray atomDocument(int items)
{
    // The header gives the feed a title, a link and an icon before the entries, and the tail
    // closes the feed element.
    return document("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
                    "  <title>Stadtanzeiger</title>\n  <link href=\"https://news.example/\"/>\n"
                    "  <icon>https://news.example/icon.png</icon>\n",
                    atomEntry, items, "</feed>\n");
}

int rssItemsForSize(qsizetype bytes)
{
    // Item 1000 has a four-digit index, like most items of a document near 1 MB, so it serves as
    // the typical item length; the header is not subtracted. For a 700-byte item, 1 MB (1,048,576
    // bytes) gives 1,497 items.
    return int(bytes / rssItem(1000).size());
}

QByteArray grownDocument(const QByteArray &document, const char *open, const char *close, qsizetype bytes)
{
    const qsizetype first = document.indexOf(open);
    const qsizetype last = document.lastIndexOf(close);
    // If either tag is missing, or the last closing tag comes before the first opening one, the
    // document is returned unchanged.
    if (first < 0 || last < first)
        return document;
    const qsizetype end = last + qsizetype(qstrlen(close));
    const QByteArray items = document.mid(first, end - first);
    QByteArray grown = document.left(end);
    // Each copy goes after the last original item, and copying stops while grown plus one more run
    // is still below bytes, so the result can fall well short of bytes. With a 5 KB header, a 375
    // KB run and a 1 MB target, grown goes from 380 KB to 755 KB and stops, because another run
    // would reach 1130 KB.
    while (grown.size() + items.size() < bytes)
        grown += items;
    // The tail after the last closing tag is appended once, after every copy.
    return grown + document.mid(end);
}

} // namespace feedbench
