#pragma once
// A scripted HTTP server, a cache folder and a client with a short time-out, shared by the
// HTTP tests of the download layer.

#include "download/FeedDownload.h"
#include "download/HttpClient.h"
#include "http/Await.h"
#include "http/HttpTestServer.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace testsupport {

inline QString rssWithTitles(const QStringList &titles)
{
    QString items;
    for (const QString &title : titles)
        items += QStringLiteral("<item><title>%1</title></item>").arg(title);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>C</title>%1"
                          "</channel></rss>").arg(items);
}

// The item titles of an RSS document, read straight off the tree.
inline QStringList titlesOf(const XmlDocument &document)
{
    QStringList titles;
    for (const pugi::xpath_node &node : document.document().select_nodes("/rss/channel/item/title"))
        titles << NodeText(node.node());
    return titles;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << "python3 feed_server.py did not start";
        ASSERT_TRUE(cacheFolder.isValid());
        settings.TransferTimeout = std::chrono::milliseconds(2500);
        client = std::make_unique<THttpClient>(settings);
    }

    QString cache() const { return cacheFolder.path() + QLatin1Char('/'); }

    void useSettings(const THttpSettings &changed)
    {
        settings = changed;
        client = std::make_unique<THttpClient>(settings);
    }

    THttpResponse head(const QString &url)
    {
        auto response = await<THttpResponse>([&](auto done) { client->GetLastModified(url, done); });
        return response.value_or(THttpResponse{});
    }

    THttpResponse get(const QString &url, const THttpConditions &conditions = {})
    {
        auto response = await<THttpResponse>([&](auto done) { client->Get(url, conditions, done); });
        return response.value_or(THttpResponse{});
    }

    TFetchResult fetch(const QString &link)
    {
        auto result = await<TFetchResult>([&](auto done) { FetchFeedDocument(link, *client, done); });
        return result ? std::move(*result) : TFetchResult{};
    }

    // One refresh's load of a subscription; the subscription and its revalidation state are
    // updated the way the refresh carries them over.
    TFeedLoadResult load(TFeed &subscription, TFeedRevalidation &revalidation)
    {
        auto result = await<TFeedLoadResult>([&](auto done) {
            LoadFeedDocument(subscription, revalidation, *client, cache(), done);
        });
        if (!result) {
            ADD_FAILURE() << "LoadFeedDocument did not finish";
            return {};
        }
        subscription.LastModified = result->LastModified;
        revalidation = result->Revalidation;
        return std::move(*result);
    }

    HttpTestServer server;
    QTemporaryDir cacheFolder;
    THttpSettings settings;
    std::unique_ptr<THttpClient> client;
};

} // namespace testsupport
