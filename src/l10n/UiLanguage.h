#pragma once
// The language the program speaks to its user. German is the language its texts are written in;
// a desktop whose first language is German gets them as they are, every other desktop the
// English translation.

#include <QString>
#include <QStringList>

enum class TUiLanguage { German, English };

// The language for a desktop whose preferred languages are `uiLanguages`, first the most
// preferred, as QLocale::uiLanguages() gives them ("de-DE", "de", "en_US", "C", ...).
TUiLanguage UiLanguageFor(const QStringList &uiLanguages);

// The language chosen at start (German until one was chosen).
TUiLanguage ProgramLanguage();
void SetProgramLanguage(TUiLanguage language);

// The two-letter code of `language`: "de" or "en".
QString LanguageCode(TUiLanguage language);

// A resource of the resource library in the program's language: `path` (":/HTML/Help") itself
// in German, its English copy beside it (":/en/HTML/Help") in English when there is one.
QString LocalisedResource(const QString &path);
QString LocalisedResource(const QString &path, TUiLanguage language);
