/*
 * Deletes the feed cache files, but only after the user answers a yes/no warning with yes.
 */
#include "settings/dialog/ClearFeedCache.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

int DeleteCacheFiles(const QString &folder)
{
    int deleted = 0;
    const QDir dir(folder);
    // Hidden files are listed as well and subfolders are not. A missing folder gives an empty
    // list, so nothing is deleted and the count is 0.
    for (const QString &name : dir.entryList({QStringLiteral("*.cache")}, QDir::Files | QDir::Hidden))
        deleted += QFile::remove(dir.filePath(name)) ? 1 : 0;
    return deleted;
}

void ClearFeedCache(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("Strandline", "Warnung"),
                    QCoreApplication::translate("Strandline", "Möchten Sie wirklich alle Dateien im Cache-Ordner löschen?"),
                    QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QCoreApplication::translate("Strandline", "&Ja"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QCoreApplication::translate("Strandline", "&Nein"), QMessageBox::NoRole);
    // Escape clicks "Nein", so clickedButton is not `yes` and nothing is deleted.
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        DeleteCacheFiles(CachePath());
}
