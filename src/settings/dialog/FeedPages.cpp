/*
 * Constructs the feed tab widget without tabs; its other methods have empty bodies.
 */
#include "settings/dialog/FeedPages.h"

TFeedPages::TFeedPages(QWidget *parent)
    : QTabWidget(parent)
{
}

TFeedPages::~TFeedPages() = default;

void TFeedPages::PrepareForShow() {}
void TFeedPages::ShowFeedsTab() {}
void TFeedPages::ShowFeedPool(const QString &) {}
void TFeedPages::ShowSelectedFeeds() {}
void TFeedPages::SubscriptionsLoaded() {}
