/*
 * Keeps the feed subscriptions: a pool of every entry, the top and bottom bands derived from it,
 * and the category list. Reading rebuilds all of these from the Feeds subkey, which has one subkey
 * per entry named by its title. Writing first rebuilds the bands from the pool, then deletes and
 * rewrites that subtree. The global references alias members of the one global record. Captions
 * translate the two built-in categories unless a user category already uses the translation.
 */
#include "settings/Subscriptions.h"

#include "platform/RegistryKey.h"
#include "settings/RegistryValues.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QString FeedsKey = QStringLiteral("Feeds");

// Entries with any other band number stay in the pool but join no band.
void appendToBand(TSubscriptions &subscriptions, const TFeedClass &entry)
{
    // The bands hold TFeed objects made by ToFeed from pool entries, so they go stale after the
    // pool changes until RebuildBands runs.
    if (entry.Ticker == fbTop)
        subscriptions.TopFeeds.append(ToFeed(entry));
    else if (entry.Ticker == fbBottom)
        subscriptions.BottomFeeds.append(ToFeed(entry));
}

} // namespace

TSubscriptions Subscriptions;
// Assigning a whole record to Subscriptions, as ReadSubscriptions does, keeps these references
// valid, because the object they bind to stays the same.
TFeedPool &FeedPool = Subscriptions.FeedPool;
TFeeds &TopFeeds = Subscriptions.TopFeeds;
TFeeds &BottomFeeds = Subscriptions.BottomFeeds;
QStringList &CategoryList = Subscriptions.CategoryList;

QString AllCategoriesText()
{
    return QStringLiteral("Alle anzeigen");
}

QString DefaultCategory()
{
    return QStringLiteral("Allgemein");
}

QString CategoryCaption(const QString &category)
{
    QString translated;
    // Suppose the translation is "General" and CategoryList holds "general". Then "Allgemein"
    // keeps its own caption rather than showing two identical ones.
    if (category == AllCategoriesText())
        translated = QCoreApplication::translate("TFeedPages", "Alle anzeigen");
    else if (category == DefaultCategory())
        translated = QCoreApplication::translate("TFeedPages", "Allgemein");
    else
        return category;
    // A category of the user's named as the translation ("General", made in the German
    // interface) would stand beside this one under the same caption.
    const bool taken = translated != category && std::any_of(CategoryList.begin(), CategoryList.end(), [&](const QString &other) {
        return other.compare(translated, Qt::CaseInsensitive) == 0;
    });
    return taken ? category : translated;
}

// An exact, case-sensitive match on the title; the first match wins, and -1 means none.
int FindPoolEntry(const TFeedPool &pool, const QString &title)
{
    for (qsizetype i = 0; i < pool.size(); ++i) {
        if (pool.at(i).Title == title)
            return int(i);
    }
    return -1;
}

TFeed ToFeed(const TFeedClass &entry)
{
    TFeed feed;
    feed.Title = entry.Title;
    feed.Link = entry.Link;
    feed.Category = entry.Category;
    feed.Ticker = entry.Ticker;
    feed.LimitType = entry.LimitType;
    feed.Limit = entry.Limit;
    return feed;
}

void AddCategory(QStringList &list, const QString &category)
{
    // The compare ignores case, so "news" after "News" is dropped and the first spelling stays.
    if (!list.contains(category, Qt::CaseInsensitive))
        list.append(category);
}

void ReadSubscriptions(const RegistryKey *mainKey, TSubscriptions &subscriptions)
{
    // Starts from an empty record with the two built-in categories. A missing file or Feeds key
    // therefore yields no feeds but still those categories.
    subscriptions = TSubscriptions();
    subscriptions.CategoryList = {AllCategoriesText(), DefaultCategory()};
    const std::optional<RegistryKey> feeds = mainKey ? mainKey->OpenSubKey(FeedsKey) : std::nullopt;
    if (!feeds)
        return;
    for (const QString &title : feeds->SubKeyNames()) {
        const RegistryValueReader values(feeds->OpenSubKey(title, RegistryKey::NameMatch::Exact));
        TFeedClass entry;
        entry.Title = title;
        // A missing value falls back: the category to the default one, the link to empty, the
        // limit type to ltAll, the limit to 0 and the band to fbNone.
        entry.Category = values.Text(QStringLiteral("Category"), DefaultCategory());
        entry.Link = values.Text(QStringLiteral("URL"), QString());
        entry.LimitType = values.Integer(QStringLiteral("LimitType"), ltAll);
        entry.Limit = values.Integer(QStringLiteral("Limit"), 0);
        entry.Ticker = values.Integer(QStringLiteral("Ticker"), fbNone);
        subscriptions.FeedPool.append(entry);
        appendToBand(subscriptions, entry);
        AddCategory(subscriptions.CategoryList, entry.Category);
    }
}

void RebuildBands(TSubscriptions &subscriptions)
{
    subscriptions.TopFeeds.clear();
    subscriptions.BottomFeeds.clear();
    // std::as_const keeps the range loop from detaching the implicitly shared list.
    for (const TFeedClass &entry : std::as_const(subscriptions.FeedPool))
        appendToBand(subscriptions, entry);
}

void WriteSubscriptions(const RegistryKey &mainKey, TSubscriptions &subscriptions)
{
    RebuildBands(subscriptions);
    // The bands are rebuilt even when the key cannot be written, so the lists in memory always
    // match the pool.
    if (!mainKey.IsWritable())
        return;
    // Removing the whole subtree also removes the subscriptions that left the pool.
    mainKey.DeleteSubKeyTree(FeedsKey);
    // Reopening after the delete gives an empty Feeds key, which receives the whole pool.
    const std::optional<RegistryKey> feeds = mainKey.OpenSubKey(FeedsKey);
    for (const TFeedClass &entry : std::as_const(subscriptions.FeedPool)) {
        const RegistryValueWriter values(*feeds->OpenSubKey(entry.Title, RegistryKey::NameMatch::Exact));
        values.Text(QStringLiteral("URL"), entry.Link);
        values.Text(QStringLiteral("Category"), entry.Category);
        values.Integer(QStringLiteral("Ticker"), entry.Ticker);
        values.Integer(QStringLiteral("LimitType"), entry.LimitType);
        values.Integer(QStringLiteral("Limit"), entry.Limit);
    }
}

int FindPoolEntry(const QString &title)
{
    // Searches the global pool, which ReadSubscriptions fills.
    return FindPoolEntry(FeedPool, title);
}
