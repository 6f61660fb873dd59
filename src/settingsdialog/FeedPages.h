#pragma once
// The settings dialog's two feed pages, reached through its navigation entry "Feeds":
// "Verfügbare Feeds" (tsFeeds: the subscription pool filtered by category, its commands,
// categories, OPML import and export, a feed's channel information) and "Anzeige"
// (tsFeedConfig: the feeds shown on a band, with their band and item limit). Every command
// changes FeedPool at once; those that change what a band shows set FeedsChanged.

#include <QPointer>
#include <QTabWidget>

#include <memory>

class QAction;
class QFileDialog;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TChannelInfoFetch;
class TNewFeedForm;
struct TFeedClass;
struct TFeedHints;

namespace Ui {
class TFeedPages;
}

class TFeedPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TFeedPages(QWidget *parent = nullptr);
    ~TFeedPages() override;

    // Every showing of the dialog: the feed commands are disabled until a row is selected; with
    // the lock-down active and AllowFeedChange off the two tool bars are hidden.
    void PrepareForShow();
    // Makes "Verfügbare Feeds" the current tab (the navigation entry "Feeds" was chosen).
    void ShowFeedsTab();

    // Refills the pool list with the entries of category `filter`, or all for "Alle anzeigen".
    void ShowFeedPool(const QString &filter);
    // Refills "Anzeige" with the entries shown on a band, grouped "Oben" and "Unten".
    void ShowSelectedFeeds();
    // After every load of the subscriptions: the category filter from CategoryList at
    // "Alle anzeigen", and the pool list refilled.
    void SubscriptionsLoaded();

    // The line "Aktualisierung:" shows for a channel's schedule hints ("keine Angaben" for none).
    static QString FeedHintsText(const TFeedHints &hints);

    // The copy of the pool entry that a row of either list carries; null for a group row.
    static TFeedClass *RowCopy(QTreeWidgetItem *row);

    // The controls of both pages by their names (lvFeedPool, cbFeedPoolFilter, pcInformation,
    // lvSelectedFeeds, cbTicker, rbAll, ...).
    const std::unique_ptr<Ui::TFeedPages> ui;

    // Menus: the pool list's context menu and the drop-downs of btnShow, btnFeedOptions and
    // btnFeedCategories. Submenus are QMenus (miShow, miMove, miMove2, miOPML).
    QMenu *const pmenuFeedPool;
    QMenu *const pmShowFeed;
    QMenu *const pmFeedOptions;
    QMenu *const pmFeedCategories;
    QAction *miAddFeed = nullptr;
    QMenu *miShow = nullptr;
    QAction *miShowTop = nullptr;
    QAction *miShowBottom = nullptr;
    QAction *miShowNot1 = nullptr;
    QMenu *miMove = nullptr;
    QAction *miDelete = nullptr;
    QAction *miShowTop2 = nullptr;
    QAction *miShowBottom2 = nullptr;
    QAction *miShowNot = nullptr;
    QMenu *miMove2 = nullptr;
    QMenu *miOPML = nullptr;
    QAction *miOPMLImport = nullptr;
    QAction *miOPMLExport = nullptr;
    QAction *btnAddCategory = nullptr;
    QAction *btnDeleteCategory = nullptr;

    // "OPML-Katalog zum Import auswählen..." and "OPML-Datei speichern".
    QFileDialog *const OpenOpmlDialog;
    QFileDialog *const SaveOPMLDialog;

public slots:
    void PageControlChange();
    void cbFeedPoolFilterChange();
    void lvFeedPoolSelectItem(QTreeWidget *list);
    void lvFeedPoolChange();
    void lvSelectedFeedsChange();
    void btnAddFeedClick();
    // As btnAddFeedClick, with `link` filled into the new feed dialog and looked at; while that
    // dialog is open already, `link` goes into it.
    void AddFeedWithAddress(const QString &link);
    void btnDeleteFeedClick();
    void miShowTopClick();
    void miShowBottomClick();
    void miShowNotClick();
    void pmenuFeedPoolPopup();
    void pmFeedOptionsPopup();
    void miMoveToCategory(const QString &category);
    void btnAddCategoryClick();
    void btnDeleteCategoryClick();
    void btnOPMLImportClick();
    void btnOPMLExportClick();
    void btnLoadFeedInfosClick();
    void lblFeedURLClick();
    void btnApplyFeedSettingsClick();

private:
    void CreateMenus();
    void ConnectControls();
    QString Filter() const;
    TFeedClass *SelectedCopy(QTreeWidget *list) const;
    void SetFeedCommandsEnabled(bool enabled);
    void SetBand(int ticker);
    void FillMoveMenu(QMenu *menu);
    void FillCategoryFilter();
    void FitFilterPopup();
    void DeleteFeed(const QString &title);
    bool MaxFeedsReached() const;
    void ShowFeedLogo(const QByteArray &data);
    bool IsSelectedFeed(const TFeedClass &feed) const;

    TChannelInfoFetch *m_fetch;
    QPointer<TNewFeedForm> m_newFeedForm;  // while it is open
};
