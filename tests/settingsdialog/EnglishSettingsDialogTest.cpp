// The settings dialog made while the program speaks English: its navigation follows the page
// names whatever its entries say, and the values it stores keep the names the settings file and
// the German interface know ("Blau", "Allgemein").

#include "SettingsDialogFixture.h"

#include "l10n/Translations.h"
#include "settingsdialog/FeedPages.h"
#include "shell/ResourceLibrary.h"
#include "styles/Styles.h"

#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QToolButton>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>

#include <optional>

namespace {

class EnglishSettingsDialog : public SettingsDialogTest {
protected:
    void TearDown() override
    {
        SettingsDialogTest::TearDown();
        english.reset();
        QDir(StylesPath()).removeRecursively();
        StyleList.clear();
    }

    QStringList ComboTexts(const char *name) const
    {
        QStringList texts;
        const auto *box = control<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Made before the fixture's dialog, so that the dialog is made in English.
    std::optional<TProgramTranslations> english{std::in_place, TUiLanguage::English};
};

TEST_F(EnglishSettingsDialog, NavigationShowsThePagesByTheirNamesAndTheLockDownRemovesTheirEntries)
{
    ASSERT_EQ(ProgramLanguage(), TUiLanguage::English);
    const TResourceLibrary resources(QStringLiteral(STRANDLINE_DATA_RCC));
    ASSERT_TRUE(resources.Loaded());
    Show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(EntryTexts(), (QStringList{"General", "Feeds", "Connection", "Design", "Help", "About"}));
    QTreeWidget *tree = control<QTreeWidget>("TreeView1");
    const char *pages[] = {"tsGeneral", nullptr, "tsConnection", "tsDesign", "tsHelp", "tsAbout"};
    for (int i = 0; i < 6; ++i) {
        tree->setCurrentItem(tree->topLevelItem(i));
        if (pages[i])
            EXPECT_EQ(CurrentPage()->objectName(), QLatin1String(pages[i])) << i;
        else
            EXPECT_EQ(CurrentPage(), dialog->FeedPages());
    }
    // The help page in English.
    EXPECT_TRUE(control<QTextBrowser>("HelpBrowser")->source().toString().startsWith(QLatin1String("qrc:/en/")))
        << control<QTextBrowser>("HelpBrowser")->source().toString().toStdString();
    dialog->hide();

    Settings.Active = true;
    Settings.ShowFeedConfig = false;
    Settings.ShowConnectionConfig = false;
    Settings.ShowDesignConfig = true;
    ModalAnswers answers;
    QString shownPage;
    answers.answer([&](QWidget *modal) {
        shownPage = control<QStackedWidget>("PageControl")->currentWidget()->objectName();
        modal->close();
    });
    dialog->OpenAt(QStringLiteral("tsDesign"));
    EXPECT_EQ(EntryTexts(), (QStringList{"General", "Design", "Help", "About"}));
    EXPECT_EQ(shownPage, QStringLiteral("tsDesign"));
}

TEST_F(EnglishSettingsDialog, StoredNamesStayGermanAndReadBackInTheGermanDialog)
{
    // A design that comes with the program, in the user's folder; a feed in the default category.
    ASSERT_TRUE(QDir().mkpath(StylesPath()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STRANDLINE_SOURCE_DIR "/resources/styles/Blau.style"),
                            StylesPath() + QStringLiteral("Blau.style")));
    FeedPool = {TFeedClass{QStringLiteral("Hafen"), QStringLiteral("http://hafen.example/rss"), DefaultCategory(), fbTop},
                TFeedClass{QStringLiteral("Derby"), QStringLiteral("http://sport.example/rss"), QStringLiteral("Sport"), fbTop}};
    CategoryList = {AllCategoriesText(), DefaultCategory(), QStringLiteral("Sport")};
    dialog->FeedPages()->SubscriptionsLoaded();
    Show();

    // Shown in English ...
    EXPECT_EQ(ComboTexts("cbFeedPoolFilter"), (QStringList{"Show all", "General", "Sport"}));
    EXPECT_EQ(ComboTexts("cbStyles"), (QStringList{"Custom...", "Blue"}));
    // ... the category "General" lists the feeds stored under "Allgemein".
    control<QComboBox>("cbFeedPoolFilter")->setCurrentIndex(1);
    const auto *pool = control<QTreeWidget>("lvFeedPool");
    ASSERT_EQ(pool->topLevelItemCount(), 1);
    EXPECT_EQ(pool->topLevelItem(0)->text(0), QStringLiteral("Hafen"));

    // Chosen and accepted in English: stored as the files know them.
    control<QComboBox>("cbStyles")->setCurrentIndex(1);
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(Settings.Style, QStringLiteral("Blau"));
    EXPECT_EQ(QSettings(SettingsFilePath(), QSettings::IniFormat).value(QStringLiteral("Style")).toString(),
              QStringLiteral("Blau"));

    // The German dialog of the next run shows the same choice.
    dialog.reset();
    english.reset();
    ASSERT_EQ(ProgramLanguage(), TUiLanguage::German);
    dialog = std::make_unique<TfrmSettings>();
    dialog->FeedPages()->SubscriptionsLoaded();
    Show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(control<QComboBox>("cbStyles")->currentText(), QStringLiteral("Blau"));
    EXPECT_EQ(ComboTexts("cbFeedPoolFilter"), (QStringList{"Alle anzeigen", "Allgemein", "Sport"}));
}

// A design of the user's named as a shipped one is shown in English ("Blue" beside "Blau"): the
// two stay apart in the list, and a name the list shows already is refused.
TEST_F(EnglishSettingsDialog, ADesignNamedAsAShippedOneIsShownInEnglishStaysApart)
{
    ASSERT_TRUE(QDir().mkpath(StylesPath()));
    const QString shipped = QStringLiteral(STRANDLINE_SOURCE_DIR "/resources/styles/Blau.style");
    ASSERT_TRUE(QFile::copy(shipped, StylesPath() + QStringLiteral("Blau.style")));
    Show();
    EXPECT_EQ(ComboTexts("cbStyles"), (QStringList{"Custom...", "Blue"}));

    const auto saveAs = [this](const QString &name) {
        ModalAnswers answers;
        answers.answer([name](QWidget *modal) {
            auto *prompt = qobject_cast<QInputDialog *>(modal);
            ASSERT_NE(prompt, nullptr);
            prompt->setTextValue(name);
            prompt->accept();
        });
        answers.answer([](QWidget *modal) { modal->close(); });  // an error box, if one comes
        control<QToolButton>("btnSaveStyle")->click();
        return answers.texts();
    };
    EXPECT_EQ(saveAs(QStringLiteral("Blue")).value(1), QStringLiteral("A design with this name already exists!"));
    EXPECT_FALSE(QFile::exists(StylesPath() + QStringLiteral("Blue.style")));

    // Saved as "Blue" from the German interface, it stands beside the shipped one, which keeps
    // its own name.
    ASSERT_TRUE(QFile::copy(shipped, StylesPath() + QStringLiteral("Blue.style")));
    dialog->hide();
    Show();
    QStringList entries = ComboTexts("cbStyles");
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"Blau", "Blue", "Custom..."}));
    const auto *styles = control<QComboBox>("cbStyles");
    EXPECT_EQ(styles->itemData(styles->findText(QStringLiteral("Blue"))).toString(), QStringLiteral("Blue"));
}

// The same for categories: "General" made in the German interface beside "Allgemein".
TEST_F(EnglishSettingsDialog, ACategoryNamedAsTheDefaultOneInEnglishStaysApart)
{
    FeedPool = {TFeedClass{QStringLiteral("Hafen"), QStringLiteral("http://hafen.example/rss"), DefaultCategory(), fbTop},
                TFeedClass{QStringLiteral("Welt"), QStringLiteral("http://welt.example/rss"), QStringLiteral("General"), fbTop}};
    CategoryList = {AllCategoriesText(), DefaultCategory(), QStringLiteral("General")};
    dialog->FeedPages()->SubscriptionsLoaded();
    Show();
    EXPECT_EQ(ComboTexts("cbFeedPoolFilter"), (QStringList{"Show all", "Allgemein", "General"}));
    const auto *pool = control<QTreeWidget>("lvFeedPool");
    for (const auto &[index, feed] : {std::pair{1, "Hafen"}, std::pair{2, "Welt"}}) {
        control<QComboBox>("cbFeedPoolFilter")->setCurrentIndex(index);
        ASSERT_EQ(pool->topLevelItemCount(), 1);
        EXPECT_EQ(pool->topLevelItem(0)->text(0), QLatin1String(feed));
    }
}

} // namespace
