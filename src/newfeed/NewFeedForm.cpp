/*
 * Runs the new feed dialog. The buttons fill the address field, and TakeNameFrom fetches that
 * address through m_fetch to fill the name. A web page's answer goes to ShowFoundFeeds, which puts
 * in its one feed or lists several for FoundFeedChosen. Every answer arrives later and is dropped
 * once the address field no longer holds the address asked for. m_lookedAt keeps the last address
 * answered, so OKButtonClick either appends the entry to FeedPool at once or first sends a web
 * address through LookAtThenConfirm, whose answer calls OKButtonClick again.
 */
#include "newfeed/NewFeedForm.h"

#include "ui_NewFeedForm.h"

#include "boxes/MessageBoxes.h"
#include "newfeed/ChannelInfoFetch.h"
#include "newfeed/DialogImages.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>

namespace {

// The program's trace (see mainwindow/Trace.h): the addresses this dialog puts in itself.
Q_LOGGING_CATEGORY(lcNewFeedTrace, "strandline.trace", QtWarningMsg)

} // namespace

TNewFeedForm::TNewFeedForm(QString categoryFilter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , ui(std::make_unique<Ui::TNewFeedForm>())
    , OpenFeedDialog(new QFileDialog(this))
    , m_categoryFilter(std::move(categoryFilter))
    , m_fetch(new TChannelInfoFetch(this))
{
    // The font is set on the dialog before setupUi, so the controls it creates take this font
    // unless the form gives them their own.
    QFont font(QStringLiteral("MS Shell Dlg 2"));
    font.setPixelSize(11);
    setFont(font);
    ui->setupUi(this);
    ui->CopyButton->setIcon(PasteImage());
    ui->OpenLocalFeed->setIcon(OpenLocalImage());
    ui->ExtractTitleButton->setIcon(ExtractTitleImage());

    OpenFeedDialog->setObjectName(QStringLiteral("OpenFeedDialog"));
    OpenFeedDialog->setFileMode(QFileDialog::ExistingFile);
    OpenFeedDialog->setAcceptMode(QFileDialog::AcceptOpen);

    // A local file is for the administrator's set-ups only; the place stays reserved.
    QSizePolicy keepPlace = ui->OpenLocalFeed->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ui->OpenLocalFeed->setSizePolicy(keepPlace);
    ui->OpenLocalFeed->setVisible(Settings.Active);

    connect(ui->CopyButton, &QToolButton::clicked, this, &TNewFeedForm::CopyButtonClick);
    connect(ui->OpenLocalFeed, &QToolButton::clicked, this, &TNewFeedForm::OpenLocalFeedClick);
    connect(ui->ExtractTitleButton, &QToolButton::clicked, this, &TNewFeedForm::ExtractTitleButtonClick);
    connect(ui->OKButton, &QPushButton::clicked, this, &TNewFeedForm::OKButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // FoundFeedsList also changes its row when it is filled or cleared, which is why those places
    // block its signals.
    connect(ui->FoundFeedsList, &QListWidget::currentRowChanged, this, &TNewFeedForm::FoundFeedChosen);
    // An address of the user's own is no longer the one the page gave.
    connect(ui->URLedit, &QLineEdit::textEdited, this, &TNewFeedForm::HideFoundFeeds);
}

TNewFeedForm::~TNewFeedForm() = default;

void TNewFeedForm::CopyButtonClick()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Clipboard content without text (an image, for example) leaves the address field as it was.
    if (!data || !data->hasText()) {
        ShowErrorBox(this, tr("Die Zwischenablage enthält keinen Text!"));
        return;
    }
    // setText does not emit textEdited, so the found-feed list must be hidden here by hand or it
    // would still offer the old page's feeds.
    HideFoundFeeds();
    ui->URLedit->setText(data->text());
}

void TNewFeedForm::OpenLocalFeedClick()
{
    // A cancelled dialog or no chosen file leaves the field unchanged.
    if (OpenFeedDialog->exec() != QDialog::Accepted || OpenFeedDialog->selectedFiles().isEmpty())
        return;
    HideFoundFeeds();
    ui->URLedit->setText(LocalFeedLink(OpenFeedDialog->selectedFiles().constFirst()));
}

void TNewFeedForm::ExtractTitleButtonClick()
{
    if (ui->URLedit->text().isEmpty()) {
        ShowErrorBox(this, tr("Bitte geben Sie zuerst ein URI für den Feed an."));
        return;
    }
    TakeNameFrom(ui->URLedit->text());
}

void TNewFeedForm::ProposeAddress(const QString &link)
{
    HideFoundFeeds();
    SetAddress(link);
    qCInfo(lcNewFeedTrace).noquote() << QStringLiteral("new feed address %1").arg(link);
    // An empty link still clears the field, but nothing is fetched for it.
    if (!link.isEmpty())
        TakeNameFrom(link);
}

void TNewFeedForm::TakeNameFrom(const QString &link, Source source)
{
    // The name arrives later: it is dropped when the address is no longer the one asked for or
    // the user has typed a name meanwhile.
    const QString title = ui->TitleEdit->text();
    m_fetch->Fetch(link, [this, link, title, source](const TChannelInfo &info) {
        if (ui->URLedit->text() != link)
            return;
        // Recorded before any branch, so that a page or an unreadable address also counts as
        // looked at and OK does not fetch it again.
        m_lookedAt = link;
        if (info.IsPage && source == Source::FromPage) {
            ShowErrorBox(this, tr("Auf dieser Seite wurde kein Feed gefunden."));
            return;
        }
        if (info.IsPage)
            ShowFoundFeeds(info.FoundFeeds);
        // For a page that names feeds, the name is not taken here. With one feed it comes from the
        // follow-up fetch; with several it comes when the user picks one.
        if (ui->TitleEdit->text() == title && (!info.IsPage || info.FoundFeeds.isEmpty())) {
            ui->TitleEdit->setText(info.Channel.Title);
            m_takenName = info.Channel.Title;
        }
    });
}

void TNewFeedForm::ShowFoundFeeds(const QList<TFoundFeed> &found)
{
    // Clears the list left by an earlier page before the new result is shown.
    HideFoundFeeds();
    if (found.isEmpty()) {
        ShowErrorBox(this, tr("Auf dieser Seite wurde kein Feed gefunden."));
        return;
    }
    if (found.size() == 1) {
        const TFoundFeed &feed = found.constFirst();
        SetAddress(feed.Link);
        qCInfo(lcNewFeedTrace).noquote() << QStringLiteral("new feed address %1 (found)").arg(feed.Link);
        ui->FoundFeedLabel->setText(feed.Title.isEmpty()
                                        ? tr("Die Adresse ist eine Webseite; ihr Feed wurde eingesetzt.")
                                        : tr("Die Adresse ist eine Webseite; ihr Feed „%1“ wurde eingesetzt.")
                                              .arg(feed.Title));
        ui->FoundFeedLabel->show();
        // The follow-up fetch uses FromPage, so if the found address answers with a page again it
        // ends in an error box instead of another round.
        TakeNameFrom(feed.Link, Source::FromPage);
        return;
    }
    // Several feeds: the address field keeps the page's address until a row is chosen.
    m_found = found;
    // The name taken from the last address is not one of these feeds' names.
    if (!m_takenName.isEmpty() && ui->TitleEdit->text() == m_takenName)
        ui->TitleEdit->clear();
    ui->FoundFeedLabel->setText(tr("Die Adresse ist eine Webseite mit %1 Feeds. Bitte wählen Sie einen aus:")
                                    .arg(found.size()));
    // The blocker keeps the adding and the setCurrentRow(-1) below from reaching FoundFeedChosen,
    // so no feed is taken before the user picks one.
    const QSignalBlocker quiet(ui->FoundFeedsList);
    for (const TFoundFeed &feed : found) {
        auto *item = new QListWidgetItem(feed.Title.isEmpty() ? feed.Link : feed.Title, ui->FoundFeedsList);
        item->setToolTip(feed.Link);
    }
    ui->FoundFeedsList->setCurrentRow(-1);
    qCInfo(lcNewFeedTrace).noquote() << QStringLiteral("new feed choice of %1").arg(found.size());
    ui->FoundFeedLabel->show();
    ui->FoundFeedsList->show();
}

void TNewFeedForm::FoundFeedChosen(int row)
{
    // Row -1 arrives when the list loses its selection; nothing is taken then.
    if (row < 0 || row >= m_found.size())
        return;
    const QString link = m_found[row].Link;
    // setText does not emit textEdited, so the list stays shown after a choice and the user can
    // pick another row.
    SetAddress(link);
    qCInfo(lcNewFeedTrace).noquote() << QStringLiteral("new feed address %1 (chosen)").arg(link);
    TakeNameFrom(link, Source::FromPage);
}

void TNewFeedForm::SetAddress(const QString &link)
{
    ui->URLedit->setText(link);
    // Its beginning says best what the address is.
    ui->URLedit->setCursorPosition(0);
}

void TNewFeedForm::HideFoundFeeds()
{
    m_found.clear();
    // Clearing the list would emit currentRowChanged(-1); the blocker keeps that from
    // FoundFeedChosen.
    const QSignalBlocker quiet(ui->FoundFeedsList);
    ui->FoundFeedsList->clear();
    ui->FoundFeedsList->hide();
    ui->FoundFeedLabel->hide();
}

void TNewFeedForm::OKButtonClick()
{
    const QString link = ui->URLedit->text();
    const QString title = ui->TitleEdit->text();
    if (link.isEmpty()) {
        ShowErrorBox(this, tr("Bitte geben Sie zuerst ein URI für den Feed an."));
        return;
    }
    if (link != m_lookedAt && IsWebAddress(link)) {
        LookAtThenConfirm(link);
        return;
    }
    // A name already in the pool shows the error and then closes the dialog, with nothing
    // appended.
    if (FindPoolEntry(title) >= 0) {
        ShowErrorBox(this, tr("Ein Feed mit diesem Namen wurde bereits hinzugefügt!"));
        accept();
        return;
    }
    if (title.isEmpty()) {
        ShowErrorBox(this, tr("Bitte geben Sie einen Titel für den Feed ein!"));
        return;
    }
    // The new entry gets the dialog's address, name and category, and fixed start values for the
    // other fields.
    TFeedClass entry;
    entry.Title = title;
    entry.Link = link;
    entry.Category = NewFeedCategory();
    entry.Ticker = fbNone;
    entry.LimitType = ltAll;
    entry.Limit = 1;
    FeedPool.append(entry);
    accept();
}

bool TNewFeedForm::IsWebAddress(const QString &link)
{
    const QString scheme = QUrl(link).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void TNewFeedForm::LookAtThenConfirm(const QString &link)
{
    // A web site's address typed with a name of the user's own would otherwise be stored as
    // the feed. An address that cannot be read now is stored as typed, as before.
    m_fetch->Fetch(
        link,
        [this, link](const TChannelInfo &info) {
            // The user may have changed the address while the fetch ran; the answer for the old
            // one is then dropped and nothing is confirmed.
            if (ui->URLedit->text() != link)
                return;
            // Set before OKButtonClick is entered again, so that call passes the look-at check
            // instead of fetching the same address over and over.
            m_lookedAt = link;
            if (info.IsPage) {
                ShowFoundFeeds(info.FoundFeeds);
                return;
            }
            // An unreadable address comes back as an empty answer with IsPage false, so it is
            // confirmed as typed; Quiet keeps the error box away.
            OKButtonClick();
        },
        TChannelInfoFetch::Errors::Quiet);
}

QString TNewFeedForm::NewFeedCategory() const
{
    // The filter text that stands for all categories has no category of its own, so the default
    // category is used instead.
    return m_categoryFilter == AllCategoriesText() ? DefaultCategory() : m_categoryFilter;
}

QString LocalFeedLink(const QString &path)
{
    QString link = path;
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive path ("C:/...") becomes "file:///C:/..."; a path from the root brings its own
    // third slash.
    if (link.startsWith(QLatin1Char('/')))
        link.remove(0, 1);
    return QStringLiteral("file:///") + link;
}
