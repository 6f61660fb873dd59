/*
 * Builds each standard box as a QMessageBox with its buttons added by hand, so their German texts
 * go through translation, then runs it modally and deletes it. The box is held through a QPointer,
 * so when it is destroyed during exec(), for instance together with its owner, run sees that and
 * reports no button instead of using a dead object.
 */
#include "boxes/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// Runs `box` and returns the button it ended with, or none when the box went while it ran
// (the program ending under it).
QAbstractButton *run(const QPointer<QMessageBox> &box)
{
    box->exec();
    // exec() runs a nested event loop in which the box may be deleted; the QPointer then reads
    // null.
    if (!box)
        return nullptr;
    QAbstractButton *clicked = box->clickedButton();
    return clicked;
}

bool askYesNo(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    const QPointer<QMessageBox> box = new QMessageBox(icon, title, text, QMessageBox::NoButton, owner);
    QPushButton *yes = box->addButton(QCoreApplication::translate("MessageBoxes", "&Ja"), QMessageBox::YesRole);
    QPushButton *no = box->addButton(QCoreApplication::translate("MessageBoxes", "&Nein"), QMessageBox::NoRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    // Only the "Ja" button counts as yes: "Nein", Escape (the escape button is "Nein") and a box
    // that vanished all give false.
    const bool answeredYes = run(box) == yes;
    // When the box is already gone, data() is null and deleting it does nothing.
    delete box.data();
    return answeredYes;
}

void showWithOneButton(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
                       const QString &button, QMessageBox::ButtonRole role)
{
    const QPointer<QMessageBox> box = new QMessageBox(icon, title, text, QMessageBox::NoButton, owner);
    QPushButton *only = box->addButton(button, role);
    box->setDefaultButton(only);
    // The single button is both default and escape button, so Enter and Escape both end the box on
    // it.
    box->setEscapeButton(only);
    run(box);
    delete box.data();
}

} // namespace

void ShowErrorBox(QWidget *owner, const QString &text)
{
    showWithOneButton(owner, QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Fehler"), text,
                      QCoreApplication::translate("MessageBoxes", "Abbrechen"), QMessageBox::RejectRole);
}

void ShowInformationBox(QWidget *owner, const QString &text)
{
    showWithOneButton(owner, QMessageBox::Information, QCoreApplication::translate("MessageBoxes", "Informationen"),
                      text, QCoreApplication::translate("MessageBoxes", "OK"), QMessageBox::AcceptRole);
}

bool AskQuestion(QWidget *owner, const QString &text)
{
    return askYesNo(owner, QMessageBox::Question, QCoreApplication::translate("MessageBoxes", "Bestätigen"), text);
}

bool AskWarning(QWidget *owner, const QString &text)
{
    return askYesNo(owner, QMessageBox::Warning, QCoreApplication::translate("MessageBoxes", "Warnung"), text);
}
