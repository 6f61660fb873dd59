#pragma once
// Answering a shown Qt file dialog with a file name.

#include <QFileDialog>
#include <QString>

// Puts `path` into the shown `dialog` as a user typing it would. QFileDialog::selectFile leaves
// the name field alone while that field has the keyboard focus, which it gets a moment after the
// dialog shows; the focus is taken from it first, so the name is always set.
inline void EnterFileName(QFileDialog &dialog, const QString &path)
{
    if (QWidget *focus = dialog.focusWidget())
        focus->clearFocus();
    dialog.selectFile(path);
}
