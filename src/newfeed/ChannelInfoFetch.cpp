/*
 * Fetches a feed or page for the new-feed dialog and reduces it to a TChannelInfo, and also
 * fetches images, through one THttpClient owned by the fetch object. Each Fetch makes a new client
 * and schedules the old one for deletion, so an answer counts only while its client is still the
 * current one. FetchImage reuses the current client. Callbacks hold QPointers to the fetch object
 * and to the client, and check both again after an error box, because its event loop may delete
 * the owner or start a new fetch. FeedKindText turns a feed kind into its display name.
 */
#include "newfeed/ChannelInfoFetch.h"

#include "boxes/MessageBoxes.h"
#include "download/FeedOrPage.h"
#include "download/HttpClient.h"
#include "feeds/FeedParser.h"
#include "settings/Settings.h"
#include "shell/ConnectionErrorReporter.h"
#include "shell/HttpSettingsFromSettings.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The box the refresh shows for a failed feed request: "Fehler" with OK for the client's
// errors, with "Abbrechen" for an unknown one.
void ShowConnectionErrorBox(QWidget *owner, const TConnectionError &error)
{
    // The error decides both the text and whether the box offers Abbrechen instead of OK.
    const TConnectionErrorMessage message = ConnectionErrorMessage(error);
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Fehler"), message.Text,
                        QMessageBox::NoButton, owner);
    QPushButton *button = message.CancelButton
        ? box->addButton(QCoreApplication::translate("MessageBoxes", "Abbrechen"), QMessageBox::RejectRole)
        : box->addButton(QCoreApplication::translate("MessageBoxes", "OK"), QMessageBox::AcceptRole);
    // The one button is both default and escape, so Enter and Escape close the box alike.
    box->setDefaultButton(button);
    box->setEscapeButton(button);
    box->exec();
    delete box.data();
}

} // namespace

// The object is parented to the owner, so it and its clients go with the dialog.
TChannelInfoFetch::TChannelInfoFetch(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
}

TChannelInfoFetch::~TChannelInfoFetch() = default;

THttpClient *TChannelInfoFetch::NewClient()
{
    // Deleted later: its callback may be the caller further down the stack.
    if (m_client)
        m_client->deleteLater();
    // The client takes the HTTP settings, Warnings among them, from Settings when it is created.
    m_client = new THttpClient(HttpSettingsFromSettings(Settings), this);
    return m_client;
}

bool TChannelInfoFetch::IsCurrent(const QPointer<THttpClient> &client) const
{
    // A deleted client is never current, and neither is an older client that still answers after
    // NewClient replaced it.
    return client && client == m_client;
}

void TChannelInfoFetch::Fetch(const QString &link, std::function<void(const TChannelInfo &)> done, Errors errors)
{
    const QPointer<TChannelInfoFetch> self(this);
    const QPointer<THttpClient> client(NewClient());
    FetchFeedOrPage(link, *client, [self, client, link, errors, done = std::move(done)](TFeedOrPage answer) {
        const TFetchResult &fetched = answer.Fetched;
        // An answer from a replaced client, or one that arrives after this object is gone, is
        // dropped without calling done.
        if (!self || !self->IsCurrent(client))
            return;
        // The box appears only when Warnings is on and the caller asked for Errors::Shown; the
        // info is still built and delivered afterwards.
        if (fetched.Response.Error && client->settings().Warnings && errors == Errors::Shown) {
            ShowConnectionErrorBox(self->m_owner, *fetched.Response.Error);
            // The box ran an event loop: the dialog may have gone or fetched anew meanwhile.
            if (!self || !self->IsCurrent(client))
                return;
        }
        TChannelInfo info;
        // Without a parsed document, HasDocument stays false and the channel, kind and hints keep
        // their defaults.
        if (fetched.Document) {
            info.HasDocument = true;
            info.Channel = ReadChannelInfo(&*fetched.Document, link);
            info.Kind = GetFeedKind(&*fetched.Document);
            info.Hints = ReadFeedHints(&*fetched.Document);
        }
        // IsPage and FoundFeeds are copied in every case, for example for a page whose feed links
        // were found.
        info.IsPage = answer.IsPage;
        info.FoundFeeds = answer.FoundFeeds;
        done(info);
    });
}

void TChannelInfoFetch::FetchImage(const QString &url, std::function<void(const QByteArray &)> done)
{
    const QPointer<TChannelInfoFetch> self(this);
    // Reusing the current client keeps a running feed fetch current; a new client is made only
    // when none exists.
    const QPointer<THttpClient> client(m_client ? m_client.data() : NewClient());
    client->Get(url, {}, [self, client, done = std::move(done)](const THttpResponse &response) {
        if (!self || !self->IsCurrent(client))
            return;
        // A failed image request shows an error box whatever Warnings says, and done is not
        // called; a missing error gives an empty text.
        if (!response.Ok) {
            ShowErrorBox(self->m_owner, response.Error ? response.Error->Message : QString());
            return;
        }
        done(response.Body);
    });
}

QString FeedKindText(TFeedKind kind)
{
    switch (kind) {
    case TFeedKind::fkRSS: return QCoreApplication::translate("TFeedPages", "RSS-Feed");
    case TFeedKind::fkPodcast: return QCoreApplication::translate("TFeedPages", "Podcast");
    case TFeedKind::fkAtom: return QCoreApplication::translate("TFeedPages", "Atom-Feed");
    case TFeedKind::fkRDF: return QCoreApplication::translate("TFeedPages", "RDF-Feed");
    // fkUnknown leaves the switch, so it shares "Unbekannt" with any value outside the listed
    // cases.
    case TFeedKind::fkUnknown: break;
    }
    return QCoreApplication::translate("TFeedPages", "Unbekannt");
}
