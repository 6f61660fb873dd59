#include "l10n/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Installs a translator loaded by `load`, owned by `app`; nothing when it does not load.
template <typename Load>
void installLoaded(QCoreApplication &app, Load load)
{
    auto *translator = new QTranslator(&app);
    if (load(*translator))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

QString ProgramTranslationFile(TUiLanguage language)
{
    return QStringLiteral(":/i18n/strandline_%1.qm").arg(LanguageCode(language));
}

TUiLanguage InstallTranslations(QCoreApplication &app)
{
    const TUiLanguage language = UiLanguageFor(QLocale::system().uiLanguages());
    InstallTranslations(app, language);
    return language;
}

void InstallTranslations(QCoreApplication &app, TUiLanguage language)
{
    SetProgramLanguage(language);
    if (language == TUiLanguage::German) {
        installLoaded(app, [](QTranslator &translator) {
            return translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        });
        return;
    }
    installLoaded(app, [language](QTranslator &translator) {
        return translator.load(ProgramTranslationFile(language));
    });
}
