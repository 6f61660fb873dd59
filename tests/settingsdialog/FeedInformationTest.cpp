// "Informationen abrufen" against the real HTTP test server: the channel's title, kind,
// language, link and image as the panel shows them, and the boxes of failed downloads.

#include "FeedDialogsTestSupport.h"
#include "ModalAnswers.h"
#include "http/HttpTestServer.h"

#include "settings/Settings.h"
#include "settingsdialog/FeedPages.h"
#include "ui_FeedPages.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QUrl>

using namespace feeddialogs;
using testsupport::HttpTestServer;

namespace {

// Takes the addresses the program hands to the desktop's "open".
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Collects every URL delivered to open, in arrival order; the tests compare the whole list, so
    // one extra or missing call fails them.
    QList<QUrl> opened;
public slots:
    // QDesktopServices::setUrlHandler calls this slot by the name "open", so the name must match
    // the string passed there.
    void open(const QUrl &url) { opened.append(url); }
};

// Encodes a single-colour image of the given size as PNG bytes in memory, so the server can serve
// a real picture without a file on disk.
QByteArray Png(QSize size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The first argument goes into the rss element's attributes and the second into the channel. For
// example, an itunes namespace here is all that turns a plain RSS answer into a "Podcast".
QString Rss(const QString &extraNamespace, const QString &channel)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0" %1><channel>%2</channel></rss>)")
        .arg(extraNamespace, channel);
}

class FeedInformationTest : public ::testing::Test {
protected:
    // Resets the program's global state before each test. It then requires the server to be up and
    // shows the pages at a fixed size, so clicks land on a visible widget.
    void SetUp() override
    {
        ResetProgramState();
        ASSERT_TRUE(server.isRunning());
        pages.resize(377, 473);
        pages.show();
    }

    // One subscription per path of the server; the pages show them all.
    void Subscribe(const QStringList &paths)
    {
        // Each feed's title is its path, which is how LoadInfos finds its row again through the
        // first column.
        for (const QString &path : paths)
            FeedPool.append(Entry(path, "Allgemein", 0, server.url(path)));
        // The pages are told the pool is loaded before they are prepared for showing, in the same
        // order the FeedPagesTest fixture uses.
        pages.SubscriptionsLoaded();
        pages.PrepareForShow();
    }

    // Chooses the feed of `path` and asks for its information; true once the panel shows
    // `name` and `type`.
    bool LoadInfos(const QString &path, const QString &name, const QString &type)
    {
        // Selects the row whose first column equals the path; if no row matches, the button acts
        // on whatever selection was there before.
        for (int i = 0; i < pages.ui->lvFeedPool->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = pages.ui->lvFeedPool->topLevelItem(i);
            if (row->text(0) == path) {
                pages.ui->lvFeedPool->setCurrentItem(row);
                row->setSelected(true);
            }
        }
        pages.ui->btnLoadFeedInfos->click();
        // Polls for up to 20 seconds and returns false on timeout. Both name and type must match,
        // so a panel that still shows a different earlier feed does not pass.
        return QTest::qWaitFor([&] {
            return pages.ui->lblFeedName->FullText() == name && pages.ui->lblFeedType->FullText() == type;
        }, 20'000);
    }

    HttpTestServer server;
    TFeedPages pages;
};

} // namespace

TEST_F(FeedInformationTest, ThePanelShowsTheChannelAndItsImageWhateverTheImageIsCalled)
{
    // A PNG under a GIF's name and a text type: the picture's own bytes tell what it is.
    server.route("/logo.gif", {{"body", QString::fromLatin1(Png({200, 100}, Qt::red))},
                               {"body_latin1", true},
                               {"headers", QJsonObject{{"Content-Type", "text/plain"}}}});
    server.route("/feed.xml",
                 {{"body", Rss({}, QStringLiteral("<title>Stadt\n Nachrichten</title><link>http://stadt.example/start</link>"
                                                  "<language>de-at</language><image><url>%1</url></image>")
                                       .arg(server.url("/logo.gif")))}});
    Subscribe({"/feed.xml"});
    ASSERT_TRUE(LoadInfos("/feed.xml", "Stadt Nachrichten", "RSS-Feed"));
    EXPECT_EQ(pages.ui->lblFeedName->toolTip(), "Stadt Nachrichten");
    EXPECT_EQ(pages.ui->lblFeedLanguage->FullText(), "de-at");
    EXPECT_EQ(pages.ui->lblFeedURL->FullText(), "http://stadt.example/start");
    EXPECT_EQ(pages.ui->lblFeedURL->toolTip(), "http://stadt.example/start");

    // Fitted into 128 x 39, in proportion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.ui->imgFeedLogo->pixmap().isNull(); }, 20'000));
    const QImage logo = pages.ui->imgFeedLogo->pixmap().toImage();
    // 200x100 fitted into 128x39: the height limits it (39/100 = 0.39, giving a width of 200 x
    // 0.39 = 78). Scaling by width (128/200) would make the height 64, which is too tall.
    EXPECT_EQ(logo.size(), QSize(78, 39));
    EXPECT_EQ(QColor(logo.pixel(40, 20)), QColor(Qt::red));

    // The link label opens the channel's page.
    UrlCatcher catcher;
    // The handler is set only around the click and removed right after, so the click reaches the
    // catcher rather than the desktop's browser.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QTest::mouseClick(pages.ui->lblFeedURL, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("http://stadt.example/start")});
}

TEST_F(FeedInformationTest, TheLinkLabelOpensOnlyWebNewsAndMailAddresses)
{
    // Whatever scheme a channel names reaches a handler of the test, none the desktop's.
    const char *schemes[] = {"http", "file", "javascript", "smb", "x-custom"};
    UrlCatcher catcher;
    // Every scheme used by the links below gets the test's handler, so any link the label did open
    // would show up in catcher.opened.
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    for (const QString &link : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                QStringLiteral("smb://server/share"), QStringLiteral("x-custom:--payload"),
                                QStringLiteral("http:--gpu-launcher=x"), QStringLiteral("http://stadt.example/a b"),
                                QStringLiteral("http://stadt.example/start")}) {
        // The label gets its text and tooltip directly, without a download, and is clicked once
        // per link.
        pages.ui->lblFeedURL->SetFullText(link);
        pages.ui->lblFeedURL->setToolTip(link);
        QTest::mouseClick(pages.ui->lblFeedURL, Qt::LeftButton);
    }
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // Only the plain http link is opened. The one that has http but no "//", the one with a space,
    // and every other scheme are all left alone.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("http://stadt.example/start")});
}

TEST_F(FeedInformationTest, EachKindHasItsTextAndNoDocumentIsUnknown)
{
    // With warnings off, the failed download of "/missing" shows no box, which nothing in this
    // test would answer.
    Settings.Warnings = false;
    server.route("/rss", {{"body", Rss({}, "<title>R</title>")}});
    server.route("/podcast", {{"body", Rss("xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"", "<title>P</title>")}});
    server.route("/atom", {{"body", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title></feed>"}});
    server.route("/rdf", {{"body", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                   "<channel><title>D</title></channel></rdf:RDF>"}});
    server.route("/page", {{"body", "<html><head><title>H</title></head></html>"}});
    server.route("/missing", {{"status", 404}});
    // The kinds are interleaved with the two "Unbekannt" cases, so each load must change both
    // fields the wait looks at.
    Subscribe({"/rss", "/page", "/podcast", "/missing", "/atom", "/rdf"});
    const struct {
        QString path, name, type;
    } cases[] = {
        {"/rss", "R", "RSS-Feed"},   {"/page", "", "Unbekannt"}, {"/podcast", "P", "Podcast"},
        {"/missing", "", "Unbekannt"}, {"/atom", "A", "Atom-Feed"}, {"/rdf", "D", "RDF-Feed"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(LoadInfos(c.path, c.name, c.type)) << c.path.toStdString();
}

TEST_F(FeedInformationTest, FailedDownloadsAreReportedAsConfigured)
{
    server.route("/missing", {{"status", 404}});
    server.route("/noimage", {{"body", Rss({}, QStringLiteral("<title>Ohne Bild</title><image><url>%1</url></image>")
                                                   .arg(server.url("/nologo.png")))}});
    server.route("/nologo.png", {{"status", 404}});
    Subscribe({"/missing", "/noimage"});

    // The feed's own download is reported while Warnings is on ...
    {
        ModalAnswers answers;
        answers.clickButton("OK");
        EXPECT_TRUE(LoadInfos("/missing", "", "Unbekannt"));
        // While Warnings is on, exactly one box appears for the failed feed. Its text starts with
        // the message, then the URL, then a blank line.
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].startsWith("Fehler beim Laden des Feeds: \n" + server.url("/missing") + "\n\n"))
            << answers.texts()[0].toStdString();
        EXPECT_EQ(answers.titles(), QStringList{"Fehler"});
    }
    // ... the image's always, after the other fields are filled.
    Settings.Warnings = false;
    {
        ModalAnswers answers;
        // The image's error box comes even with warnings off; here it is answered with
        // "Abbrechen".
        answers.clickButton("Abbrechen");
        EXPECT_TRUE(LoadInfos("/noimage", "Ohne Bild", "RSS-Feed"));
        // The image box comes only after the fields are filled, so the test waits until the queued
        // answer has been used.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 20'000));
        EXPECT_EQ(answers.titles(), QStringList{"Fehler"});
    }
    // A failed image download leaves the logo empty.
    EXPECT_TRUE(pages.ui->imgFeedLogo->pixmap().isNull());
}

TEST_F(FeedInformationTest, ThePanelShowsWhyAFeedIsAskedLessOften)
{
    server.route("/hints.xml",
                 {{"body", Rss(R"(xmlns:sy="http://purl.org/rss/1.0/modules/syndication/")",
                               "<title>Mit Hinweisen</title><ttl>60</ttl>"
                               "<skipHours><hour>23</hour><hour>0</hour></skipHours>"
                               "<skipDays><day>Saturday</day><day>Sunday</day></skipDays>"
                               "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>")}});
    server.route("/plain.xml", {{"body", Rss({}, "<title>Ohne</title>")}});
    Subscribe({"/hints.xml", "/plain.xml"});

    ASSERT_TRUE(LoadInfos("/hints.xml", "Mit Hinweisen", "RSS-Feed"));
    // Skip hours are listed in ascending order (23 and 0 become "0, 23"), and the days appear in
    // German. updatePeriod "hourly" with updateFrequency 2 becomes "2-mal stündlich".
    const QString expected = "ttl 60 Min.; nicht um 0, 23 Uhr (GMT); nicht am Samstag, Sonntag; 2-mal stündlich";
    EXPECT_EQ(pages.ui->lblFeedHints->FullText(), expected);
    // The tooltip carries the same full text as the label.
    EXPECT_EQ(pages.ui->lblFeedHints->toolTip(), expected);

    ASSERT_TRUE(LoadInfos("/plain.xml", "Ohne", "RSS-Feed"));
    // A feed without any of these elements replaces the earlier hints with "keine Angaben" instead
    // of keeping them.
    EXPECT_EQ(pages.ui->lblFeedHints->FullText(), "keine Angaben");
}

#include "FeedInformationTest.moc"
