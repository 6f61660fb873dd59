#pragma once
// Fetching a feed's document to read its channel information, for the dialogs that use it: the
// new feed dialog takes the name from it, the settings dialog's feed pages show it with the
// channel's image. The fetch runs on the event loop through a client set up from the user's
// settings (proxy), so the dialog stays responsive. A failed request is shown in an error box
// while Settings.Warnings is on. Only the last fetch started reports back, and nothing reports
// back once this object is gone.

#include "feeds/FeedDiscovery.h"
#include "feeds/FeedHints.h"
#include "feeds/FeedRecords.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class THttpClient;

struct TChannelInfo {
    bool HasDocument = false;
    TFeed Channel;                          // the channel fields; empty without a feed document
    TFeedKind Kind = TFeedKind::fkUnknown;  // the document's kind; fkUnknown without a document
    TFeedHints Hints;                       // the channel's schedule hints
    bool IsPage = false;                    // the address answered with a web page
    QList<TFoundFeed> FoundFeeds;           // the feeds that page names
};

class TChannelInfoFetch : public QObject {
    Q_OBJECT
public:
    // `owner` owns this object and the boxes it shows.
    explicit TChannelInfoFetch(QWidget *owner);
    ~TChannelInfoFetch() override;

    // Fetches the document of `link` ("file:///" addresses from disk) with a new client and hands
    // its channel information to `done`; a web page instead of a feed is read as far as its head
    // for the feeds it names. A fetch still running is dropped.
    // With Errors::Quiet a failed request is not shown; `done` gets an empty answer either way.
    enum class Errors { Shown, Quiet };
    void Fetch(const QString &link, std::function<void(const TChannelInfo &)> done, Errors errors = Errors::Shown);
    // Downloads `url` into memory with the client of the last fetch and hands the bytes to `done`.
    // A failed download is shown in an error box whatever Warnings says; `done` is not called then.
    void FetchImage(const QString &url, std::function<void(const QByteArray &)> done);

private:
    THttpClient *NewClient();
    bool IsCurrent(const QPointer<THttpClient> &client) const;

    QWidget *m_owner;
    QPointer<THttpClient> m_client;
};

// The text of the kind as the dialogs show it: "RSS-Feed", "Podcast", "Atom-Feed", "RDF-Feed",
// "Unbekannt".
QString FeedKindText(TFeedKind kind);
