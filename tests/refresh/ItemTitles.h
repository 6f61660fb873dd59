#pragma once
// The titles of items, in order: what a band's text lines must be.

#include "feeds/FeedRecords.h"

#include <QStringList>

inline QStringList titlesOf(const TFeedItems &items)
{
    QStringList titles;
    for (const TFeedItem &item : items)
        titles << item.Title;
    return titles;
}
