// The feed pages driven as a user would: rows chosen in the lists, commands from the tool
// buttons and menus, boxes and file dialogs answered; read back from FeedPool, CategoryList,
// FeedsChanged, the cache folder and the files written.

#include "FeedDialogsTestSupport.h"
#include "ModalAnswers.h"

#include "download/FeedCache.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"
#include "newfeed/NewFeedForm.h"
#include "platform/AppPaths.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "settingsdialog/FeedPages.h"
#include "settingsdialog/FeedPoolImages.h"
#include "ui_FeedPages.h"
#include "ui_NewFeedForm.h"

#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace feeddialogs;

namespace {

// Two outlines are titled "A" with different links and one is "B", so an import must deal with a
// title repeated inside the file as well as one already in the pool.
constexpr char Opml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<opml version="1.0"><body>
  <outline text="A" xmlUrl="http://a.example/neu"/>
  <outline text="B" xmlUrl="http://b.example/rss"/>
  <outline text="A" xmlUrl="http://a.example/noch"/>
</body></opml>)";

// The exact text of the box shown when Settings.MaxFeeds is reached while Settings.Active is on.
const QString MaxFeedsText =
    QStringLiteral("Sie können keine weiteren Feeds hinzufügen! Bitte wenden Sie sich an Ihren Administrator.");

// Icons are compared as rendered 16x16 images, so two icons count as equal when their pixels are.
QImage ImageOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

class FeedPagesTest : public ::testing::Test {
protected:
    // Both OPML file dialogs are switched with UseQtFileDialog before any test triggers them; the
    // tests then answer them with PickFile.
    void SetUp() override
    {
        ResetProgramState();
        UseQtFileDialog(pages.OpenOpmlDialog);
        UseQtFileDialog(pages.SaveOPMLDialog);
        pages.resize(377, 473);
        pages.show();
    }

    // The pool as loaded from the store, and the dialog showing it.
    void Load(const TFeedPool &pool)
    {
        // Replaces FeedPool and adds each entry's category to CategoryList, then runs the same
        // load, prepare and show sequence the dialog uses.
        FeedPool = pool;
        for (const TFeedClass &entry : pool)
            AddCategory(CategoryList, entry.Category);
        pages.SubscriptionsLoaded();
        pages.PrepareForShow();
        pages.ShowFeedsTab();
    }

    void ChooseFilter(const QString &category)
    {
        // QComboBox::findText matches exactly and case-sensitively by default, so "News" and
        // "news" are different filters here.
        const int index = pages.ui->cbFeedPoolFilter->findText(category);
        ASSERT_GE(index, 0) << category.toStdString();
        pages.ui->cbFeedPoolFilter->setCurrentIndex(index);
    }

    QTreeWidgetItem *Row(QTreeWidget *list, const QString &title)
    {
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            // Only rows that carry a RowCopy can match, so band headers such as "[Oben]" on the
            // selected-feeds page are never returned.
            if ((*it)->text(0) == title && TFeedPages::RowCopy(*it))
                return *it;
        }
        return nullptr;
    }

    void Select(const QString &title, QTreeWidget *list = nullptr)
    {
        // Without a list argument, the available-feeds list is searched.
        list = list ? list : pages.ui->lvFeedPool;
        QTreeWidgetItem *row = Row(list, title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        list->setCurrentItem(row);
    }

    QStringList Listed(QTreeWidget *list = nullptr)
    {
        QStringList titles;
        for (QTreeWidgetItemIterator it(list ? list : pages.ui->lvFeedPool); *it; ++it)
            titles.append(TFeedPages::RowCopy(*it) ? (*it)->text(0) : QStringLiteral("[%1]").arg((*it)->text(0)));
        return titles;
    }

    const TFeedClass &Pooled(const QString &title)
    {
        const int index = FindPoolEntry(title);
        EXPECT_GE(index, 0) << title.toStdString();
        // A missing title falls back to index 0 after the EXPECT has recorded the failure, so the
        // returned reference stays valid as long as the pool isn't empty.
        return FeedPool[std::max(index, 0)];
    }

    QAction *MoveEntry(QMenu *menu, const QString &caption)
    {
        // Captions are compared as the menu shows them, with "&" doubled, e.g. "R&&D" for the
        // category "R&D"; returns nullptr when there is no match.
        for (QAction *entry : menu->actions()) {
            if (entry->text() == caption)
                return entry;
        }
        return nullptr;
    }

    // Builds the cache file name with the same function and folder the program uses, so the tests
    // create and check the files the pages delete.
    QString CacheFile(const QString &title) { return CacheFileName(title, CachePath()); }

    TFeedPages pages;
};

} // namespace

TEST_F(FeedPagesTest, TheFilterListsOneCategoryAndTheCommandsFollowTheSelection)
{
    // "C" is filed under "news" in lower case; the filter shows only "News", yet "C" is not listed
    // under it.
    Load({Entry("A", "Allgemein", 1), Entry("B", "News"), Entry("C", "news"), Entry("D", "News", 2)});
    EXPECT_EQ(pages.tabText(0), "Verfügbare Feeds");
    EXPECT_EQ(pages.tabText(1), "Anzeige");
    EXPECT_EQ(pages.ui->lvFeedPool->headerItem()->text(0), "Name");
    EXPECT_EQ(pages.ui->lvFeedPool->headerItem()->text(1), "URI");

    // Categories compare without case in the list, with case in the filter.
    QStringList filterEntries;
    for (int i = 0; i < pages.ui->cbFeedPoolFilter->count(); ++i)
        filterEntries << pages.ui->cbFeedPoolFilter->itemText(i);
    EXPECT_EQ(filterEntries, (QStringList{"Alle anzeigen", "Allgemein", "News"}));
    EXPECT_EQ(Listed(), (QStringList{"A", "B", "C", "D"}));
    ChooseFilter("News");
    EXPECT_EQ(Listed(), (QStringList{"B", "D"}));
    EXPECT_EQ(pages.ui->lvFeedPool->topLevelItem(1)->text(1), "http://feeds.example/D");
    // B has band 0 and gets the hidden icon; D has band 2 and gets the shown icon.
    EXPECT_EQ(ImageOf(pages.ui->lvFeedPool->topLevelItem(0)->icon(0)), ImageOf(FeedPoolImage(imgFeedHidden)));
    EXPECT_EQ(ImageOf(pages.ui->lvFeedPool->topLevelItem(1)->icon(0)), ImageOf(FeedPoolImage(imgFeedShown)));

    // Nothing chosen: the feed commands wait, the information is hidden.
    EXPECT_FALSE(pages.ui->btnDeleteFeed->isEnabled());
    EXPECT_FALSE(pages.ui->btnShow->isEnabled());
    EXPECT_FALSE(pages.miMove2->menuAction()->isEnabled());
    EXPECT_FALSE(pages.miDelete->isEnabled());
    EXPECT_TRUE(pages.ui->pcInformation->isHidden());
    Select("D");
    EXPECT_TRUE(pages.ui->btnDeleteFeed->isEnabled());
    EXPECT_TRUE(pages.ui->btnShow->isEnabled());
    EXPECT_TRUE(pages.miShow->menuAction()->isEnabled());
    EXPECT_TRUE(pages.miMove->menuAction()->isEnabled());
    EXPECT_TRUE(pages.miMove2->menuAction()->isEnabled());
    EXPECT_TRUE(pages.miDelete->isEnabled());
    EXPECT_TRUE(pages.ui->pcInformation->isVisible());

    // A new showing of the dialog starts without a chosen feed.
    pages.PrepareForShow();
    EXPECT_FALSE(pages.ui->btnDeleteFeed->isEnabled());
    EXPECT_TRUE(pages.ui->pcInformation->isHidden());
}

TEST_F(FeedPagesTest, BandCommandsOfBothMenusSetTheBandTheIconAndFeedsChanged)
{
    Load({Entry("A", "Allgemein"), Entry("B", "Allgemein")});
    // Each band command of the tool menu and of the context menu, with its expected band (top 1,
    // bottom 2, none 0) and icon.
    const struct {
        QAction *command;
        int ticker;
        TFeedPoolImage image;
    } cases[] = {
        {pages.miShowTop, 1, imgFeedShown},     {pages.miShowBottom2, 2, imgFeedShown},
        {pages.miShowNot, 0, imgFeedHidden},    {pages.miShowBottom, 2, imgFeedShown},
        {pages.miShowNot1, 0, imgFeedHidden},   {pages.miShowTop2, 1, imgFeedShown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command->objectName().toStdString());
        // FeedsChanged is cleared before each command, so each one must set it by itself.
        FeedsChanged = false;
        Select("B");
        c.command->trigger();
        EXPECT_EQ(Pooled("B").Ticker, c.ticker);
        EXPECT_EQ(Pooled("A").Ticker, 0);
        EXPECT_TRUE(FeedsChanged);
        // The row's icon must follow the new band right away, without reloading the list.
        EXPECT_EQ(ImageOf(Row(pages.ui->lvFeedPool, "B")->icon(0)), ImageOf(FeedPoolImage(c.image)));
    }

    // Without a chosen row the commands do nothing.
    FeedsChanged = false;
    // After the loop, B was last set to band 1 by miShowTop2; without a selection,
    // miShowBottomClick must leave it there.
    pages.ui->lvFeedPool->clearSelection();
    pages.miShowBottomClick();
    EXPECT_EQ(Pooled("B").Ticker, 1);
    EXPECT_FALSE(FeedsChanged);
}

TEST_F(FeedPagesTest, MovingToACategoryChangesThePoolButNotTheBands)
{
    Load({Entry("A", "Allgemein"), Entry("B", "R&D")});
    ChooseFilter("Allgemein");
    Select("A");
    // The submenu is filled when its menu opens: "Allgemein" first, then the user's categories.
    emit pages.pmFeedOptions->aboutToShow();
    QStringList captions;
    for (QAction *entry : pages.miMove2->actions())
        captions << entry->text();
    // The "&" of "R&D" is doubled in the caption so it is not read as a shortcut marker.
    EXPECT_EQ(captions, (QStringList{"Allgemein", "R&&D"}));
    MoveEntry(pages.miMove2, "R&&D")->trigger();
    EXPECT_EQ(Pooled("A").Category, "R&D");
    // A leaves the "Allgemein" list as soon as it moves. FeedsChanged stays false because only the
    // category changed, not a band.
    EXPECT_EQ(Listed(), QStringList());
    EXPECT_FALSE(FeedsChanged);

    // The context menu's submenu does the same.
    ChooseFilter("R&D");
    Select("B");
    emit pages.pmenuFeedPool->aboutToShow();
    MoveEntry(pages.miMove, "Allgemein")->trigger();
    EXPECT_EQ(Pooled("B").Category, "Allgemein");
    EXPECT_EQ(Listed(), QStringList{"A"});
}

TEST_F(FeedPagesTest, DeletingAFeedAsksAndRemovesItsCacheFile)
{
    Load({Entry("A", "Allgemein"), Entry("B", "Allgemein")});
    // Only B gets a cache file, so the deletion of B must remove it.
    WriteFile(CacheFile("B"), "<rss/>");
    {
        ModalAnswers answers;
        answers.clickButton("Abbrechen");
        // Called directly with nothing chosen, the command only shows the error box and deletes
        // nothing.
        pages.btnDeleteFeedClick();
        EXPECT_EQ(answers.texts(), QStringList{"Bitte wählen Sie zuerst einen einen Feed aus!"});
        EXPECT_EQ(answers.titles(), QStringList{"Fehler"});
    }
    Select("B");
    {
        ModalAnswers answers;
        // Answering "&Nein" must leave the pool, the cache file and FeedsChanged untouched.
        answers.clickButton("&Nein");
        pages.ui->btnDeleteFeed->click();
        EXPECT_EQ(answers.texts(), QStringList{"Feed wirklich löschen?"});
    }
    EXPECT_EQ(PoolTitles(), (QStringList{"A", "B"}));
    EXPECT_TRUE(QFile::exists(CacheFile("B")));
    EXPECT_FALSE(FeedsChanged);

    Select("B");
    {
        ModalAnswers answers;
        answers.clickButton("&Ja");
        pages.miDelete->trigger();
    }
    EXPECT_EQ(PoolTitles(), QStringList{"A"});
    EXPECT_EQ(Listed(), QStringList{"A"});
    EXPECT_FALSE(QFile::exists(CacheFile("B")));
    EXPECT_TRUE(FeedsChanged);

    // A feed never fetched has no cache file: no error either.
    Select("A");
    {
        ModalAnswers answers;
        answers.clickButton("&Ja");
        pages.ui->btnDeleteFeed->click();
        // A has no cache file, yet only the question box appears and no error follows.
        EXPECT_EQ(answers.texts().size(), 1);
    }
    EXPECT_EQ(PoolTitles(), QStringList());
}

TEST_F(FeedPagesTest, ACategoryIsAddedOnlyUnderANewName)
{
    Load({Entry("A", "News")});
    // Builds an answer that checks the new-category prompt's title, label and default text, then
    // enters the given name and accepts.
    auto type = [](const QString &name) {
        return [name](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->windowTitle(), "Neue Kategorie anlegen");
            EXPECT_EQ(input->labelText(), "Kategorie-Name:");
            EXPECT_EQ(input->textValue(), "Neue Kategorie");
            input->setTextValue(name);
            input->accept();
        };
    };
    {
        ModalAnswers answers;
        // "news" differs from "News" only in case, yet it is refused with the duplicate message;
        // the prompt's title is the first text recorded.
        answers.answer(type("news"));
        answers.clickButton("Abbrechen");
        pages.ui->btnFeedCategories->click();
        EXPECT_EQ(answers.texts(), (QStringList{"Neue Kategorie anlegen", "Eine Kategorie mit diesem Namen existiert bereits!"}));
    }
    {
        ModalAnswers answers;
        // Both a cancelled prompt and an accepted empty name leave CategoryList unchanged.
        answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        pages.btnAddCategory->trigger();
        answers.answer(type(""));
        pages.btnAddCategory->trigger();
    }
    EXPECT_EQ(CategoryList, (QStringList{"Alle anzeigen", "Allgemein", "News"}));
    EXPECT_FALSE(pages.btnDeleteCategory->isEnabled());

    {
        ModalAnswers answers;
        answers.answer(type("Sport"));
        pages.btnAddCategory->trigger();
    }
    EXPECT_EQ(CategoryList, (QStringList{"Alle anzeigen", "Allgemein", "News", "Sport"}));
    // A new category becomes the current filter, so the list is empty and the category can be
    // deleted at once.
    EXPECT_EQ(pages.ui->cbFeedPoolFilter->currentText(), "Sport");
    EXPECT_EQ(Listed(), QStringList());
    EXPECT_TRUE(pages.btnDeleteCategory->isEnabled());
}

TEST_F(FeedPagesTest, DeletingACategoryRemovesItsFeedsAndCacheFilesAndShowsAllAgain)
{
    Load({Entry("A", "Allgemein", 1), Entry("B", "News", 1), Entry("C", "News"), Entry("D", "news"), Entry("E", "Sport")});
    for (const QString &title : PoolTitles())
        WriteFile(CacheFile(title), "<rss/>");

    // "Alle anzeigen" and "Allgemein" can't be deleted.
    for (const QString fixed : {"Alle anzeigen", "Allgemein"}) {
        ChooseFilter(fixed);
        EXPECT_FALSE(pages.btnDeleteCategory->isEnabled());
        ModalAnswers answers;
        pages.btnDeleteCategoryClick();
        EXPECT_EQ(answers.texts(), QStringList());
    }
    EXPECT_EQ(PoolTitles().size(), 5);

    ChooseFilter("News");
    ASSERT_TRUE(pages.btnDeleteCategory->isEnabled());
    {
        ModalAnswers answers;
        answers.clickButton("&Nein");
        pages.btnDeleteCategory->trigger();
        EXPECT_EQ(answers.texts(), QStringList{"Kategorie inklusive der beinhalteten Feeds wirklich löschen?"});
    }
    EXPECT_EQ(PoolTitles().size(), 5);
    EXPECT_FALSE(FeedsChanged);
    {
        ModalAnswers answers;
        answers.clickButton("&Ja");
        pages.btnDeleteCategory->trigger();
    }
    // "news" differs in case: it was not listed under "News" and stays.
    EXPECT_EQ(PoolTitles(), (QStringList{"A", "D", "E"}));
    EXPECT_EQ(CategoryList, (QStringList{"Alle anzeigen", "Allgemein", "Sport"}));
    // A cache file must remain exactly for the feeds that are still in the pool.
    for (const char *title : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(QFile::exists(CacheFile(title)), PoolTitles().contains(title)) << title;
    // After the deletion the filter falls back to its first entry, "Alle anzeigen", and only three
    // entries are left.
    EXPECT_EQ(pages.ui->cbFeedPoolFilter->currentIndex(), 0);
    EXPECT_EQ(pages.ui->cbFeedPoolFilter->count(), 3);
    EXPECT_EQ(Listed(), (QStringList{"A", "D", "E"}));
    EXPECT_FALSE(pages.btnDeleteCategory->isEnabled());
    EXPECT_TRUE(FeedsChanged);
}

TEST_F(FeedPagesTest, ImportRenamesDuplicatesAndFilesThemUnderTheFilter)
{
    const QString file = ScratchFile("import.opml");
    WriteFile(file, Opml);
    // A renamed duplicate is "A_" followed by one to four digits.
    const QRegularExpression renamedA(QStringLiteral("^A_(\\d{1,4})$"));
    const struct {
        QString filter;
        QString category;
    } cases[] = {{"News", "News"}, {"Alle anzeigen", "Allgemein"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        // Each case starts from fresh state, because both cases import into the same two-feed
        // pool.
        ResetProgramState();
        Load({Entry("A", "Allgemein", 2), Entry("X", "News")});
        ChooseFilter(c.filter);
        {
            ModalAnswers answers;
            answers.answer(PickFile(file));
            pages.miOPMLImport->trigger();
            EXPECT_EQ(answers.texts(), QStringList{"OPML-Katalog zum Import auswählen..."});
        }
        // Two loaded feeds plus three imported ones; the imports are appended, at indexes 2 to 4.
        ASSERT_EQ(FeedPool.size(), 5);
        EXPECT_EQ(FeedPool[0], Entry("A", "Allgemein", 2));
        const TFeedClass &first = FeedPool[2];
        const TFeedClass &second = FeedPool[3];
        const TFeedClass &third = FeedPool[4];
        // Each duplicate of "A" gets "_" and a number below 9999; "B" is new and stays "B".
        EXPECT_TRUE(renamedA.match(first.Title).hasMatch()) << first.Title.toStdString();
        EXPECT_EQ(second.Title, "B");
        EXPECT_TRUE(renamedA.match(third.Title).hasMatch()) << third.Title.toStdString();
        EXPECT_LT(renamedA.match(first.Title).captured(1).toInt(), 9999);
        for (const TFeedClass *imported : {&first, &second, &third}) {
            EXPECT_EQ(imported->Category, c.category);
            // Every imported feed gets band 0, LimitType 0 and Limit 10.
            EXPECT_EQ(imported->Ticker, 0);
            EXPECT_EQ(imported->LimitType, 0);
            EXPECT_EQ(imported->Limit, 10);
        }
        EXPECT_EQ(first.Link, "http://a.example/neu");
        EXPECT_EQ(third.Link, "http://a.example/noch");
        EXPECT_TRUE(Listed().contains(second.Title));
        EXPECT_FALSE(FeedsChanged);
    }
}

// A catalogue that lists one title many times (or a title already taken with a suffix) must
// not give two subscriptions the same title: the store keeps subscriptions by title, so one of
// them would be gone after the next save.
TEST_F(FeedPagesTest, ImportedDuplicatesGetTitlesOfTheirOwnThatSurviveASave)
{
    // 400 outlines titled "A" against a pool that already holds an "A", so every imported copy
    // needs a title of its own.
    constexpr int copies = 400;
    QByteArray opml = "<?xml version=\"1.0\"?><opml version=\"1.0\"><body>";
    for (int i = 0; i < copies; ++i)
        opml += "<outline text=\"A\" xmlUrl=\"http://a.example/" + QByteArray::number(i) + "\"/>";
    opml += "</body></opml>";
    const QString file = ScratchFile("copies.opml");
    WriteFile(file, opml);
    Load({Entry("A", "Allgemein")});
    {
        ModalAnswers answers;
        answers.answer(PickFile(file));
        pages.miOPMLImport->trigger();
    }
    ASSERT_EQ(FeedPool.size(), copies + 1);
    QStringList titles = PoolTitles();
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), copies + 1);

    // The save and load round trip keeps the count only if no two titles were equal.
    SaveSubscriptions();
    LoadSubscriptions();
    EXPECT_EQ(FeedPool.size(), copies + 1);
}

// Outlines nested far deeper than any real catalogue: they are imported, nothing overflows.
TEST_F(FeedPagesTest, ADeeplyNestedCatalogueImportsItsOutlines)
{
    // The inner outline sits below 300000 nested "g" elements, which the import must pass through.
    constexpr int depth = 300000;
    QByteArray opml = "<opml version=\"1.0\"><body><outline text=\"outer\" xmlUrl=\"http://o.example/\">";
    for (int i = 0; i < depth; ++i)
        opml += "<g>";
    opml += "<outline text=\"inner\" xmlUrl=\"http://i.example/\"/>";
    for (int i = 0; i < depth; ++i)
        opml += "</g>";
    opml += "</outline></body></opml>";
    const QString file = ScratchFile("deep.opml");
    WriteFile(file, opml);
    Load({});
    {
        ModalAnswers answers;
        answers.answer(PickFile(file));
        pages.miOPMLImport->trigger();
    }
    // Both outlines are found, the outer one first.
    EXPECT_EQ(PoolTitles(), (QStringList{"outer", "inner"}));
}

TEST_F(FeedPagesTest, ImportStopsAtTheLimitOrAtAFileThatCannotBeRead)
{
    const QString file = ScratchFile("limit.opml");
    WriteFile(file, Opml);
    Settings.Active = true;
    // With the limit at 3 and X already loaded, A and B fit, and the third outline hits the limit.
    // That makes MaxFeedsText the second text, after the file dialog's title.
    Settings.MaxFeeds = 3;
    Load({Entry("X", "Allgemein")});
    {
        ModalAnswers answers;
        answers.answer(PickFile(file));
        answers.clickButton("Abbrechen");
        pages.miOPMLImport->trigger();
        EXPECT_EQ(answers.texts().value(1), MaxFeedsText);
    }
    // What came before the limit stays.
    EXPECT_EQ(PoolTitles().size(), 3);
    // X, A and B remain; "A" is new in this pool, so it keeps its title.
    EXPECT_EQ(FeedPool[2].Title, "B");
    EXPECT_EQ(Listed().size(), 3);

    // A pipe is never opened as a catalogue.
    Settings.MaxFeeds = -1;
    const QString pipe = ScratchFile("pipe.opml");
    // A named pipe would keep a plain read waiting for a writer; the import must instead report
    // the open/read error.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        ModalAnswers answers;
        answers.answer(PickFile(pipe));
        answers.clickButton("Abbrechen");
        pages.miOPMLImport->trigger();
        EXPECT_EQ(answers.texts().value(1), "Fehler beim Öffnen/Lesen der OPML-Datei!");
    }
    EXPECT_EQ(PoolTitles().size(), 3);

    // Cancelling the file dialog imports nothing.
    {
        ModalAnswers answers;
        answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        pages.miOPMLImport->trigger();
        // After the file dialog is rejected, no further box is waiting to be answered.
        EXPECT_EQ(answers.pending(), 0);
    }
    EXPECT_EQ(PoolTitles().size(), 3);
}

TEST_F(FeedPagesTest, ExportWritesTheListedFeedsOfTheFilterAfterAskingToOverwrite)
{
    // The umlaut title and the "&" in the link check that the exported file carries both
    // unchanged.
    Load({Entry("A", "Allgemein"), Entry("Grüße", "News", 0, "http://g.example/?a=1&b=2"), Entry("C", "News")});
    ChooseFilter("News");
    const QString file = ScratchFile("export.xml");
    // The file already exists, so saving must ask whether to replace it.
    WriteFile(file, "old");
    {
        ModalAnswers answers;
        answers.answer(PickFile(file));
        // The file is there: the save dialog asks before it is replaced.
        answers.answer([](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Yes)->click();
        });
        pages.miOPMLExport->trigger();
        EXPECT_EQ(answers.texts().value(0), "OPML-Datei speichern");
        EXPECT_EQ(answers.pending(), 0);
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The written document is indented, with head two spaces in.
    EXPECT_TRUE(bytes.contains("\n  <head>")) << bytes.toStdString();
    const XmlDocument document = XmlDocument::fromBytes(bytes);
    TFeeds feeds;
    ReadOpml(&document, feeds);
    // Only the feeds listed under "News" are written, in pool order; A in "Allgemein" is left out.
    ASSERT_EQ(feeds.size(), 2);
    EXPECT_EQ(feeds[0].Title, "Grüße");
    EXPECT_EQ(feeds[0].Link, "http://g.example/?a=1&b=2");
    EXPECT_EQ(feeds[1].Title, "C");
}

TEST_F(FeedPagesTest, AddingAFeedRespectsTheLimitAndFilesItUnderTheFilter)
{
    Load({Entry("A", "Allgemein"), Entry("B", "News")});
    Settings.Active = true;
    // Two feeds against a limit of two: the add command refuses before the new-feed form opens.
    Settings.MaxFeeds = 2;
    {
        ModalAnswers answers;
        answers.clickButton("Abbrechen");
        pages.ui->btnAddFeed->click();
        EXPECT_EQ(answers.texts(), QStringList{MaxFeedsText});
    }
    Settings.MaxFeeds = -1;
    ChooseFilter("News");
    {
        ModalAnswers answers;
        answers.answer([](QWidget *modal) {
            auto *form = qobject_cast<TNewFeedForm *>(modal);
            ASSERT_NE(form, nullptr);
            QTest::keyClicks(form->ui->URLedit, "http://127.0.0.1:9/rss");
            QTest::keyClicks(form->ui->TitleEdit, "Neu");
            form->ui->OKButton->click();
        });
        pages.miAddFeed->trigger();
        EXPECT_EQ(answers.texts(), QStringList{"Neuen RSS Feed anlegen"});
    }
    EXPECT_EQ(PoolTitles(), (QStringList{"A", "B", "Neu"}));
    // The new feed is filed under the current filter "News", like imported feeds.
    EXPECT_EQ(FeedPool[2].Category, "News");
    EXPECT_EQ(Listed(), (QStringList{"B", "Neu"}));
    EXPECT_FALSE(FeedsChanged);
}

TEST_F(FeedPagesTest, ShownFeedsAreGroupedByBandAndTheirSettingsAreApplied)
{
    TFeedClass items = Entry("Items", "Allgemein", 2);
    items.LimitType = 1;
    items.Limit = 25;
    TFeedClass time = Entry("Time", "News", 1);
    time.LimitType = 2;
    time.Limit = 4;
    Load({Entry("Hidden", "Allgemein"), items, time, Entry("Top", "Allgemein", 1)});
    pages.setCurrentWidget(pages.ui->tsFeedConfig);
    // Feeds are grouped under "[Oben]" for band 1 and "[Unten]" for band 2, in pool order within a
    // band; the band-0 feed "Hidden" is absent.
    EXPECT_EQ(Listed(pages.ui->lvSelectedFeeds), (QStringList{"[Oben]", "Time", "Top", "[Unten]", "Items"}));
    EXPECT_EQ(Row(pages.ui->lvSelectedFeeds, "Items")->text(1), "Unten");
    EXPECT_TRUE(pages.ui->pcFeedSettings->isHidden());

    // A chosen row shows its settings.
    Select("Items", pages.ui->lvSelectedFeeds);
    ASSERT_TRUE(pages.ui->pcFeedSettings->isVisible());
    EXPECT_EQ(pages.ui->cbTicker->currentText(), "Unten");
    EXPECT_TRUE(pages.ui->rbItems->isChecked());
    EXPECT_EQ(pages.ui->seItems->value(), 25);
    Select("Time", pages.ui->lvSelectedFeeds);
    EXPECT_TRUE(pages.ui->rbTime->isChecked());
    // Time has LimitType 2 and Limit 4, which selects the cbTime entry at index 4, "1 Tag".
    EXPECT_EQ(pages.ui->cbTime->currentText(), "1 Tag");

    // "Alle anzeigen" stores Limit 1 with LimitType 0.
    pages.ui->rbAll->click();
    pages.ui->btnApplyFeedSettings->click();
    EXPECT_EQ(Pooled("Time").LimitType, 0);
    EXPECT_EQ(Pooled("Time").Limit, 1);
    EXPECT_TRUE(FeedsChanged);

    Select("Top", pages.ui->lvSelectedFeeds);
    // Index 2 of cbTicker is "Unten", so Top moves into the bottom band behind Items.
    pages.ui->cbTicker->setCurrentIndex(2);
    pages.ui->rbItems->click();
    pages.ui->seItems->setValue(7);
    pages.ui->btnApplyFeedSettings->click();
    EXPECT_EQ(Pooled("Top").Ticker, 2);
    EXPECT_EQ(Pooled("Top").LimitType, 1);
    EXPECT_EQ(Pooled("Top").Limit, 7);
    EXPECT_EQ(Listed(pages.ui->lvSelectedFeeds), (QStringList{"[Oben]", "Time", "[Unten]", "Items", "Top"}));

    Select("Items", pages.ui->lvSelectedFeeds);
    pages.ui->rbTime->click();
    // The cbTime index is stored as the Limit, so index 6 gives Limit 6.
    pages.ui->cbTime->setCurrentIndex(6);
    pages.ui->btnApplyFeedSettings->click();
    EXPECT_EQ(Pooled("Items").LimitType, 2);
    EXPECT_EQ(Pooled("Items").Limit, 6);

    // "Nicht anzeigen" takes the feed off the page.
    FeedsChanged = false;
    Select("Time", pages.ui->lvSelectedFeeds);
    // Band 0 takes Time off the page; "[Oben]" disappears with its last feed, and the settings
    // panel hides as the row goes away.
    pages.ui->cbTicker->setCurrentIndex(0);
    pages.ui->btnApplyFeedSettings->click();
    EXPECT_EQ(Pooled("Time").Ticker, 0);
    EXPECT_EQ(Listed(pages.ui->lvSelectedFeeds), (QStringList{"[Unten]", "Items", "Top"}));
    EXPECT_TRUE(pages.ui->pcFeedSettings->isHidden());
    EXPECT_TRUE(FeedsChanged);

    // Back on the pool page, the icons follow.
    pages.setCurrentWidget(pages.ui->tsFeeds);
    // The pool page's icons are refreshed when it is shown again, so Time now shows the hidden
    // icon.
    EXPECT_EQ(ImageOf(Row(pages.ui->lvFeedPool, "Time")->icon(0)), ImageOf(FeedPoolImage(imgFeedHidden)));
}

TEST_F(FeedPagesTest, TheLockDownLeavesThePagesToLookAtOnly)
{
    Settings.Active = true;
    // Lock-down needs Active on as well. The toolbars are hidden and the pool list gets no context
    // menu.
    Settings.AllowFeedChange = false;
    Load({Entry("A", "Allgemein", 1)});
    EXPECT_TRUE(pages.ui->tbFeedPool->isHidden());
    EXPECT_TRUE(pages.ui->tbFeedCategory->isHidden());
    EXPECT_EQ(pages.ui->lvFeedPool->contextMenuPolicy(), Qt::NoContextMenu);
    // The information can still be fetched.
    Select("A");
    EXPECT_TRUE(pages.ui->pcInformation->isVisible());
    EXPECT_TRUE(pages.ui->btnLoadFeedInfos->isEnabled());
    pages.setCurrentWidget(pages.ui->tsFeedConfig);
    Select("A", pages.ui->lvSelectedFeeds);
    // Under lock-down, choosing a shown feed doesn't open its settings panel.
    EXPECT_TRUE(pages.ui->pcFeedSettings->isHidden());

    // The next showing without the lock-down offers everything again.
    Settings.AllowFeedChange = true;
    // PrepareForShow reads AllowFeedChange again, so the lock-down can be lifted between showings.
    pages.PrepareForShow();
    EXPECT_FALSE(pages.ui->tbFeedPool->isHidden());
    EXPECT_FALSE(pages.ui->tbFeedCategory->isHidden());
    EXPECT_EQ(pages.ui->lvFeedPool->contextMenuPolicy(), Qt::CustomContextMenu);
    Select("A", pages.ui->lvSelectedFeeds);
    EXPECT_TRUE(pages.ui->pcFeedSettings->isVisible());
}
