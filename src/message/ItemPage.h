#pragma once
// The HTML page of one news item: the template of the resource library with the item's fields
// put in place of its placeholders ("<%TITLE%>", "<%TEXT%>", ...). The page exists in memory
// only.

#include "feeds/FeedRecords.h"
#include "message/DateFormats.h"

#include <QString>

// What a page takes from the running program besides the item.
struct TItemPageContext {
    // The program's folder, ending with "/" (ProgramPath()).
    QString ProgramFolder;
    TDateFormats Formats;
};

// The running program's folder and the user's date formats.
TItemPageContext ProgramItemPageContext();

// The channel image, right-aligned with 10 pixels below it; nothing without an image address.
QString ImageBlock(const QString &imageUrl);

// The item's date in the general date-and-time form, followed by
// "&nbsp;&nbsp;|&nbsp;&nbsp;" and the author when there is one.
QString ItemDateText(const TFeedItem &item, const TDateFormats &formats);

// `templateText` with its eleven placeholders replaced, one after another in a fixed order,
// each wherever it occurs and in any letter case, by the item's fields as they are (no escaping,
// no trimming). An empty template gives an empty page.
QString BuildItemPage(const TFeedItem &item, const QString &templateText, const TItemPageContext &context);
