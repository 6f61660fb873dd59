/*
 * Decides between German and English from the desktop's preferred languages and keeps the choice
 * in a file-wide variable that ProgramLanguage reads. When English is chosen, it maps resource
 * paths to their English copies.
 */
#include "l10n/UiLanguage.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// German until SetProgramLanguage runs, which TProgramTranslations does on construction and
// destruction.
TUiLanguage programLanguage = TUiLanguage::German;

} // namespace

TUiLanguage UiLanguageFor(const QStringList &uiLanguages)
{
    // A desktop that states no preference at all counts as non-German.
    if (uiLanguages.isEmpty())
        return TUiLanguage::English;
    // "de", "de-DE", "de_AT.UTF-8", ...: the language is what stands before the first
    // separator.
    const QString first = uiLanguages.constFirst().trimmed();
    // Only the first entry decides: "de_AT.UTF-8" becomes "de", which gives German, while
    // ["en-US", "de"] and "C" both give English.
    const QString language = first.section(QRegularExpression(QStringLiteral("[-_.@]")), 0, 0);
    return language.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0 ? TUiLanguage::German
                                                                           : TUiLanguage::English;
}

TUiLanguage ProgramLanguage()
{
    return programLanguage;
}

void SetProgramLanguage(TUiLanguage language)
{
    programLanguage = language;
}

QString LanguageCode(TUiLanguage language)
{
    return language == TUiLanguage::German ? QStringLiteral("de") : QStringLiteral("en");
}

QString LocalisedResource(const QString &path)
{
    return LocalisedResource(path, ProgramLanguage());
}

QString LocalisedResource(const QString &path, TUiLanguage language)
{
    // Paths outside the resource system (no ":/") are returned as given.
    if (language == TUiLanguage::German || !path.startsWith(QLatin1String(":/")))
        return path;
    // For example, ":/HTML/Help" in English becomes ":/en/HTML/Help"; when that resource is
    // absent, the German path is returned.
    const QString translated = QStringLiteral(":/%1/%2").arg(LanguageCode(language), path.mid(2));
    return QFile::exists(translated) ? translated : path;
}
