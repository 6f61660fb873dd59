/*
 * Chooses the program's language from the desktop and installs the matching translators: Qt's own
 * German texts for German, and the program's translation resource for any other language. The
 * object keeps each installed translator alive until its destructor removes it and sets the
 * program language back to German.
 */
#include "l10n/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TUiLanguage DesktopUiLanguage()
{
    return UiLanguageFor(QLocale::system().uiLanguages());
}

QString ProgramTranslationFile(TUiLanguage language)
{
    return QStringLiteral(":/i18n/strandline_%1.qm").arg(LanguageCode(language));
}

TProgramTranslations::TProgramTranslations(TUiLanguage language)
    : m_language(language)
{
    SetProgramLanguage(language);
    auto translator = std::make_unique<QTranslator>();
    if (language == TUiLanguage::German) {
        // QTranslator's locale search tries qtbase_de_DE.qm, then qtbase_de.qm, in Qt's
        // translations folder.
        const bool loaded = translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                                             QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        Install(std::move(translator), loaded);
        return;
    }
    const bool loaded = translator->load(ProgramTranslationFile(language));
    Install(std::move(translator), loaded);
}

TProgramTranslations::~TProgramTranslations()
{
    for (const std::unique_ptr<QTranslator> &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    SetProgramLanguage(TUiLanguage::German);
}

void TProgramTranslations::Install(std::unique_ptr<QTranslator> translator, bool loaded)
{
    // A translator that failed to load or to install is deleted here with its unique_ptr, so
    // Installed() counts only live ones.
    if (loaded && QCoreApplication::installTranslator(translator.get()))
        m_translators.push_back(std::move(translator));
}
