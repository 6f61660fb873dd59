/*
 * Implements the settings dialog. A navigation tree picks which page of the stacked PageControl is
 * shown; the feed pages and the design page are built in code and inserted into it. Every showing
 * that does not come from the window system copies the global Settings into the controls. "OK" and
 * "Übernehmen" convert the controls into a copy, which replaces Settings only if every row
 * converts. That copy is then saved and applied through the optional callbacks in TServices, and
 * the autostart entry is brought in line with its box. "Abbrechen" keeps the controls' changes out
 * of Settings, but still saves and applies when FeedsChanged is set. The lock-down
 * (Settings.Active) removes navigation entries and limits some fields. The event filter handles
 * the port field's keys, the hot key field and clicks on the link labels.
 */
#include "settingsdialog/SettingsDialog.h"

#include "ui_SettingsDialog.h"

#include "boxes/MessageBoxes.h"
#include "l10n/UiLanguage.h"
#include "platform/xdg/AutostartEntry.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "settings/ShortCut.h"
#include "settingsdialog/ClearFeedCache.h"
#include "settingsdialog/DesignPage.h"
#include "settingsdialog/FeedPages.h"
#include "settingsdialog/ProgramVersion.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdlib>

// The dialog's pictures live in a resource of this static library.
static void InitSettingsDialogResources()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so it sits in this free function outside
    // the anonymous one. It registers the ":/SettingsDialog" pictures that FormCreate and
    // CreateNavigation load.
    Q_INIT_RESOURCE(SettingsDialog);
}

namespace {

// The maker's addresses shown on the page "Über".
const QString MakerWebAddress = QStringLiteral("https://www.oberlinn.example/strandline");
const QString InfoMailAddress = QStringLiteral("info@oberlinn.example");
const QString SupportMailAddress = QStringLiteral("support@oberlinn.example");
const QString UpdatePageAddress = QStringLiteral("https://www.oberlinn.example/strandline/update");

// The client area the dialog is laid out for; it grows only where a page needs more.
constexpr QSize DesignClientSize{545, 521};

// The navigation entries' image indices.
enum TNavigationImage { niAbout, niConnection, niDesign, niFeeds, niGeneral, niHelp };

// The pages each navigation entry shows, kept with the entry.
constexpr int PagesRole = Qt::UserRole;

// The fade interval of a speed slider position 1 to 5.
int FadeIntervalOf(int position)
{
    static constexpr int intervals[] = {10, 13, 20, 33, 50};
    // The slider value is clamped before indexing, so an out-of-range 0 reads 10 and 7 reads 50.
    // Worked example: slider 4 stores speed 6 - 4 = 2 and fade interval 33.
    return intervals[std::clamp(position, 1, 5) - 1];
}

// A navigation picture; a selected entry shows it untinted.
QIcon navigationImage(const QString &name)
{
    const QString file = QStringLiteral(":/SettingsDialog/%1.svg").arg(name);
    QIcon icon(file);
    icon.addFile(file, QSize(), QIcon::Selected);
    return icon;
}

QString linkStyle()
{
    return QStringLiteral("color: blue; text-decoration: underline;");
}

} // namespace

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSettings>())
{
    InitSettingsDialogResources();
    ui->setupUi(this);
    // Both pages are created after setupUi and before FormCreate, because FormCreate inserts them
    // into ui->PageControl.
    m_feedPages = new TFeedPages(this);
    m_designPage = new TDesignPage(this);
    FormCreate();
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::SetServices(TServices services)
{
    // Every callback here may be empty; MonitorCount and SaveAndApply check each one before
    // calling it.
    m_services = std::move(services);
}

// --- Creating and showing ---------------------------------------------------------------------

void TfrmSettings::FormCreate()
{
    // A fixed dialog border with only the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_designPage->setObjectName(QStringLiteral("tsDesign"));
    // Navigation picks pages by widget, not by index. The index 3 below is counted after the feed
    // pages have taken index 1.
    ui->PageControl->insertWidget(1, m_feedPages);
    ui->PageControl->insertWidget(3, m_designPage);
    CreateNavigation();

    // The group stays hidden until SettingsToDialog shows it, which happens only under lock-down
    // without HidePMConfig. cbSound stays disabled until "play sound" is checked.
    ui->gbPresentationMode->hide();
    ui->cbSound->setEnabled(false);
    const QIcon slow(QStringLiteral(":/SettingsDialog/slow.svg"));
    const QIcon fast(QStringLiteral(":/SettingsDialog/fast.svg"));
    ui->imgSlow->setPixmap(slow.pixmap(16, 16));
    ui->imgFast->setPixmap(fast.pixmap(16, 16));
    ui->imgProduct->setPixmap(QIcon(QStringLiteral(":/SettingsDialog/product.svg")).pixmap(64, 64));
    ui->btnClearFeedCache->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    ui->lblWeb->setText(MakerWebAddress);
    ui->lblInfoMail->setText(InfoMailAddress);
    ui->lblSupportMail->setText(SupportMailAddress);
    for (QLabel *link : {ui->lblWeb, ui->lblInfoMail, ui->lblSupportMail}) {
        link->setStyleSheet(linkStyle());
        // Clicks on these labels reach eventFilter, which opens the web address or a mail to the
        // label's text.
        link->installEventFilter(this);
    }
    ui->editProxyPort->installEventFilter(this);
    ui->PMShortCut->installEventFilter(this);
    // The filter also goes on the field's child widgets, so keys that arrive at any part of the
    // field reach eventFilter.
    for (QWidget *part : ui->PMShortCut->findChildren<QWidget *>())
        part->installEventFilter(this);

    OpenSoundFile = new QFileDialog(this, tr("Sound-Datei auswählen"));
    OpenSoundFile->setNameFilter(tr("WAVE-Dateien (*.wav)"));
    OpenSoundFile->setDefaultSuffix(QStringLiteral("wav"));
    OpenSoundFile->setFileMode(QFileDialog::ExistingFile);
    OpenSoundFile->setAcceptMode(QFileDialog::AcceptOpen);

    connect(ui->TreeView1, &QTreeWidget::currentItemChanged, this, &TfrmSettings::TreeView1Change);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnApplyClick(true); });
    connect(ui->btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(false); });
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSettings::btnCancelClick);
    connect(ui->btnClearFeedCache, &QPushButton::clicked, this, &TfrmSettings::btnClearFeedCacheClick);
    // activated fires only on a user's choice, so the setCurrentIndex calls in SettingsToDialog
    // neither start the position check nor open the sound file dialog. cbDrawingStyle uses
    // currentIndexChanged instead, so a programmatic change there also updates the fade controls.
    connect(ui->cbPosition, &QComboBox::activated, this, &TfrmSettings::cbPositionChange);
    connect(ui->cbPresentationMode, &QCheckBox::clicked, this, &TfrmSettings::cbPresentationModeClick);
    connect(ui->cbDrawingStyle, &QComboBox::currentIndexChanged, this, &TfrmSettings::cbDrawingStyleChange);
    connect(ui->cbPlaySound, &QCheckBox::toggled, this, &TfrmSettings::cbPlaySoundClick);
    connect(ui->cbSound, &QComboBox::activated, this, &TfrmSettings::cbSoundChange);
    // textChanged also fires on setText, so SettingsToDialog passes through editProxyPortChange.
    connect(ui->editProxyPort, &QLineEdit::textChanged, this, &TfrmSettings::editProxyPortChange);
    connect(ui->UpdateButton, &QPushButton::clicked, this, &TfrmSettings::UpdateButtonClick);

    // Enter in a field accepts nothing and presses no button of a page: every change goes
    // through "OK" or "Übernehmen".
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    FitToPages();
}

void TfrmSettings::CreateNavigation()
{
    // The order must match TNavigationImage's values, because each entry indexes this list by its
    // image.
    m_navigationImages = {
        navigationImage(QStringLiteral("about")),  navigationImage(QStringLiteral("connection")),
        navigationImage(QStringLiteral("design")), navigationImage(QStringLiteral("feeds")),
        navigationImage(QStringLiteral("general")), navigationImage(QStringLiteral("help")),
    };
    struct Entry {
        QString text;
        TNavigationImage image;
        QStringList pages;
    };
    // The array order is the navigation order. TreeView1Change switches on the first page name of
    // each list; "tsFeedConfig" is only ever found through EntryOfPage.
    const Entry entries[] = {
        {tr("Allgemein"), niGeneral, {QStringLiteral("tsGeneral")}},
        {tr("Feeds"), niFeeds, {QStringLiteral("tsFeeds"), QStringLiteral("tsFeedConfig")}},
        {tr("Verbindung"), niConnection, {QStringLiteral("tsConnection")}},
        {tr("Design"), niDesign, {QStringLiteral("tsDesign")}},
        {tr("Hilfe"), niHelp, {QStringLiteral("tsHelp")}},
        {tr("Über"), niAbout, {QStringLiteral("tsAbout")}},
    };
    QTreeWidget *tree = ui->TreeView1;
    // The selection covers the picture too, as one bar.
    tree->setStyleSheet(QStringLiteral(
        "QTreeView { show-decoration-selected: 1; outline: 0; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"
        "QTreeView::item:hover:!selected { background: palette(midlight); }"));
    // Hover events and mouse tracking let the ":hover" rule of the style sheet take effect as the
    // mouse moves.
    tree->setAttribute(Qt::WA_Hover);
    tree->setMouseTracking(true);
    for (const Entry &entry : entries) {
        auto *item = new QTreeWidgetItem(tree, {entry.text});
        item->setIcon(0, m_navigationImages[entry.image]);
        item->setData(0, PagesRole, entry.pages);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // The width is 0 so the view decides it; only the 40-pixel row height is asked for.
        item->setSizeHint(0, QSize(0, 40));
    }
    // TreeView1Change is connected later in FormCreate, so this selection does not switch pages.
    // PageControl keeps whichever page it already has current.
    tree->setCurrentItem(tree->topLevelItem(0));
}

void TfrmSettings::FitToPages()
{
    ensurePolished();
    // Pages whose rows were just shown or hidden have only asked for a new layout; it is done
    // now, so that the size takes them in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Each dimension takes the larger of the two values: a sizeHint of 600×480 gives 600×521. The
    // fixed size also stops the user from resizing the dialog.
    setFixedSize(DesignClientSize.expandedTo(sizeHint()));
}

void TfrmSettings::showEvent(QShowEvent *event)
{
    // The window system's show (the dialog restored after the window manager minimised it) is
    // no new showing: it keeps what the user has changed so far.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmSettings::FormShow()
{
    m_feedPages->PrepareForShow();
    RemoveLockedEntries();
    const bool locked = Settings.Active;
    // When the lock-down shows only the top ticker, the bottom ticker's box and speed slider
    // cannot be changed.
    const bool onlyTop = locked && Settings.ShowOnlyTopTicker;
    ui->cbShowTickerBottom->setEnabled(!onlyTop);
    ui->tbBottomSpeed->setEnabled(!onlyTop);
    // The minimum is read before SettingsToDialog sets the value, so the spin box clamps the
    // stored minutes to it. Worked example: an interval of 300000 ms gives 5 minutes, which shows
    // as 15 unless NoUpdateLimit holds under lock-down.
    ui->MinuteEdit->setMinimum(locked && Settings.NoUpdateLimit ? 1 : 15);

    // This reads the saved style rather than the combo box. cbDrawingStyleChange runs only when
    // the index actually changes, so this line covers a combo box that already holds the stored
    // style.
    const bool blending = Settings.DrawingStyle == 1;
    ui->lblFadeAlignment->setEnabled(blending);
    ui->cbFadeAlignment->setEnabled(blending);

    raise();
    activateWindow();
    m_designPage->PrepareForShow();
    // The design page is prepared before the settings are copied into it.
    SettingsToDialog(Settings);
    AutoStartToDialog();
    ShowHelpPage();
    for (QLabel *link : {ui->lblWeb, ui->lblInfoMail, ui->lblSupportMail})
        link->setCursor(Qt::PointingHandCursor);
    ui->lblVersion->setText(ProgramVersionText());

    FitToPages();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // frameGeometry includes the window frame, so the whole window is centred on the primary
        // screen's available area, not just its client area.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// --- Navigation -------------------------------------------------------------------------------

bool TfrmSettings::FeedPagesHidden()
{
    // The feed entry is removed only under lock-down when ShowFeedConfig is off.
    return Settings.Active && !Settings.ShowFeedConfig;
}

void TfrmSettings::RemoveLockedEntries()
{
    if (!Settings.Active)
        return;
    // Removing the "tsFeeds" entry also removes "tsFeedConfig", because both pages share one
    // entry.
    if (FeedPagesHidden())
        RemoveEntry(QStringLiteral("tsFeeds"));
    if (!Settings.ShowConnectionConfig)
        RemoveEntry(QStringLiteral("tsConnection"));
    if (!Settings.ShowDesignConfig)
        RemoveEntry(QStringLiteral("tsDesign"));
}

void TfrmSettings::RemoveEntry(const QString &page)
{
    // Deleting a QTreeWidgetItem takes it out of the tree. EntryOfPage returns null for an entry
    // already gone, and deleting null does nothing, so repeating this on every showing is
    // harmless.
    delete EntryOfPage(page);
}

QTreeWidgetItem *TfrmSettings::EntryOfPage(const QString &page) const
{
    for (int i = 0; i < ui->TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ui->TreeView1->topLevelItem(i);
        // contains matches any page in the list, so asking for "tsFeedConfig" finds the "Feeds"
        // entry.
        if (item->data(0, PagesRole).toStringList().contains(page))
            return item;
    }
    return nullptr;
}

void TfrmSettings::TreeView1Change()
{
    const QTreeWidgetItem *item = ui->TreeView1->currentItem();
    if (!item)
        return;
    // The entry is known by the pages it shows, never by its text, which is translated.
    const QString page = item->data(0, PagesRole).toStringList().value(0);
    if (page == QLatin1String("tsAbout"))
        ui->PageControl->setCurrentWidget(ui->tsAbout);
    else if (page == QLatin1String("tsGeneral"))
        ui->PageControl->setCurrentWidget(ui->tsGeneral);
    else if (page == QLatin1String("tsDesign"))
        ui->PageControl->setCurrentWidget(m_designPage);
    else if (page == QLatin1String("tsConnection"))
        ui->PageControl->setCurrentWidget(ui->tsConnection);
    else if (page == QLatin1String("tsHelp"))
        ui->PageControl->setCurrentWidget(ui->tsHelp);
    else if (page == QLatin1String("tsFeeds")) {
        ui->PageControl->setCurrentWidget(m_feedPages);
        // Choosing "Feeds" always brings back the tab "Verfügbare Feeds", even if "Anzeige" was
        // open last.
        m_feedPages->ShowFeedsTab();
    }
}

void TfrmSettings::OpenAt(const QString &page)
{
    // Entries the lock-down removes go before one is looked up, so that a page without its
    // entry is never shown.
    RemoveLockedEntries();
    // A page whose entry is unknown or was removed leaves the current selection as it is.
    if (QTreeWidgetItem *entry = EntryOfPage(page)) {
        ui->TreeView1->setCurrentItem(entry);
        TreeView1Change();  // the entry may have been selected already, its page not shown
    }
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // exec runs the dialog modally, so OpenAt returns only once the dialog closes. If the dialog
    // is already visible, it is only brought to the front.
    exec();
}

void TfrmSettings::SubscribeTo(const QString &link)
{
    if (FeedPagesHidden())
        return;
    // The new feed dialog opens from the settings dialog's own event loop once that runs (or at
    // once, when the dialog is open already).
    QTimer::singleShot(0, m_feedPages, [pages = m_feedPages, link] { pages->AddFeedWithAddress(link); });
    OpenAt(QStringLiteral("tsFeeds"));
}

// --- Transfer ---------------------------------------------------------------------------------

int TfrmSettings::MonitorCount() const
{
    if (m_services.MonitorCount)
        return m_services.MonitorCount();
    // Without a callback, the count comes from the screens Qt knows.
    return int(QGuiApplication::screens().size());
}

void TfrmSettings::SettingsToDialog(const TSettings &settings)
{
    switch (settings.Position) {
    case abeTop: ui->cbPosition->setCurrentIndex(0); break;
    case abeBottom: ui->cbPosition->setCurrentIndex(1); break;
    case abeFloat: ui->cbPosition->setCurrentIndex(2); break;
    // Any other position leaves the combo box as it was.
    default: break;
    }

    ui->cbMonitor->clear();
    for (int i = 1; i <= MonitorCount(); ++i)
        ui->cbMonitor->addItem(QString::number(i));
    // Monitor counts from 0 and the items from "1". Monitor is widened to qint64 before the
    // addition so that it cannot overflow. Worked example: Monitor 2 with two screens looks for
    // "3", findText returns -1, nothing is selected, and "OK" then fails in DialogToSettings.
    ui->cbMonitor->setCurrentIndex(ui->cbMonitor->findText(QString::number(qint64(settings.Monitor) + 1)));

    ui->cbShowTickerBottom->setChecked(settings.ShowSubTicker);
    ui->cbShowButtons->setChecked(settings.ShowButtons);
    ui->cbShowTicker->setChecked(settings.ShowTickerOnNotify);
    ui->cbPlaySound->setChecked(settings.PlaySoundOnNotify);
    ui->cbSound->setEnabled(settings.PlaySoundOnNotify);
    if (settings.SoundFile == QLatin1String("Standard")) {
        ui->cbSound->setCurrentIndex(0);
        // A file chosen in an earlier showing that was discarded is no sound of the user's own.
        m_soundFileName.clear();
    } else {
        ui->cbSound->setCurrentIndex(1);
        m_soundFileName = settings.SoundFile;
    }
    ui->cbFixTicker->setChecked(settings.Fixed);
    ui->cbAutoHide->setChecked(settings.AutoHide);
    // The slider runs from 1 to 5 and shows 6 - |speed|. A TopSpeed of 2 or -2 both show 4, and
    // DialogToSettings writes back 6 - 4 = 2.
    ui->tbTopSpeed->setValue(6 - std::abs(settings.TopSpeed));
    ui->tbBottomSpeed->setValue(6 - std::abs(settings.BottomSpeed));

    m_designPage->ColorsAndFontsToDialog(settings);

    ui->cbFadeAlignment->setCurrentIndex(settings.FadeAlignment);
    ui->cbDrawingStyle->setCurrentIndex(settings.DrawingStyle);

    ui->cbUseProxy->setChecked(settings.ProxyUse);
    ui->cbUseBasicAuth->setChecked(settings.ProxyBasicAuthentication);
    ui->editProxyUserName->setText(settings.ProxyUsername);
    ui->editProxyHost->setText(settings.ProxyHost);
    ui->editProxyPassword->setText(settings.ProxyPassword);
    ui->editProxyPort->setText(QString::number(settings.ProxyPort));
    // The box is the inverse of Warnings: checked means warnings are off.
    ui->cbWarnings->setChecked(!settings.Warnings);

    ui->gbPresentationMode->setVisible(settings.Active && !settings.HidePMConfig);
    if (settings.Active) {
        ui->cbPresentationMode->setChecked(settings.PresentationMode);
        // A stored shortcut of 0 means no hot key, which shows as an empty sequence.
        ui->PMShortCut->setKeySequence(settings.PMShortCut == 0
                                           ? QKeySequence()
                                           : QKeySequence(ShortCutToKeyCombination(settings.PMShortCut)));
        // In terminal compatibility mode the desktop box is not touched, and DialogToSettings does
        // not read it either.
        if (!settings.Terminal_Compatibility_Mode)
            ui->cbHideDesktop->setChecked(settings.HideDesktop);
    }

    // An Update value other than these three leaves the radio buttons as they were. The intervals
    // are in milliseconds: 7200000 shows as 2 hours.
    if (settings.Update == QLatin1String("Start")) {
        ui->UpdateOnStart->setChecked(true);
    } else if (settings.Update == QLatin1String("Minute")) {
        ui->UpdateOnMinute->setChecked(true);
        ui->MinuteEdit->setValue(settings.UpdateInterval / 60000);
    } else if (settings.Update == QLatin1String("Hour")) {
        ui->UpdateOnHour->setChecked(true);
        ui->HourEdit->setValue(settings.UpdateInterval / 3600000);
    }

    m_designPage->StyleToDialog(settings);
}

bool TfrmSettings::Fail(const QString &message)
{
    // Returning false lets callers write "return Fail(...)"; btnApplyClick shows the stored
    // message.
    m_conversionError = message;
    return false;
}

bool TfrmSettings::DialogToSettings()
{
    m_conversionError.clear();
    // The rows go into a copy that becomes Settings only when every row converted: a failed
    // acceptance must leave nothing half taken, or the next save (the exit, "Abbrechen" after
    // feed changes) would store what the user never accepted.
    TSettings s = Settings;

    switch (ui->cbPosition->currentIndex()) {
    case 0: s.Position = abeTop; break;
    case 1: s.Position = abeBottom; break;
    case 2: s.Position = abeFloat; break;
    default: break;
    }

    bool isNumber = false;
    const int monitor = ui->cbMonitor->currentText().toInt(&isNumber);
    if (!isNumber)
        return Fail(tr("Es ist kein Monitor ausgewählt! Bitte wählen Sie einen Monitor aus."));
    s.Monitor = monitor - 1;

    s.ShowSubTicker = ui->cbShowTickerBottom->isChecked();
    s.ShowButtons = ui->cbShowButtons->isChecked();
    s.ShowTickerOnNotify = ui->cbShowTicker->isChecked();
    s.PlaySoundOnNotify = ui->cbPlaySound->isChecked();
    if (ui->cbSound->currentIndex() == 0)
        s.SoundFile = QStringLiteral("Standard");
    else if (ui->cbSound->currentIndex() == 1)
        s.SoundFile = m_soundFileName;
    s.AutoHide = ui->cbAutoHide->isChecked();
    s.Fixed = ui->cbFixTicker->isChecked();

    s.TopSpeed = 6 - ui->tbTopSpeed->value();
    s.BottomSpeed = 6 - ui->tbBottomSpeed->value();
    s.FadeTopSpeed = FadeIntervalOf(ui->tbTopSpeed->value());
    s.FadeBottomSpeed = FadeIntervalOf(ui->tbBottomSpeed->value());

    m_designPage->ColorsAndFontsToSettings(s);

    // max turns -1 (no selection) into 0 before the narrowing to uint8_t.
    s.FadeAlignment = std::uint8_t(std::max(0, ui->cbFadeAlignment->currentIndex()));
    s.DrawingStyle = std::uint8_t(std::max(0, ui->cbDrawingStyle->currentIndex()));

    s.ProxyUse = ui->cbUseProxy->isChecked();
    s.ProxyBasicAuthentication = ui->cbUseBasicAuth->isChecked();
    s.ProxyUsername = ui->editProxyUserName->text();
    s.ProxyHost = ui->editProxyHost->text();
    s.ProxyPassword = ui->editProxyPassword->text();
    const QString portText = ui->editProxyPort->text();
    const int port = portText.toInt(&isNumber);
    // Text that toInt cannot read fails the conversion, with the text quoted in the message.
    if (!isNumber)
        return Fail(tr("„%1“ ist keine gültige Portnummer!").arg(portText));
    s.ProxyPort = port;

    s.Warnings = !ui->cbWarnings->isChecked();

    if (s.Active) {
        s.PresentationMode = ui->cbPresentationMode->isChecked();
        const QKeySequence keys = ui->PMShortCut->keySequence();
        // Only the first key combination of a sequence is stored.
        s.PMShortCut = keys.isEmpty() ? TShortCut(0) : KeyCombinationToShortCut(keys[0]);
        if (!s.Terminal_Compatibility_Mode)
            s.HideDesktop = ui->cbHideDesktop->isChecked();
    }

    // interpretText commits digits that were typed but not yet taken into the value, so a number
    // typed without leaving the field still counts.
    ui->MinuteEdit->interpretText();
    ui->HourEdit->interpretText();
    if (ui->UpdateOnStart->isChecked()) {
        s.Update = QStringLiteral("Start");
        s.UpdateInterval = 0;
    } else if (ui->UpdateOnMinute->isChecked()) {
        s.Update = QStringLiteral("Minute");
        // For example, 30 minutes gives 1800000 ms; "Start" stores an interval of 0.
        s.UpdateInterval = ui->MinuteEdit->value() * 60000;
    } else if (ui->UpdateOnHour->isChecked()) {
        s.Update = QStringLiteral("Hour");
        s.UpdateInterval = ui->HourEdit->value() * 3600000;
    }

    m_designPage->StyleToSettings(s);
    // This is the only place the converted copy becomes Settings, and it is reached only when
    // every row has converted.
    Settings = s;
    return true;
}

// --- Buttons ----------------------------------------------------------------------------------

void TfrmSettings::SaveAndApply()
{
    const std::optional<TSaveResult> saved =
        m_services.SaveSettings ? std::optional(m_services.SaveSettings()) : std::nullopt;
    // Apply runs even when there is no save callback or the save failed, so the changes take
    // effect for this run, as the error text says.
    if (m_services.ApplySettings)
        m_services.ApplySettings();
    if (!saved)
        return;
    if (!saved->Written) {
        ShowErrorBox(this, tr("Die Einstellungen konnten nicht gespeichert werden:\n%1\n\nDie Änderungen gelten nur, "
                              "bis der Ticker beendet wird.")
                               .arg(saved->Error));
        return;
    }
    if (saved->PasswordNotSaved)
        ShowErrorBox(this, tr("Das Proxy-Passwort konnte nicht geschützt abgelegt werden und wurde deshalb "
                              "nicht gespeichert. Es gilt nur, bis der Ticker beendet wird."));
}

void TfrmSettings::btnApplyClick(bool close)
{
    if (!DialogToSettings()) {
        ShowErrorBox(this, m_conversionError);
        return;
    }
    SaveAndApply();
    // The autostart entry is handled separately from the settings save and runs even when that
    // save failed; its errors get their own box.
    DialogToAutoStart();
    if (close)
        accept();
}

void TfrmSettings::AutoStartToDialog()
{
    // The state shown is remembered so that DialogToAutoStart acts only on a change of the box.
    m_autoStartShown = TAutostartEntry::OfThisProgram().IsOn();
    ui->cbAutoStart->setChecked(m_autoStartShown);
}

void TfrmSettings::DialogToAutoStart()
{
    // An entry the user edited by hand stays as it is until the box is changed.
    const bool wanted = ui->cbAutoStart->isChecked();
    if (wanted == m_autoStartShown)
        return;
    TAutostartEntry entry = TAutostartEntry::OfThisProgram();
    if (!(wanted ? entry.SwitchOn() : entry.SwitchOff()))
        ShowErrorBox(this, (wanted ? tr("Der Autostart-Eintrag „%1“ konnte nicht geschrieben werden:\n%2")
                                   : tr("Der Autostart-Eintrag „%1“ konnte nicht entfernt werden:\n%2"))
                               .arg(QDir::toNativeSeparators(entry.FilePath()), entry.Error()));
    // Reading the entry back makes the box show the real state after a failed write or removal.
    AutoStartToDialog();
}

void TfrmSettings::btnCancelClick()
{
    // Feed commands change FeedPool at once, so even "Abbrechen" saves and applies. Settings is
    // still the unchanged version, because the controls were never converted.
    if (FeedsChanged)
        SaveAndApply();
    // The base class is called directly, because this class's own reject override calls
    // btnCancelClick and would recurse.
    QDialog::reject();
}

void TfrmSettings::reject()
{
    // Escape and the window's close button discard as "Abbrechen" does: changed subscriptions
    // still reach the bands.
    btnCancelClick();
}

void TfrmSettings::btnClearFeedCacheClick()
{
    ClearFeedCache(this);
}

// --- Page "Allgemein" ---------------------------------------------------------------------------

void TfrmSettings::CheckPositionAgainstPresentationMode()
{
    // Index 2 is the floating position, as the mapping in SettingsToDialog shows.
    if (ui->cbPosition->currentIndex() == 2 && ui->cbPresentationMode->isChecked()) {
        ui->cbPresentationMode->setChecked(false);
        ShowInformationBox(this, tr("Sie können die Position FREI nicht in Verbindung mit dem "
                                    "Präsentationsmodus auswählen!"));
    }
}

void TfrmSettings::cbPositionChange()
{
    CheckPositionAgainstPresentationMode();
}

void TfrmSettings::cbPresentationModeClick()
{
    CheckPositionAgainstPresentationMode();
}

void TfrmSettings::cbDrawingStyleChange()
{
    const bool blending = ui->cbDrawingStyle->currentIndex() == 1;
    ui->lblFadeAlignment->setEnabled(blending);
    ui->cbFadeAlignment->setEnabled(blending);
}

void TfrmSettings::cbPlaySoundClick()
{
    ui->cbSound->setEnabled(ui->cbPlaySound->isChecked());
}

void TfrmSettings::cbSoundChange()
{
    if (ui->cbSound->currentIndex() != 1)
        return;
    if (!m_soundFileName.isEmpty())
        OpenSoundFile->selectFile(m_soundFileName);
    // A cancelled dialog keeps the file name it had; without one there is no sound of the
    // user's own, and the choice goes back to "Standard".
    const QPointer<TfrmSettings> self(this);
    const bool accepted = OpenSoundFile->exec() == QDialog::Accepted && !OpenSoundFile->selectedFiles().isEmpty();
    // exec runs a nested event loop in which the dialog may be destroyed; the guard stops any
    // further use of it.
    if (!self)
        return;
    if (accepted)
        m_soundFileName = OpenSoundFile->selectedFiles().constFirst();
    if (m_soundFileName.isEmpty())
        ui->cbSound->setCurrentIndex(0);
}

// --- Page "Verbindung" --------------------------------------------------------------------------

bool TfrmSettings::editProxyPortKeyPress(const QKeyEvent &key)
{
    // Keys that make no character pass, and so do the keys that move between the controls and
    // close the dialog.
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;
    default:
        break;
    }
    const QChar c = text.at(0);
    // Only a single digit passes: "7" is let through, while "a" and "-" are swallowed.
    return !(text.size() == 1 && c >= u'0' && c <= u'9');
}

void TfrmSettings::editProxyPortChange()
{
    if (ui->editProxyPort->text().isEmpty())
        ui->editProxyPort->setText(QStringLiteral("0"));
}

// --- Presentation hot key ------------------------------------------------------------------------

bool TfrmSettings::IsHotKeyFieldKey(QObject *watched, const QKeyEvent &key, std::initializer_list<int> keys) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The key must come with no modifier at all, so Shift+Escape or Ctrl+Delete do not match.
    return widget && (widget == ui->PMShortCut || ui->PMShortCut->isAncestorOf(widget))
           && key.modifiers() == Qt::NoModifier && std::find(keys.begin(), keys.end(), key.key()) != keys.end();
}

// --- Pages "Hilfe" and "Über" -------------------------------------------------------------------

void TfrmSettings::ShowHelpPage()
{
    const QString help = LocalisedResource(QStringLiteral(":/HTML/Help"));
    if (QFile::exists(help)) {
        // A path beginning ":/" becomes a "qrc:/" URL, which the browser loads from the resources.
        ui->HelpBrowser->setSource(QUrl(QStringLiteral("qrc") + help));
        return;
    }
    ui->HelpBrowser->setHtml(tr("<html><body><h3>Die Hilfe kann nicht angezeigt werden</h3>"
                                "<p>Die Hilfeseite ist Teil der Ressourcendatei „Data.rcc“, die neben dem "
                                "Programm installiert wird. Diese Datei wurde nicht gefunden.</p>"
                                "</body></html>"));
}

void TfrmSettings::lblWebClick()
{
    // The label's text is the address that is opened.
    QDesktopServices::openUrl(QUrl(ui->lblWeb->text()));
}

void TfrmSettings::lblInfoMailClick(QLabel *label)
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + label->text()));
}

QUrl TfrmSettings::UpdatePageUrl()
{
    QUrl url(UpdatePageAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("Strandline"));
    query.addQueryItem(QStringLiteral("version"),
                       QStringLiteral("%1.%2").arg(ProgramVersion()).arg(ProgramBuildNumber()));
    query.addQueryItem(QStringLiteral("lang"), QStringLiteral("de"));
    url.setQuery(query);
    return url;
}

void TfrmSettings::UpdateButtonClick()
{
    QDesktopServices::openUrl(UpdatePageUrl());
}

// --- Events -----------------------------------------------------------------------------------

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->editProxyPort && event->type() == QEvent::KeyPress)
        return editProxyPortKeyPress(*static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        // Escape alone is the dialog's, here as in every other field: taken down as the hot key
        // it would be grabbed from every program on the desktop.
        if (IsHotKeyFieldKey(watched, key, {Qt::Key_Escape})) {
            // Escape goes the way of "Abbrechen", and returning true keeps the field from
            // recording it.
            reject();
            return true;
        }
        // Backspace and Delete alone leave the field without a hot key.
        if (IsHotKeyFieldKey(watched, key, {Qt::Key_Backspace, Qt::Key_Delete})) {
            ui->PMShortCut->clear();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = qobject_cast<QLabel *>(watched);
        // Only a release inside the label counts, so pressing and then dragging off the label
        // opens nothing.
        if (label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            if (label == ui->lblWeb)
                lblWebClick();
            else if (label == ui->lblInfoMail || label == ui->lblSupportMail)
                lblInfoMailClick(label);
        }
    }
    // Events not handled above go on to the base class.
    return QDialog::eventFilter(watched, event);
}
