#pragma once
// Fetching what a user gave as a feed's address, which may be the address of a web page instead:
// a feed is fetched as the download always fetches it; a web page is read only as far as its
// head, within the client's limits and through its proxy, and the feeds it names are found.

#include "download/FeedDownload.h"
#include "feeds/FeedDiscovery.h"

#include <QList>
#include <QString>

#include <functional>

struct TFeedOrPage {
    TFetchResult Fetched;          // as FetchFeedDocument gives it
    bool IsPage = false;           // the answer was a web page, not a feed
    QList<TFoundFeed> FoundFeeds;  // the feeds the page names
};

// A "file:///" address is read as FetchFeedDocument reads it (never a page); an HTTP answer that
// is no feed but a web page (by its media type or how it begins) is a page.
void FetchFeedOrPage(const QString &link, THttpClient &client, std::function<void(TFeedOrPage)> done);
