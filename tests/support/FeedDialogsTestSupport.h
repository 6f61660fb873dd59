#pragma once
// What the feed dialog tests share: a private settings, cache and data folder for each test
// process, a clean program state for each test, and answers for file dialogs.

#include "FileDialogName.h"
#include "settings/Subscriptions.h"

#include <QFileDialog>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace feeddialogs {

// Settings at their defaults (Warnings on, no lock-down), an empty pool with the two fixed
// categories, FeedsChanged clear, and an empty cache folder.
void ResetProgramState();

// A pool entry.
TFeedClass Entry(const QString &title, const QString &category, int ticker = 0, const QString &link = {});

// The titles of the pool, in pool order.
QStringList PoolTitles();

// The file of `path` in the private folder of this test process.
QString ScratchFile(const QString &name);
// Writes `bytes` to `path`.
void WriteFile(const QString &path, const QByteArray &bytes);

// An answer for a file dialog: picks `path` and confirms, as a user typing the name would.
inline auto PickFile(const QString &path)
{
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << "no file dialog came";
        EnterFileName(*dialog, path);
        // QFileDialog's own accept(): it checks the name as the dialog's button would.
        static_cast<QDialog *>(dialog)->accept();
    };
}

// File dialogs as Qt draws them, so that a test can answer them on any desktop.
inline void UseQtFileDialog(QFileDialog *dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog);
}

} // namespace feeddialogs
