#pragma once
// The translators of the running program: its own texts and those of Qt's dialogs (fonts,
// colours, files, the buttons of message boxes) in the desktop's language.

#include "l10n/UiLanguage.h"

#include <QTranslator>

#include <memory>
#include <vector>

// The language of the desktop the program runs on: from its preferred languages
// (QLocale::uiLanguages(), read from LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
TUiLanguage DesktopUiLanguage();

// Where the program's translation into `language` lies (a resource of this library).
QString ProgramTranslationFile(TUiLanguage language);

// Installs the translators of a language in the running application for as long as it lives,
// and makes that language the program's. German needs none of the program's own, and gets Qt's
// German texts when they are installed; English loads the program's English translation, and
// Qt's texts are English as they are. Made once, after the application and before any window.
class TProgramTranslations {
public:
    explicit TProgramTranslations(TUiLanguage language);
    // Removes the translators; the program's language is German again.
    ~TProgramTranslations();
    TProgramTranslations(const TProgramTranslations &) = delete;
    TProgramTranslations &operator=(const TProgramTranslations &) = delete;

    TUiLanguage Language() const { return m_language; }
    // How many translators loaded and were installed.
    int Installed() const { return int(m_translators.size()); }

private:
    void Install(std::unique_ptr<QTranslator> translator, bool loaded);

    TUiLanguage m_language;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
