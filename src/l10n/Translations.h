#pragma once
// The translators of the running program: its own texts and those of Qt's dialogs (fonts,
// colours, files, the buttons of message boxes) in the desktop's language.

#include "l10n/UiLanguage.h"

class QCoreApplication;

// Chooses the language from the desktop's preferred languages (QLocale::uiLanguages()) and
// installs its translators; returns the language chosen.
TUiLanguage InstallTranslations(QCoreApplication &app);
// Installs the translators of `language` and makes it the program's language. German needs
// none of the program's own; Qt's German texts are loaded when they are installed. English
// loads the program's English translation, embedded in the program; Qt's texts are English.
void InstallTranslations(QCoreApplication &app, TUiLanguage language);

// Where the program's English translation lies (a resource of this library).
QString ProgramTranslationFile(TUiLanguage language);
