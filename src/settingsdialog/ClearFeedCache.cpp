/*
 * Asks the warning question through AskWarning and, when it returns true, hands CachePath() to
 * ClearFeedCacheFiles.
 */
#include "settingsdialog/ClearFeedCache.h"

#include "boxes/MessageBoxes.h"
#include "download/FeedCache.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>

void ClearFeedCache(QWidget *parent)
{
    if (AskWarning(parent, QCoreApplication::translate("Strandline", "Möchten Sie wirklich alle Dateien im Cache-Ordner löschen?")))
        ClearFeedCacheFiles(CachePath());
}
