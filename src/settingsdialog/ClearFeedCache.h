#pragma once
// Emptying the feed cache: every "*.cache" file of the cache folder, after the user agreed.

#include <QString>

class QWidget;

// Asks "Möchten Sie wirklich alle Dateien im Cache-Ordner löschen?" and on "Ja" deletes the
// cache files of CachePath().
void ClearFeedCache(QWidget *parent);
