#pragma once
// The settings dialog's two feed pages, reached through its navigation entry "Feeds":
// "Verfügbare Feeds" (tsFeeds: the subscription pool filtered by category, its commands,
// categories, OPML import and export, a feed's channel information) and "Anzeige"
// (tsFeedConfig: the feeds shown on a band, with their band and item limit). Every command
// changes FeedPool at once; those that change what a band shows set FeedsChanged.

#include <QTabWidget>

class TFeedPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TFeedPages(QWidget *parent = nullptr);
    ~TFeedPages() override;

    // Every showing of the dialog: the feed commands are disabled until a row is selected; with
    // the lock-down active and AllowFeedChange off the two tool bars are hidden.
    void PrepareForShow();
    // Makes "Verfügbare Feeds" the current tab (the navigation entry "Feeds" was chosen).
    void ShowFeedsTab();

    // Refills the pool list with the entries of category `filter`, or all for "Alle anzeigen".
    void ShowFeedPool(const QString &filter);
    // Refills "Anzeige" with the entries shown on a band, grouped "Oben" and "Unten".
    void ShowSelectedFeeds();
    // After every load of the subscriptions: the category filter from CategoryList at
    // "Alle anzeigen", and the pool list refilled.
    void SubscriptionsLoaded();
};
