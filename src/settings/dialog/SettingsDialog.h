#pragma once
// TfrmSettings: the program's settings dialog "Einstellungen". A navigation list on the left
// chooses the page on the right: "Allgemein", "Feeds" (the two feed pages, TFeedPages),
// "Verbindung", "Design" (TDesignPage), "Hilfe" and "Über". "OK" and "Übernehmen" write the
// controls into Settings, save and apply; "Abbrechen" saves and applies only when the feed
// pages changed what the bands show. Created once at start-up, before the settings load, and
// shown modally whenever the user asks for it.

#include <QDialog>

#include <functional>

struct TSettings;
class TDesignPage;
class TFeedPages;

class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);
    ~TfrmSettings() override;

    // Saving and applying the accepted settings: the program hands in SaveSettings and
    // ApplySettings; a test may hand in its own.
    struct TServices {
        std::function<bool()> SaveSettings;  // false when the settings could not be stored
        std::function<void()> ApplySettings;
    };
    void SetServices(TServices services);

    // Selects the navigation entry of the page named `page` ("tsGeneral", "tsFeeds",
    // "tsConnection", "tsDesign", "tsHelp", "tsAbout"), found by its page, then shows the
    // dialog modally.
    void OpenAt(const QString &page);

    // Fills the controls from `settings` / writes them into Settings. False when a number
    // conversion failed (the rows before it are written then, nothing after it).
    void SettingsToDialog(const TSettings &settings);
    bool DialogToSettings();

    TFeedPages *FeedPages() const { return m_feedPages; }
    TDesignPage *DesignPage() const { return m_designPage; }

private:
    TFeedPages *m_feedPages = nullptr;
    TDesignPage *m_designPage = nullptr;
    TServices m_services;
};
