// The language the program speaks: German for a desktop whose first language is German, English
// for every other; the translators that make it speak it.

#include "l10n/Translations.h"
#include "l10n/UiLanguage.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(UiLanguage, FirstPreferredLanguageDecides)
{
    struct Case {
        QStringList uiLanguages;
        TUiLanguage expected;
    };
    const Case cases[] = {
        {{"de-DE", "de"}, TUiLanguage::German},
        {{"de"}, TUiLanguage::German},
        {{"de-AT", "de"}, TUiLanguage::German},
        {{"de-CH", "en-US"}, TUiLanguage::German},
        {{"de_DE.UTF-8"}, TUiLanguage::German},          // as LANG spells it
        {{"DE-de"}, TUiLanguage::German},
        {{"de-Latn-DE"}, TUiLanguage::German},
        {{"de@euro"}, TUiLanguage::German},
        {{"en-US", "de-DE", "de"}, TUiLanguage::English},  // LANGUAGE=en_US:de
        {{"en-GB"}, TUiLanguage::English},
        {{"fr-FR", "fr"}, TUiLanguage::English},
        {{"nl-BE"}, TUiLanguage::English},
        {{"C"}, TUiLanguage::English},
        {{"dsb-DE"}, TUiLanguage::English},  // Lower Sorbian in Germany is not German
        {{"deu"}, TUiLanguage::English},
        {{}, TUiLanguage::English},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UiLanguageFor(c.uiLanguages), c.expected) << c.uiLanguages.join(u',').toStdString();
}

TEST(UiLanguage, EnglishTranslatorSpeaksEnglishUntilItGoes)
{
    const auto exit = [] { return QCoreApplication::translate("TfrmMain", "Beenden"); };
    ASSERT_EQ(ProgramLanguage(), TUiLanguage::German);
    ASSERT_EQ(exit(), QStringLiteral("Beenden"));
    {
        const TProgramTranslations english(TUiLanguage::English);
        EXPECT_EQ(english.Installed(), 1);
        EXPECT_EQ(ProgramLanguage(), TUiLanguage::English);
        EXPECT_EQ(exit(), QStringLiteral("Exit"));
        EXPECT_EQ(QCoreApplication::translate("Strandline", "Es sind zurzeit keine Feeds ausgewählt!"),
                  QStringLiteral("No feeds are selected at the moment!"));
        // A text the same in both languages stays as it is.
        EXPECT_EQ(QCoreApplication::translate("TfrmSettings", "Feeds"), QStringLiteral("Feeds"));
    }
    EXPECT_EQ(ProgramLanguage(), TUiLanguage::German);
    EXPECT_EQ(exit(), QStringLiteral("Beenden"));

    // German keeps the program's texts as they are written.
    const TProgramTranslations german(TUiLanguage::German);
    EXPECT_EQ(ProgramLanguage(), TUiLanguage::German);
    EXPECT_EQ(exit(), QStringLiteral("Beenden"));
}

// Qt's own dialogs and buttons speak the program's language: German from Qt's German
// translation (qt6-translations-l10n), English as Qt writes them.
TEST(UiLanguage, QtsOwnTextsFollowTheLanguage)
{
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    {
        const TProgramTranslations german(TUiLanguage::German);
        EXPECT_EQ(german.Installed(), 1);
        EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    }
    const TProgramTranslations english(TUiLanguage::English);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

TEST(UiLanguage, LocalisedResourceIsTheEnglishCopyWhenThereIsOne)
{
    // Without the resource library nothing English is there: the German path stays.
    EXPECT_EQ(LocalisedResource(QStringLiteral(":/HTML/Help"), TUiLanguage::English), QStringLiteral(":/HTML/Help"));
    EXPECT_EQ(LocalisedResource(QStringLiteral(":/HTML/Help"), TUiLanguage::German), QStringLiteral(":/HTML/Help"));
    // The translation itself is such a resource, under its own name.
    const QString english = ProgramTranslationFile(TUiLanguage::English);
    EXPECT_TRUE(QFile::exists(english)) << english.toStdString();
    EXPECT_EQ(LocalisedResource(QStringLiteral("/tmp/file"), TUiLanguage::English), QStringLiteral("/tmp/file"));
}

} // namespace
