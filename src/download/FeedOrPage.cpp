/*
 * Fetches an address that may name a feed or a web page. File links go through FetchFeedDocument
 * and are never pages. HTTP answers are read with GetUntil under THtmlHeadWatch, and a successful
 * answer of unknown feed kind that looks like HTML becomes a page whose feed links are collected.
 */
#include "download/FeedOrPage.h"

#include "feeds/FeedParser.h"

void FetchFeedOrPage(const QString &link, THttpClient &client, std::function<void(TFeedOrPage)> done)
{
    if (IsFileLink(link)) {
        FetchFeedDocument(link, client, [done = std::move(done)](TFetchResult fetched) {
            TFeedOrPage result;
            result.Fetched = std::move(fetched);
            done(std::move(result));
        });
        return;
    }
    // A page's body beyond its head is never needed; a feed is read whole.
    client.GetUntil(link, THtmlHeadWatch(), [link, done = std::move(done)](const THttpResponse &response) {
        TFeedOrPage result;
        result.Fetched.Response = response;
        // Only the copy is cleared; the lambda's response still holds the body parsed below.
        result.Fetched.Response.Body.clear();
        if (response.Ok) {
            XmlDocument document = XmlDocument::fromBytes(response.Body);
            if (GetFeedKind(&document) == TFeedKind::fkUnknown && IsHtmlPage(response.Body, response.ContentType)) {
                result.IsPage = true;
                // Relative feed links resolve against the address after redirects, or the given
                // link when none is reported.
                const QString pageUrl = response.Url.isEmpty() ? link : response.Url;
                result.FoundFeeds = FindFeedLinks(response.Body, pageUrl, response.ContentType);
            }
            result.Fetched.Document = std::move(document);
        }
        done(std::move(result));
    });
}
