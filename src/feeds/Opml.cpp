/*
 * Converts between the feed list and OPML. Reading walks every outline element in document order,
 * keeps only its text and xmlUrl attributes, and gives the rest of each record fixed import
 * settings; writing builds a declaration, a head title and one outline per feed.
 */
#include "feeds/Opml.h"

#include "feeds/XmlDocument.h"
#include "feeds/XmlPath.h"

namespace {

// What the catalogue's head says the file is.
constexpr const char *CatalogueTitle = "Strandline 2.0 - News-Feeds";
// Imported feeds start hidden, with all items, and a limit ready for "first n items".
constexpr int ImportedLimit = 10;

} // namespace

void ReadOpml(const XmlDocument *document, TFeeds &feeds)
{
    // Checked before the list is cleared, so a null document leaves the caller's feeds as they
    // were.
    if (!document)
        return;
    feeds.clear();
    for (const pugi::xml_node &outline : xmlpath::selectAnywhere(document->document(), "outline")) {
        TFeed feed;
        feed.Title = QString::fromUtf8(outline.attribute("text").value());
        feed.Link = QString::fromUtf8(outline.attribute("xmlUrl").value());
        feed.Ticker = fbNone;
        feed.LimitType = ltAll;
        feed.Limit = ImportedLimit;
        feeds.append(feed);
    }
}

XmlDocument WriteOpml(const TFeeds &feeds)
{
    XmlDocument result;
    pugi::xml_document &document = result.document();
    document.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    pugi::xml_node opml = document.append_child("opml");
    opml.append_attribute("version") = "1.0";
    opml.append_child("head").append_child("title").text() = CatalogueTitle;
    pugi::xml_node body = opml.append_child("body");
    for (const TFeed &feed : feeds) {
        pugi::xml_node outline = body.append_child("outline");
        // The UTF-8 temporary lasts until the end of the statement, and pugixml copies the value
        // on assignment.
        outline.append_attribute("text") = feed.Title.toUtf8().constData();
        outline.append_attribute("xmlUrl") = feed.Link.toUtf8().constData();
    }
    return result;
}
