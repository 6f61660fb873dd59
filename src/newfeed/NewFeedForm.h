#pragma once
// TNewFeedForm: the small modal dialog "Neuen RSS Feed anlegen" in which the user subscribes to
// one more feed by its address and a name. On confirmation it appends the new subscription to
// FeedPool (not shown on a band yet) in the category the settings dialog's filter shows.
//
// An address that answers with a web page instead of a feed is taken for the feeds the page
// names: one replaces the address (FoundFeedLabel says so), several are offered in
// FoundFeedsList, whose choice fills the address; none is an error. "OK" looks at a web address
// first unless it was looked at already (by ExtractTitleButton or a proposed address).

#include "feeds/FeedDiscovery.h"

#include <QDialog>
#include <QList>

#include <memory>

class QFileDialog;
class TChannelInfoFetch;

namespace Ui {
class TNewFeedForm;
}

class TNewFeedForm : public QDialog {
    Q_OBJECT
public:
    // `categoryFilter`: the text of the settings dialog's category filter.
    explicit TNewFeedForm(QString categoryFilter, QWidget *parent = nullptr);
    ~TNewFeedForm() override;

    // The controls by their names (URLedit, CopyButton, OpenLocalFeed, FoundFeedLabel,
    // FoundFeedsList, TitleEdit, ExtractTitleButton, OKButton, CancelButton).
    const std::unique_ptr<Ui::TNewFeedForm> ui;
    // The file dialog of OpenLocalFeed: the platform's defaults, no filter, no title.
    QFileDialog *const OpenFeedDialog;

public slots:
    void CopyButtonClick();
    void OpenLocalFeedClick();
    void ExtractTitleButtonClick();
    void OKButtonClick();
    // Puts `link` into the address field and takes the name from it as ExtractTitleButton does
    // (finding the feeds of a web page): for an address handed to the program.
    void ProposeAddress(const QString &link);

private:
    // Fetches the document of `link` for its name, or the feeds of the page it is.
    // A page's feed that answers with a page again is not looked into further (`link` from a
    // page): a page naming itself, or two naming each other, would be fetched without end.
    enum class Source { Typed, FromPage };
    void TakeNameFrom(const QString &link, Source source = Source::Typed);
    void ShowFoundFeeds(const QList<TFoundFeed> &found);
    void FoundFeedChosen(int row);
    void HideFoundFeeds();
    void SetAddress(const QString &link);

    static bool IsWebAddress(const QString &link);
    // Confirms once `link` has been looked at: a web page offers its feeds instead.
    void LookAtThenConfirm(const QString &link);

    // The category the new subscription gets.
    QString NewFeedCategory() const;

    QString m_categoryFilter;
    TChannelInfoFetch *m_fetch;
    QList<TFoundFeed> m_found;  // what FoundFeedsList offers
    QString m_takenName;        // the name last taken from a feed document
    QString m_lookedAt;         // the address last fetched: known to be a feed, a page or unreadable
};

// The address of a local file as the download reads it: backslashes become forward slashes and
// "file:///" goes in front, so "/home/u/a.xml" gives "file:///home/u/a.xml".
QString LocalFeedLink(const QString &path);
