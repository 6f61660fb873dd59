/*
 * Runs the two feed tabs of the settings dialog: the pool list of every subscription, filtered by
 * category, and the list of shown feeds grouped into the top and bottom band with their display
 * settings. Each row holds its own copy of a FeedPool entry, taken when the list was filled. A
 * command looks up the pool entry again by the copy's Title, changes both the entry and the copy,
 * then refills the list. The global FeedPool, CategoryList, Settings and FeedsChanged are shared
 * with the rest of the program. Channel information arrives asynchronously, and an answer is
 * dropped when the selection has moved on.
 */
#include "settingsdialog/FeedPages.h"

#include "ui_FeedPages.h"

#include "boxes/MessageBoxes.h"
#include "download/FeedCache.h"
#include "feeds/Opml.h"
#include "feeds/XmlDocument.h"
#include "l10n/UiLanguage.h"
#include "newfeed/ChannelInfoFetch.h"
#include "newfeed/NewFeedForm.h"
#include "platform/AppPaths.h"
#include "platform/ExternalBrowser.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"
#include "settingsdialog/FeedPoolImages.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// A row of either list, with its own copy of the pool entry taken when the list was filled.
class TFeedRow : public QTreeWidgetItem {
public:
    // Lets RowCopy tell feed rows from the band headers of lvSelectedFeeds, which are plain items
    // of the default type.
    static constexpr int RowType = QTreeWidgetItem::UserType + 1;

    explicit TFeedRow(const TFeedClass &entry)
        : QTreeWidgetItem(RowType)
        , Copy(entry)
    {
    }

    // A value, not a reference into FeedPool, so removing or appending pool entries never
    // invalidates a row; commands find the pool entry again through Copy.Title.
    TFeedClass Copy;
};

// With the lock-down active and AllowFeedChange off the user may look, not change.
bool FeedChangeLocked()
{
    return Settings.Active && !Settings.AllowFeedChange;
}

// A menu entry's caption shows a category's name as it is ("&" is no accelerator).
QString MenuCaption(const QString &name)
{
    // QString::replace works in place and returns the string, so the const name is copied first;
    // "R&D" becomes "R&&D" and is shown as "R&D".
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Without this, hiding a panel would hand its space to the lists, which would then change size
// each time the selection came or went.
void KeepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// `title`, or when a subscription has it already, `title` with "_" and a number below 9999 that
// no subscription has yet: the store keeps subscriptions by title, so a second one of the same
// title would be lost at the next save. When every such number is taken, the numbers from 9999 on.
QString UnusedImportTitle(const QString &title)
{
    if (FindPoolEntry(title) < 0)
        return title;
    auto suffixed = [&title](int number) { return title + QLatin1Char('_') + QString::number(number); };
    // bounded(9999) gives 0 to 9998; if "News" is taken, a try may give "News_4711", kept when no
    // subscription has that title.
    constexpr int RandomTries = 100;
    for (int i = 0; i < RandomTries; ++i) {
        const QString candidate = suffixed(QRandomGenerator::global()->bounded(9999));
        if (FindPoolEntry(candidate) < 0)
            return candidate;
    }
    // This ends, because the pool is finite and can hold only as many numbered titles as it has
    // entries.
    for (int number = 9999;; ++number) {
        if (FindPoolEntry(suffixed(number)) < 0)
            return suffixed(number);
    }
}

// Width of the title column; the shown-feeds list gets 60 more (210), see the header setup in the
// constructor.
constexpr int NameColumnWidth = 150;
constexpr int GroupTop = 0;
constexpr int GroupBottom = 1;

} // namespace

TFeedPages::TFeedPages(QWidget *parent)
    : QTabWidget(parent)
    , ui(std::make_unique<Ui::TFeedPages>())
    , pmenuFeedPool(new QMenu(this))
    , pmShowFeed(new QMenu(this))
    , pmFeedOptions(new QMenu(this))
    , pmFeedCategories(new QMenu(this))
    , OpenOpmlDialog(new QFileDialog(this, tr("OPML-Katalog zum Import auswählen...")))
    , SaveOPMLDialog(new QFileDialog(this, tr("OPML-Datei speichern")))
    , m_fetch(new TChannelInfoFetch(this))
{
    ui->setupUi(this);
    // Must come before ConnectControls and before the btnDeleteCategory call below, because both
    // use the actions and menus created here.
    CreateMenus();

    OpenOpmlDialog->setObjectName(QStringLiteral("OpenOpmlDialog"));
    OpenOpmlDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenOpmlDialog->setFileMode(QFileDialog::ExistingFile);
    OpenOpmlDialog->setNameFilters({tr("OPML-Katalog (*.opml)"), tr("XML-Dateien (*.xml)"), tr("Alle Dateien (*)")});
    OpenOpmlDialog->setDefaultSuffix(QStringLiteral("opml"));
    SaveOPMLDialog->setObjectName(QStringLiteral("SaveOPMLDialog"));
    SaveOPMLDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveOPMLDialog->setFileMode(QFileDialog::AnyFile);
    SaveOPMLDialog->setNameFilters({tr("XML-Dateien (*.xml *.opml)"), tr("Alle Dateien (*)")});
    // A name typed without a suffix gets ".xml" appended.
    SaveOPMLDialog->setDefaultSuffix(QStringLiteral("xml"));

    ui->btnAddFeed->setIcon(FeedPoolImage(imgAdd));
    ui->btnDeleteFeed->setIcon(FeedPoolImage(imgDelete));
    ui->btnShow->setIcon(FeedPoolImage(imgShow));
    ui->btnShow->setMenu(pmShowFeed);
    ui->btnShow->setPopupMode(QToolButton::InstantPopup);
    ui->btnFeedOptions->setIcon(FeedPoolImage(imgOptions));
    ui->btnFeedOptions->setMenu(pmFeedOptions);
    ui->btnFeedOptions->setPopupMode(QToolButton::InstantPopup);
    // MenuButtonPopup: the button's main part emits clicked, which adds a category (see
    // ConnectControls), and only its arrow opens the menu.
    ui->btnFeedCategories->setIcon(FeedPoolImage(imgCategories));
    ui->btnFeedCategories->setMenu(pmFeedCategories);
    ui->btnFeedCategories->setPopupMode(QToolButton::MenuButtonPopup);

    ui->lvFeedPool->header()->resizeSection(0, NameColumnWidth);
    ui->lvFeedPool->header()->setStretchLastSection(true);
    ui->lvSelectedFeeds->header()->resizeSection(0, NameColumnWidth + 60);
    ui->lvSelectedFeeds->header()->setStretchLastSection(true);
    ui->lvFeedPool->setContextMenuPolicy(Qt::CustomContextMenu);

    // The panels below the lists appear with a selection; the lists keep their size meanwhile.
    KeepPlaceWhenHidden(ui->pcInformation);
    KeepPlaceWhenHidden(ui->pcFeedSettings);
    ui->pcInformation->hide();
    ui->pcFeedSettings->hide();
    // A start value for the time choice; lvSelectedFeedsChange overwrites it only for feeds
    // limited by time.
    ui->cbTime->setCurrentIndex(2);
    ui->imgFeedLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Enabled only while a deletable category (position 2 or higher) is chosen in the filter.
    btnDeleteCategory->setEnabled(false);
    SetFeedCommandsEnabled(false);
    ConnectControls();
}

TFeedPages::~TFeedPages() = default;

void TFeedPages::CreateMenus()
{
    // Object names let the actions be found by name; an empty optional leaves the entry without an
    // icon, as for the OPML submenu.
    auto action = [this](QMenu *menu, const char *name, const QString &text, std::optional<TFeedPoolImage> image) {
        QAction *entry = menu->addAction(text);
        entry->setObjectName(QLatin1String(name));
        if (image)
            entry->setIcon(FeedPoolImage(*image));
        return entry;
    };
    auto submenu = [](QMenu *menu, const char *name, const QString &text, std::optional<TFeedPoolImage> image) {
        QMenu *sub = menu->addMenu(text);
        sub->setObjectName(QLatin1String(name));
        // The submenu and its action get different names; SetFeedCommandsEnabled enables the
        // submenu through this action.
        sub->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
        if (image)
            sub->menuAction()->setIcon(FeedPoolImage(*image));
        return sub;
    };

    pmenuFeedPool->setObjectName(QStringLiteral("pmenuFeedPool"));
    miAddFeed = action(pmenuFeedPool, "miAddFeed", tr("Hinzufügen..."), imgAdd);
    pmenuFeedPool->addSeparator();
    miShow = submenu(pmenuFeedPool, "miShow", tr("Anzeigen"), imgShow);
    miShowTop = action(miShow, "miShowTop", tr("Oben"), imgTopBand);
    miShowBottom = action(miShow, "miShowBottom", tr("Unten"), imgBottomBand);
    miShow->addSeparator();
    miShowNot1 = action(miShow, "miShowNot1", tr("Nicht anzeigen"), imgNotShown);
    // Stays empty until pmenuFeedPoolPopup fills it with the categories just before the menu
    // opens.
    miMove = submenu(pmenuFeedPool, "miMove", tr("Verschieben nach"), imgCategories);
    pmenuFeedPool->addSeparator();
    miDelete = action(pmenuFeedPool, "miDelete", tr("Löschen"), imgDelete);

    pmShowFeed->setObjectName(QStringLiteral("pmShowFeed"));
    miShowTop2 = action(pmShowFeed, "miShowTop2", tr("Oben"), imgTopBand);
    miShowBottom2 = action(pmShowFeed, "miShowBottom2", tr("Unten"), imgBottomBand);
    pmShowFeed->addSeparator();
    miShowNot = action(pmShowFeed, "miShowNot", tr("Nicht anzeigen"), imgNotShown);

    pmFeedOptions->setObjectName(QStringLiteral("pmFeedOptions"));
    miMove2 = submenu(pmFeedOptions, "miMove2", tr("Verschieben nach"), imgCategories);
    miOPML = submenu(pmFeedOptions, "miOPML", tr("OPML"), std::nullopt);
    miOPMLImport = action(miOPML, "miOPMLImport", tr("Importieren..."), imgImport);
    miOPMLExport = action(miOPML, "miOPMLExport", tr("Exportieren..."), imgExport);

    pmFeedCategories->setObjectName(QStringLiteral("pmFeedCategories"));
    btnAddCategory = action(pmFeedCategories, "btnAddCategory", tr("Neue Kategorie"), imgNewCategory);
    btnDeleteCategory = action(pmFeedCategories, "btnDeleteCategory", tr("Kategorie löschen"), imgDeleteCategory);
    // The default action is what the menu marks as its main entry.
    pmFeedCategories->setDefaultAction(btnAddCategory);
}

void TFeedPages::ConnectControls()
{
    // Switching tabs refills the newly shown list, so each tab shows changes made on the other.
    connect(this, &QTabWidget::currentChanged, this, &TFeedPages::PageControlChange);
    connect(ui->cbFeedPoolFilter, &QComboBox::currentIndexChanged, this, &TFeedPages::cbFeedPoolFilterChange);
    // First enables or disables the feed commands for the new selection, then shows or hides the
    // information panel.
    connect(ui->lvFeedPool, &QTreeWidget::itemSelectionChanged, this, [this] {
        lvFeedPoolSelectItem(ui->lvFeedPool);
        lvFeedPoolChange();
    });
    connect(ui->lvSelectedFeeds, &QTreeWidget::itemSelectionChanged, this, [this] {
        lvFeedPoolSelectItem(ui->lvSelectedFeeds);
        lvSelectedFeedsChange();
    });
    // The lock is checked again here, on top of the NoContextMenu policy that PrepareForShow sets.
    connect(ui->lvFeedPool, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (!FeedChangeLocked())
            pmenuFeedPool->popup(ui->lvFeedPool->viewport()->mapToGlobal(at));
    });

    connect(ui->btnAddFeed, &QToolButton::clicked, this, &TFeedPages::btnAddFeedClick);
    connect(miAddFeed, &QAction::triggered, this, &TFeedPages::btnAddFeedClick);
    connect(ui->btnDeleteFeed, &QToolButton::clicked, this, &TFeedPages::btnDeleteFeedClick);
    connect(miDelete, &QAction::triggered, this, &TFeedPages::btnDeleteFeedClick);
    // The context menu and the toolbar menu each have their own copy of the three band commands;
    // both copies trigger the same slot.
    for (QAction *top : {miShowTop, miShowTop2})
        connect(top, &QAction::triggered, this, &TFeedPages::miShowTopClick);
    for (QAction *bottom : {miShowBottom, miShowBottom2})
        connect(bottom, &QAction::triggered, this, &TFeedPages::miShowBottomClick);
    for (QAction *hidden : {miShowNot1, miShowNot})
        connect(hidden, &QAction::triggered, this, &TFeedPages::miShowNotClick);
    // The move submenus are rebuilt each time before they open, so they list the categories as
    // they are at that moment.
    connect(pmenuFeedPool, &QMenu::aboutToShow, this, &TFeedPages::pmenuFeedPoolPopup);
    connect(pmFeedOptions, &QMenu::aboutToShow, this, &TFeedPages::pmFeedOptionsPopup);
    connect(ui->btnFeedCategories, &QToolButton::clicked, this, &TFeedPages::btnAddCategoryClick);
    connect(btnAddCategory, &QAction::triggered, this, &TFeedPages::btnAddCategoryClick);
    connect(btnDeleteCategory, &QAction::triggered, this, &TFeedPages::btnDeleteCategoryClick);
    connect(miOPMLImport, &QAction::triggered, this, &TFeedPages::btnOPMLImportClick);
    connect(miOPMLExport, &QAction::triggered, this, &TFeedPages::btnOPMLExportClick);
    connect(ui->btnLoadFeedInfos, &QPushButton::clicked, this, &TFeedPages::btnLoadFeedInfosClick);
    connect(ui->lblFeedURL, &TElidedLabel::clicked, this, &TFeedPages::lblFeedURLClick);
    connect(ui->btnApplyFeedSettings, &QPushButton::clicked, this, &TFeedPages::btnApplyFeedSettingsClick);
}

// --- Showing -----------------------------------------------------------------------------------

void TFeedPages::PrepareForShow()
{
    // A new showing starts with nothing selected and the feed commands off; under the lock the
    // toolbars, the context menu and the settings panel stay away.
    ui->lvFeedPool->clearSelection();
    ui->lvSelectedFeeds->clearSelection();
    SetFeedCommandsEnabled(false);
    const bool locked = FeedChangeLocked();
    ui->tbFeedPool->setVisible(!locked);
    ui->tbFeedCategory->setVisible(!locked);
    ui->lvFeedPool->setContextMenuPolicy(locked ? Qt::NoContextMenu : Qt::CustomContextMenu);
    if (locked)
        ui->pcFeedSettings->hide();
}

void TFeedPages::ShowFeedsTab()
{
    // When the feeds tab is already current, setCurrentWidget would emit no currentChanged, so the
    // list is refilled here directly; otherwise the tab switch refills it through
    // PageControlChange.
    if (currentWidget() == ui->tsFeeds)
        ShowFeedPool(Filter());
    else
        setCurrentWidget(ui->tsFeeds);
}

void TFeedPages::ShowFeedPool(const QString &filter)
{
    QTreeWidget *list = ui->lvFeedPool;
    list->clear();
    // With AllCategoriesText() every entry is shown; any other filter shows only entries whose
    // Category equals it exactly.
    const bool all = filter == AllCategoriesText();
    QList<QTreeWidgetItem *> rows;
    for (const TFeedClass &entry : std::as_const(FeedPool)) {
        if (!all && entry.Category != filter)
            continue;
        auto *row = new TFeedRow(entry);
        row->setText(0, entry.Title);
        // The icon tells whether the feed is shown in either band.
        row->setIcon(0, FeedPoolImage(entry.Ticker != fbNone ? imgFeedShown : imgFeedHidden));
        row->setText(1, entry.Link);
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    // The new rows are unselected, so these calls switch the commands off and hide the information
    // panel.
    lvFeedPoolSelectItem(list);
    lvFeedPoolChange();
}

void TFeedPages::ShowSelectedFeeds()
{
    QTreeWidget *list = ui->lvSelectedFeeds;
    list->clear();
    // Band headers indexed by GroupTop and GroupBottom; they have no parent until added, so an
    // unused one is deleted below.
    QTreeWidgetItem *groups[2] = {new QTreeWidgetItem({tr("Oben")}), new QTreeWidgetItem({tr("Unten")})};
    for (QTreeWidgetItem *group : groups) {
        // Only enabled, not selectable: clicking a header never selects it, so a selection is
        // always a feed row.
        group->setFlags(Qt::ItemIsEnabled);
        group->setFirstColumnSpanned(true);
        QFont bold = list->font();
        bold.setBold(true);
        group->setFont(0, bold);
        group->setForeground(0, list->palette().brush(QPalette::Link));
    }
    for (const TFeedClass &entry : std::as_const(FeedPool)) {
        // Only feeds in a band; a Ticker equal to fbTop goes into the top group, every other value
        // above fbNone into the bottom group.
        if (entry.Ticker <= fbNone)
            continue;
        auto *row = new TFeedRow(entry);
        row->setText(0, entry.Title);
        row->setIcon(0, FeedPoolImage(imgFeedShown));
        row->setText(1, entry.Ticker == fbTop ? tr("Oben") : tr("Unten"));
        groups[entry.Ticker == fbTop ? GroupTop : GroupBottom]->addChild(row);
    }
    // Like a grouped list view: a group without rows has no header.
    for (QTreeWidgetItem *group : groups) {
        if (group->childCount() == 0) {
            // A header that never went into the tree has no owner, so it is freed here.
            delete group;
            continue;
        }
        list->addTopLevelItem(group);
        group->setExpanded(true);
    }
    lvFeedPoolSelectItem(list);
    lvSelectedFeedsChange();
}

void TFeedPages::SubscriptionsLoaded()
{
    // FillCategoryFilter changes the choice with signals blocked, so the pool list is refilled
    // explicitly.
    FillCategoryFilter();
    ShowFeedPool(Filter());
}

void TFeedPages::FillCategoryFilter()
{
    {
        // Without the blocker, each clear and add would fire currentIndexChanged and refill the
        // pool list for a half-built filter.
        const QSignalBlocker quiet(ui->cbFeedPoolFilter);
        ui->cbFeedPoolFilter->clear();
        for (const QString &category : std::as_const(CategoryList))
            ui->cbFeedPoolFilter->addItem(CategoryCaption(category), category);
        ui->cbFeedPoolFilter->setCurrentIndex(0);
    }
    // Position 0 is now chosen, which cannot be deleted.
    btnDeleteCategory->setEnabled(false);
    FitFilterPopup();
}

// The choice list keeps its width in the page; its list shows long names whole.
void TFeedPages::FitFilterPopup()
{
    QAbstractItemView *view = ui->cbFeedPoolFilter->view();
    // The popup gets the widest entry's width plus a scroll bar, so it may be wider than the combo
    // box itself.
    view->setMinimumWidth(view->sizeHintForColumn(0) + view->verticalScrollBar()->sizeHint().width());
}

// --- Events of the pages -----------------------------------------------------------------------

void TFeedPages::PageControlChange()
{
    if (currentWidget() == ui->tsFeedConfig)
        ShowSelectedFeeds();
    else if (currentWidget() == ui->tsFeeds)
        ShowFeedPool(Filter());
}

void TFeedPages::cbFeedPoolFilterChange()
{
    // Positions 0 and 1 cannot be deleted; btnDeleteCategoryClick checks the same bound.
    btnDeleteCategory->setEnabled(ui->cbFeedPoolFilter->currentIndex() >= 2);
    ShowFeedPool(Filter());
}

void TFeedPages::lvFeedPoolSelectItem(QTreeWidget *list)
{
    // A null copy means no selection, or a selection that is not a feed row.
    SetFeedCommandsEnabled(SelectedCopy(list) != nullptr);
}

void TFeedPages::lvFeedPoolChange()
{
    ui->pcInformation->setVisible(SelectedCopy(ui->lvFeedPool) != nullptr);
}

void TFeedPages::lvSelectedFeedsChange()
{
    const TFeedClass *copy = SelectedCopy(ui->lvSelectedFeeds);
    // Under the lock the panel stays hidden even with a feed selected.
    if (!copy || FeedChangeLocked()) {
        ui->pcFeedSettings->hide();
        return;
    }
    // The combo's positions are read as Ticker values, here and again in
    // btnApplyFeedSettingsClick.
    ui->cbTicker->setCurrentIndex(copy->Ticker);
    // For ltTime, Limit is a position in cbTime; an unknown LimitType leaves the radio buttons as
    // they were.
    switch (copy->LimitType) {
    case ltAll:
        ui->rbAll->setChecked(true);
        break;
    case ltItems:
        ui->rbItems->setChecked(true);
        ui->seItems->setValue(copy->Limit);
        break;
    case ltTime:
        ui->rbTime->setChecked(true);
        ui->cbTime->setCurrentIndex(copy->Limit);
        break;
    default:
        break;
    }
    ui->pcFeedSettings->show();
}

void TFeedPages::SetFeedCommandsEnabled(bool enabled)
{
    // Turns on or off every command that needs a selected feed, both the toolbar buttons and their
    // menu copies.
    ui->btnDeleteFeed->setEnabled(enabled);
    miShow->menuAction()->setEnabled(enabled);
    ui->btnShow->setEnabled(enabled);
    pmShowFeed->setEnabled(enabled);
    miMove->menuAction()->setEnabled(enabled);
    miMove2->menuAction()->setEnabled(enabled);
    miDelete->setEnabled(enabled);
}

// --- Feed commands -----------------------------------------------------------------------------

QString TFeedPages::Filter() const
{
    return ui->cbFeedPoolFilter->currentData().toString();
}

TFeedClass *TFeedPages::RowCopy(QTreeWidgetItem *row)
{
    // Null or a band header gives nullptr.
    if (!row || row->type() != TFeedRow::RowType)
        return nullptr;
    return &static_cast<TFeedRow *>(row)->Copy;
}

TFeedClass *TFeedPages::SelectedCopy(QTreeWidget *list) const
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    // With several items selected, only the first counts.
    return selected.isEmpty() ? nullptr : RowCopy(selected.constFirst());
}

bool TFeedPages::MaxFeedsReached() const
{
    // Only under the lock-down, and -1 means no limit; for example MaxFeeds 10 with 10
    // subscriptions in the pool counts as reached.
    return Settings.Active && Settings.MaxFeeds != -1 && FeedPool.size() >= Settings.MaxFeeds;
}

void TFeedPages::btnAddFeedClick()
{
    AddFeedWithAddress(QString());
}

void TFeedPages::AddFeedWithAddress(const QString &link)
{
    // While the form is open in its own event loop, a second call goes to it, proposing the
    // address there, instead of opening another form.
    if (m_newFeedForm) {
        if (!link.isEmpty())
            m_newFeedForm->ProposeAddress(link);
        m_newFeedForm->raise();
        m_newFeedForm->activateWindow();
        return;
    }
    if (MaxFeedsReached()) {
        ShowErrorBox(this, tr("Sie können keine weiteren Feeds hinzufügen! Bitte wenden Sie sich an Ihren Administrator."));
        return;
    }
    {
        // Scoped so that the form is gone before the list is refilled; it is given the current
        // filter.
        TNewFeedForm form(Filter(), this);
        m_newFeedForm = &form;
        if (!link.isEmpty())
            form.ProposeAddress(link);
        form.exec();
    }
    // Refilled whether the form was accepted or cancelled.
    ShowFeedPool(Filter());
}

void TFeedPages::btnDeleteFeedClick()
{
    const TFeedClass *copy = SelectedCopy(ui->lvFeedPool);
    if (!copy) {
        ShowErrorBox(this, tr("Bitte wählen Sie zuerst einen einen Feed aus!"));
        return;
    }
    // The title is taken before the question, so the deletion works from it and not from the row.
    const QString title = copy->Title;
    if (!AskQuestion(this, tr("Feed wirklich löschen?")))
        return;
    DeleteFeed(title);
    ShowFeedPool(Filter());
    FeedsChanged = true;
}

// Deletes the cache file of the subscription `title` (a missing one is no error) and removes
// the subscription from the pool.
void TFeedPages::DeleteFeed(const QString &title)
{
    // The cache file goes first; a title missing from the pool then changes nothing else.
    QFile::remove(CacheFileName(title, CachePath()));
    const int index = FindPoolEntry(title);
    if (index >= 0)
        FeedPool.removeAt(index);
}

void TFeedPages::SetBand(int ticker)
{
    TFeedClass *copy = SelectedCopy(ui->lvFeedPool);
    if (!copy)
        return;
    // The pool entry and the row copy are both updated; the refill redraws the icons and clears
    // the selection, which turns the commands off again.
    const int index = FindPoolEntry(copy->Title);
    if (index >= 0)
        FeedPool[index].Ticker = ticker;
    copy->Ticker = ticker;
    ShowFeedPool(Filter());
    FeedsChanged = true;
}

void TFeedPages::miShowTopClick()
{
    SetBand(fbTop);
}

void TFeedPages::miShowBottomClick()
{
    SetBand(fbBottom);
}

void TFeedPages::miShowNotClick()
{
    SetBand(fbNone);
}

void TFeedPages::pmenuFeedPoolPopup()
{
    FillMoveMenu(miMove);
}

void TFeedPages::pmFeedOptionsPopup()
{
    FillMoveMenu(miMove2);
}

void TFeedPages::FillMoveMenu(QMenu *menu)
{
    menu->clear();
    // Starts at 1, so the first category is never offered as a target. QMenu::clear deletes the
    // old actions the menu owns, and their connections with them.
    for (qsizetype i = 1; i < CategoryList.size(); ++i) {
        const QString category = CategoryList.at(i);
        QAction *entry = menu->addAction(MenuCaption(CategoryCaption(category)));
        entry->setData(category);
        // Each entry captures its own category name, so a later rebuild of CategoryList does not
        // change what an existing entry moves to.
        connect(entry, &QAction::triggered, this, [this, category] { miMoveToCategory(category); });
    }
}

void TFeedPages::miMoveToCategory(const QString &category)
{
    // After the refill, a feed moved out of the filtered category is no longer in the list.
    TFeedClass *copy = SelectedCopy(ui->lvFeedPool);
    if (!copy)
        return;
    const int index = FindPoolEntry(copy->Title);
    if (index >= 0)
        FeedPool[index].Category = category;
    copy->Category = category;
    ShowFeedPool(Filter());
}

// --- Categories --------------------------------------------------------------------------------

void TFeedPages::btnAddCategoryClick()
{
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("NewCategoryDialog"));
    input.setWindowTitle(tr("Neue Kategorie anlegen"));
    input.setLabelText(tr("Kategorie-Name:"));
    input.setTextValue(tr("Neue Kategorie"));
    input.setOkButtonText(tr("OK"));
    input.setCancelButtonText(tr("Abbrechen"));
    if (input.exec() != QDialog::Accepted)
        return;
    const QString name = input.textValue();
    // An empty name is ignored without a message.
    if (name.isEmpty())
        return;
    // Nor may it look like one: "General" beside "Allgemein" shown as "General".
    const bool taken = std::any_of(CategoryList.cbegin(), CategoryList.cend(), [&name](const QString &category) {
        return category.compare(name, Qt::CaseInsensitive) == 0
               || CategoryCaption(category).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (taken) {
        ShowErrorBox(this, tr("Eine Kategorie mit diesem Namen existiert bereits!"));
        return;
    }
    // Appended at the end of both the list and the combo box, keeping a category's position in
    // CategoryList equal to its position in the filter; btnDeleteCategoryClick relies on that.
    CategoryList.append(name);
    ui->cbFeedPoolFilter->addItem(name, name);
    FitFilterPopup();
    // Choosing it refreshes the pool list (empty) and enables "Kategorie löschen".
    ui->cbFeedPoolFilter->setCurrentIndex(ui->cbFeedPoolFilter->count() - 1);
    btnDeleteCategory->setEnabled(true);
}

void TFeedPages::btnDeleteCategoryClick()
{
    const int position = ui->cbFeedPoolFilter->currentIndex();
    // Guards against a call while position 0 or 1 is chosen.
    if (position < 2) {
        btnDeleteCategory->setEnabled(false);
        return;
    }
    if (!AskQuestion(this, tr("Kategorie inklusive der beinhalteten Feeds wirklich löschen?")))
        return;
    // The list holds exactly the feeds of the category.
    QStringList titles;
    // The titles are collected before anything is removed, since DeleteFeed changes FeedPool and
    // the refill at the end replaces the rows.
    for (int i = 0; i < ui->lvFeedPool->topLevelItemCount(); ++i) {
        if (const TFeedClass *copy = RowCopy(ui->lvFeedPool->topLevelItem(i)))
            titles.append(copy->Title);
    }
    // The same position as in the combo box, checked against the list's size.
    if (position < CategoryList.size())
        CategoryList.removeAt(position);
    for (const QString &title : std::as_const(titles))
        DeleteFeed(title);
    {
        // Blocked so that the removal does not refill the list halfway; the refill follows below.
        const QSignalBlocker quiet(ui->cbFeedPoolFilter);
        ui->cbFeedPoolFilter->removeItem(position);
        ui->cbFeedPoolFilter->setCurrentIndex(0);
    }
    btnDeleteCategory->setEnabled(false);
    ShowFeedPool(Filter());
    FeedsChanged = true;
}

// --- OPML --------------------------------------------------------------------------------------

void TFeedPages::btnOPMLImportClick()
{
    // Cancel, or no file chosen, leaves everything as it was.
    if (OpenOpmlDialog->exec() != QDialog::Accepted || OpenOpmlDialog->selectedFiles().isEmpty())
        return;
    const std::optional<XmlDocument> document = XmlDocument::fromFile(OpenOpmlDialog->selectedFiles().constFirst());
    if (!document) {
        ShowErrorBox(this, tr("Fehler beim Öffnen/Lesen der OPML-Datei!"));
        ShowFeedPool(Filter());
        return;
    }
    TFeeds entries;
    ReadOpml(&*document, entries);
    // Imported entries go into the category being shown, or DefaultCategory() when all categories
    // are shown.
    const QString category = Filter() == AllCategoriesText() ? DefaultCategory() : Filter();
    for (const TFeed &entry : std::as_const(entries)) {
        // Checked before each entry: at the limit the import stops partway and keeps the entries
        // already added.
        if (MaxFeedsReached()) {
            ShowErrorBox(this, tr("Sie können keine weiteren Feeds hinzufügen! Bitte wenden Sie sich an Ihren Administrator."));
            break;
        }
        TFeedClass imported;
        // A title already in the pool, such as "News", comes in as "News_" plus a number no
        // subscription has.
        imported.Title = UnusedImportTitle(entry.Title);
        imported.Category = category;
        imported.Link = entry.Link;
        imported.Ticker = entry.Ticker;
        imported.LimitType = entry.LimitType;
        imported.Limit = entry.Limit;
        FeedPool.append(imported);
    }
    ShowFeedPool(Filter());
}

void TFeedPages::btnOPMLExportClick()
{
    if (SaveOPMLDialog->exec() != QDialog::Accepted || SaveOPMLDialog->selectedFiles().isEmpty())
        return;
    TFeeds feeds;
    // Only the rows now shown, so only the current category's feeds, with title and link; the
    // other feed fields stay at their defaults.
    for (int i = 0; i < ui->lvFeedPool->topLevelItemCount(); ++i) {
        if (const TFeedClass *copy = RowCopy(ui->lvFeedPool->topLevelItem(i))) {
            TFeed feed;
            feed.Title = copy->Title;
            feed.Link = copy->Link;
            feeds.append(feed);
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(SaveOPMLDialog->selectedFiles().constFirst());
    const QByteArray bytes = WriteOpml(feeds).toIndentedBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        ShowErrorBox(this, file.errorString());
}

// --- Feed information --------------------------------------------------------------------------

// The hints that make the refresh ask a feed less often, in one line.
QString TFeedPages::FeedHintsText(const TFeedHints &hints)
{
    // For example Ttl 60 and SkipHours {0, 1} give "ttl 60 Min.; nicht um 0, 1 Uhr (GMT)".
    QStringList parts;
    if (hints.Ttl)
        parts << tr("ttl %1 Min.").arg(*hints.Ttl);
    if (!hints.SkipHours.isEmpty()) {
        QStringList hours;
        for (int hour : hints.SkipHours)
            hours << QString::number(hour);
        parts << tr("nicht um %1 Uhr (GMT)").arg(hours.join(QStringLiteral(", ")));
    }
    if (!hints.SkipDays.isEmpty()) {
        QStringList days;
        for (int day : hints.SkipDays)
            days << QLocale(LanguageCode(ProgramLanguage())).dayName(day);
        parts << tr("nicht am %1").arg(days.join(QStringLiteral(", ")));
    }
    if (!hints.UpdatePeriod.isEmpty()) {
        // QT_TR_NOOP only marks the texts for translation; the tr call below translates the
        // looked-up text.
        static const QHash<QString, const char *> periods{{"hourly", QT_TR_NOOP("stündlich")},
                                                          {"daily", QT_TR_NOOP("täglich")},
                                                          {"weekly", QT_TR_NOOP("wöchentlich")},
                                                          {"monthly", QT_TR_NOOP("monatlich")},
                                                          {"yearly", QT_TR_NOOP("jährlich")}};
        // An UpdatePeriod not in the table looks up an empty source text.
        QString period = tr(periods.value(hints.UpdatePeriod, ""));
        // For example UpdateFrequency 2 with "daily" gives "2-mal täglich".
        if (hints.UpdateFrequency > 1)
            period = tr("%1-mal %2").arg(hints.UpdateFrequency).arg(period);
        if (hints.UpdateBase)
            period += tr(" ab %1 (GMT)").arg(hints.UpdateBase->toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        parts << period;
    }
    // With no hints at all the line reads "keine Angaben".
    return parts.isEmpty() ? tr("keine Angaben") : parts.join(QStringLiteral("; "));
}

void TFeedPages::btnLoadFeedInfosClick()
{
    const TFeedClass *copy = SelectedCopy(ui->lvFeedPool);
    if (!copy)
        return;
    // A copy of the entry asked about, since the row and its copy may be gone by the time the
    // answer arrives.
    const TFeedClass asked = *copy;
    m_fetch->Fetch(copy->Link, [this, asked](const TChannelInfo &info) {
        if (!IsSelectedFeed(asked))
            return;
        ui->lblFeedName->SetFullText(info.Channel.Title);
        ui->lblFeedName->setToolTip(info.Channel.Title);
        ui->lblFeedURL->SetFullText(info.Channel.Link);
        ui->lblFeedURL->setToolTip(info.Channel.Link);
        ui->lblFeedLanguage->SetFullText(info.Channel.Language);
        // Without a parsed document the type shows as unknown.
        ui->lblFeedType->SetFullText(FeedKindText(info.HasDocument ? info.Kind : TFeedKind::fkUnknown));
        const QString hints = FeedHintsText(info.Hints);
        ui->lblFeedHints->SetFullText(hints);
        ui->lblFeedHints->setToolTip(hints);
        // Without an image address no logo is fetched and the logo place keeps what it showed.
        if (!info.Channel.ImageUrl.isEmpty())
            m_fetch->FetchImage(info.Channel.ImageUrl, [this, asked](const QByteArray &data) {
                if (IsSelectedFeed(asked))
                    ShowFeedLogo(data);
            });
    });
}

// An answer that arrives after the user chose another feed is not that feed's.
bool TFeedPages::IsSelectedFeed(const TFeedClass &feed) const
{
    const TFeedClass *selected = SelectedCopy(ui->lvFeedPool);
    // Title and link must both match, so a feed renamed or given another link in the meantime
    // counts as a different one.
    return selected && selected->Title == feed.Title && selected->Link == feed.Link;
}

// The picture in the format its first bytes show, fitted into the logo's place; data in no
// known format leaves the picture as it was.
void TFeedPages::ShowFeedLogo(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name, so the format can only come from its content.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return;
    const QSize place = ui->imgFeedLogo->maximumSize();
    const QSize size = reader.size();
    // Scaling is asked for before reading, so a large picture is decoded at the smaller size; for
    // example a 400×100 picture in a 100×50 place comes out 100×25.
    if (size.isValid() && (size.width() > place.width() || size.height() > place.height()))
        reader.setScaledSize(size.scaled(place, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return;
    // A second check for readers that did not scale, or gave no size beforehand.
    if (image.width() > place.width() || image.height() > place.height())
        image = image.scaled(place, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ui->imgFeedLogo->setPixmap(QPixmap::fromImage(image));
}

void TFeedPages::lblFeedURLClick()
{
    // The channel's link is the feed's word: only a web, news or mail address is opened.
    if (const std::optional<QString> url = BrowserUrl(ui->lblFeedURL->toolTip()))
        QDesktopServices::openUrl(QUrl(*url));
}

// --- "Anzeige" ---------------------------------------------------------------------------------

void TFeedPages::btnApplyFeedSettingsClick()
{
    TFeedClass *copy = SelectedCopy(ui->lvSelectedFeeds);
    if (!copy)
        return;
    // Starts from the row's values: with no radio button checked, LimitType and Limit keep them;
    // ltAll always stores Limit 1.
    TFeedClass values = *copy;
    values.Ticker = ui->cbTicker->currentIndex();
    if (ui->rbAll->isChecked()) {
        values.LimitType = ltAll;
        values.Limit = 1;
    } else if (ui->rbItems->isChecked()) {
        values.LimitType = ltItems;
        values.Limit = ui->seItems->value();
    } else if (ui->rbTime->isChecked()) {
        values.LimitType = ltTime;
        values.Limit = ui->cbTime->currentIndex();
    }
    // Only the band and the limit go into the pool entry; its other fields stay as they are.
    const int index = FindPoolEntry(copy->Title);
    if (index >= 0) {
        TFeedClass &entry = FeedPool[index];
        entry.Ticker = values.Ticker;
        entry.LimitType = values.LimitType;
        entry.Limit = values.Limit;
    }
    *copy = values;
    // The refill puts the row under its new band header and drops the selection, which hides the
    // settings panel.
    ShowSelectedFeeds();
    FeedsChanged = true;
}
