/*
 * Gives the feed dialog tests a private scratch folder for each process, points the program's
 * config and data locations into it before any Qt application exists, and provides helpers that
 * reset the global program state and build pool entries.
 */
#include "FeedDialogsTestSupport.h"

#include "platform/AppPaths.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace feeddialogs {

namespace {

QTemporaryDir &Scratch()
{
    // A function-local static, created on first use; QTemporaryDir deletes it with its contents
    // when the process ends.
    static QTemporaryDir folder;
    return folder;
}

// Before the application object: every path of the program below this process's own folder.
const bool isolated = [] {
    // Namespace-scope initialisation runs before main builds the application, so every path
    // derived from these variables points into the scratch folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Scratch().filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Scratch().filePath(QStringLiteral("data"))));
    return true;
}();

} // namespace

void ResetProgramState()
{
    Settings = MakeDefaultSettings(0, QRect(0, 0, 1920, 1080));
    Subscriptions = TSubscriptions();
    CategoryList = QStringList{AllCategoriesText(), DefaultCategory()};
    FeedsChanged = false;
    QDir(CachePath()).removeRecursively();
    QDir().mkpath(CachePath());
}

TFeedClass Entry(const QString &title, const QString &category, int ticker, const QString &link)
{
    TFeedClass entry;
    entry.Title = title;
    entry.Category = category;
    entry.Ticker = ticker;
    // An empty link gets one built from the title, so distinct titles give distinct links.
    entry.Link = link.isEmpty() ? QStringLiteral("http://feeds.example/") + title : link;
    return entry;
}

QStringList PoolTitles()
{
    QStringList titles;
    for (const TFeedClass &entry : std::as_const(FeedPool))
        titles.append(entry.Title);
    return titles;
}

QString ScratchFile(const QString &name)
{
    return Scratch().filePath(name);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace feeddialogs
