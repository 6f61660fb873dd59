#pragma once
// Choosing an entry of a choice list as a user does: open its list, move to the entry and
// press Enter. The list reports the choice as the user's (QComboBox::activated).

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

inline void PickEntry(QComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); })) << "the list did not open";
    const QModelIndex entry = view->model()->index(row, box->modelColumn(), box->rootModelIndex());
    ASSERT_TRUE(entry.isValid());
    view->scrollTo(entry);
    view->setCurrentIndex(entry);
    QTest::keyClick(view, Qt::Key_Return);
}

inline void PickEntry(QComboBox *box, const QString &text)
{
    const int row = box->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    PickEntry(box, row);
}
