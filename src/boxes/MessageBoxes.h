#pragma once
// The program's standard message boxes, with their German titles and buttons: errors
// ("Fehler", a single "Abbrechen"), questions ("Bestätigen", "&Ja" and "&Nein"), warnings
// ("Warnung", "&Ja" and "&Nein") and information ("Informationen", "OK"). Each is modal and
// returns when the user has answered; its owner may be gone by then, which the boxes survive.

#include <QString>

class QWidget;

void ShowErrorBox(QWidget *owner, const QString &text);
void ShowInformationBox(QWidget *owner, const QString &text);
// True when the user answered "Ja"; "Nein", Escape and closing the box are "Nein".
bool AskQuestion(QWidget *owner, const QString &text);
bool AskWarning(QWidget *owner, const QString &text);
