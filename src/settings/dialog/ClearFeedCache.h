#pragma once
// Emptying the feed cache: every "*.cache" file of the cache folder, after the user agreed.

#include <QString>

class QWidget;

// Deletes every file matching "*.cache" in `folder`; files that cannot be deleted stay,
// silently. Returns how many were deleted.
int DeleteCacheFiles(const QString &folder);

// Asks "Möchten Sie wirklich alle Dateien im Cache-Ordner löschen?" and on "Ja" deletes the
// cache files of CachePath().
void ClearFeedCache(QWidget *parent);
