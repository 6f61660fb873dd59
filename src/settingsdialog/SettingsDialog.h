#pragma once
// TfrmSettings: the program's settings dialog "Einstellungen". A navigation list on the left
// chooses the page on the right: "Allgemein", "Feeds" (the two feed pages, TFeedPages),
// "Verbindung", "Design" (TDesignPage), "Hilfe" and "Über". "OK" and "Übernehmen" write the
// controls into Settings, save and apply; "Abbrechen" saves and applies only when the feed
// pages changed what the bands show. Created once at start-up, before the settings load, and
// shown modally whenever the user asks for it.
//
// The controls are those of SettingsDialog.ui, each named as the dialog's code names it; tests
// and the pages find them with findChild by that name.

#include "settings/SettingsStore.h"  // TSaveResult

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QUrl>

#include <functional>
#include <initializer_list>
#include <memory>

struct TSettings;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QTreeWidgetItem;
class TDesignPage;
class TFeedPages;

namespace Ui {
class TfrmSettings;
}

class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    // Runs FormCreate.
    explicit TfrmSettings(QWidget *parent = nullptr);
    ~TfrmSettings() override;

    // Saving and applying the accepted settings: the program hands in SaveSettings and
    // ApplySettings; a test may hand in its own.
    struct TServices {
        // Written false when the settings could not be stored; PasswordNotSaved when the proxy
        // password could not be protected (the user is told).
        std::function<TSaveResult()> SaveSettings;
        std::function<void()> ApplySettings;
        // The number of monitors to offer; none: the desktop's screens.
        std::function<int()> MonitorCount;
    };
    void SetServices(TServices services);

    // Selects the navigation entry of the page named `page` ("tsGeneral", "tsFeeds",
    // "tsConnection", "tsDesign", "tsHelp", "tsAbout"), found by its page, then shows the
    // dialog modally.
    void OpenAt(const QString &page);
    // Opens the feed pages and on them the new feed dialog with `link` filled in and looked at
    // (TFeedPages::AddFeedWithAddress); an open dialog is used as it is. Nothing happens while
    // the lock-down hides the feed pages.
    void SubscribeTo(const QString &link);
    static bool FeedPagesHidden();

    // Fills the controls from `settings` / writes them into Settings. False when a number
    // conversion failed (Settings is left as it was then);
    // ConversionError() then says which.
    void SettingsToDialog(const TSettings &settings);
    bool DialogToSettings();
    QString ConversionError() const { return m_conversionError; }

    TFeedPages *FeedPages() const { return m_feedPages; }
    TDesignPage *DesignPage() const { return m_designPage; }

    // The controls of SettingsDialog.ui.
    std::unique_ptr<Ui::TfrmSettings> ui;
    // The file dialog of a user's own notification sound; its file name is what the choice
    // "Benutzerdefiniert..." stands for.
    QFileDialog *OpenSoundFile = nullptr;

    // The navigation entry showing the page named `page`; none when the lock-down removed it.
    QTreeWidgetItem *EntryOfPage(const QString &page) const;
    // The pictures of the navigation entries, by the entries' image indices.
    const QList<QIcon> &NavigationImages() const { return m_navigationImages; }

    // The file name the sound file dialog holds.
    QString SoundFileName() const { return m_soundFileName; }
    void SetSoundFileName(const QString &fileName) { m_soundFileName = fileName; }

    // Where "Online nach Updates suchen..." leads: the maker's update page for this program,
    // with its version and language in the query.
    static QUrl UpdatePageUrl();

    // --- Form events and handlers ----------------------------------------------------------
    void FormCreate();
    void FormShow();
    void TreeView1Change();
    // "OK" (closes) and "Übernehmen" (stays open).
    void btnApplyClick(bool close);
    void btnCancelClick();
    // Escape and the close button: as "Abbrechen".
    void reject() override;
    void btnClearFeedCacheClick();
    void cbPositionChange();
    void cbPresentationModeClick();
    void cbDrawingStyleChange();
    void cbPlaySoundClick();
    void cbSoundChange();
    void editProxyPortChange();
    // Escape without modifiers pressed in the presentation hot key field or one of its parts.
    // A key without modifiers out of `keys`, pressed in the hot key field.
    bool IsHotKeyFieldKey(QObject *watched, const QKeyEvent &key, std::initializer_list<int> keys) const;
    void lblWebClick();
    void lblInfoMailClick(QLabel *label);
    void UpdateButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateNavigation();
    void RemoveLockedEntries();
    void RemoveEntry(const QString &page);  // the entry that shows `page`
    void ShowHelpPage();
    void FitToPages();
    void CheckPositionAgainstPresentationMode();
    // "Beim Anmelden automatisch starten": the box shows whether the autostart entry is there;
    // accepting writes or removes it only when the box was changed.
    void AutoStartToDialog();
    void DialogToAutoStart();
    void SaveAndApply();
    bool Fail(const QString &message);
    int MonitorCount() const;
    // editProxyPortKeyPress: true when the key is swallowed.
    static bool editProxyPortKeyPress(const QKeyEvent &key);

    TFeedPages *m_feedPages = nullptr;
    TDesignPage *m_designPage = nullptr;
    TServices m_services;
    QList<QIcon> m_navigationImages;
    QString m_soundFileName;
    QString m_conversionError;
    bool m_autoStartShown = false;
};
