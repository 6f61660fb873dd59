// "Cache-Ordner leeren...": the question first, then only the cache files go.

#include "platform/AppPaths.h"
#include "settingsdialog/ClearFeedCache.h"
#include "ModalAnswers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Creates an empty file at the path, or empties an existing one. Whether open succeeded is not
// checked.
void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

TEST(ClearFeedCache, DeletesTheCacheFilesOnlyAfterYes)
{
    QDir().mkpath(CachePath());
    // Both names end in .cache, one with a 32-digit hex stem and one short. notes.txt in the same
    // folder must survive either answer.
    const QStringList cacheFiles{CachePath() + "0123456789abcdef0123456789abcdef.cache", CachePath() + "b.cache"};
    const QString other = CachePath() + "notes.txt";
    for (const QString &answer : {QStringLiteral("&Nein"), QStringLiteral("&Ja")}) {
        // The files are created again each round, so the "&Ja" round starts from a full cache
        // after the "&Nein" round.
        for (const QString &path : cacheFiles)
            touch(path);
        touch(other);
        ModalAnswers answers;
        answers.clickButton(answer);
        // A null parent is passed. ModalAnswers answers the warning box with the button for this
        // round.
        ClearFeedCache(nullptr);
        ASSERT_EQ(answers.texts().size(), 1);
        const QString question = answers.texts().front();
        EXPECT_EQ(answers.titles().front(), QStringLiteral("Warnung"));
        EXPECT_EQ(question, QStringLiteral("Möchten Sie wirklich alle Dateien im Cache-Ordner löschen?"));
        const bool deleted = answer == QStringLiteral("&Ja");
        for (const QString &path : cacheFiles)
            EXPECT_EQ(QFile::exists(path), !deleted) << answer.toStdString();
        EXPECT_TRUE(QFile::exists(other));
    }
}

} // namespace
