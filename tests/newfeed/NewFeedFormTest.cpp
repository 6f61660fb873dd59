// The new feed dialog driven as a user would: fields typed, buttons clicked, boxes answered;
// the name fetched from the real HTTP test server and from a local file.

#include "FeedDialogsTestSupport.h"
#include "ModalAnswers.h"
#include "TestSupport.h"
#include "http/HttpTestServer.h"

#include "newfeed/NewFeedForm.h"
#include "settings/Settings.h"
#include "ui_NewFeedForm.h"

#include <QFile>
#include <QTcpServer>

using namespace feeddialogs;
using testsupport::HttpTestServer;

namespace {

const QString NoAddress = QStringLiteral("Bitte geben Sie zuerst ein URI für den Feed an.");
const QString NameTaken = QStringLiteral("Ein Feed mit diesem Namen wurde bereits hinzugefügt!");
const QString NoName = QStringLiteral("Bitte geben Sie einen Titel für den Feed ein!");
const QString NoFeedOnPage = QStringLiteral("Auf dieser Seite wurde kein Feed gefunden.");

class NewFeedFormTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }

    void Type(TNewFeedForm &form, const QString &link, const QString &title)
    {
        form.ui->URLedit->setText(link);
        form.ui->TitleEdit->setText(title);
    }
};

} // namespace

TEST_F(NewFeedFormTest, TheDialogAsTheUserSeesIt)
{
    TNewFeedForm form(AllCategoriesText());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Neuen RSS Feed anlegen");
    EXPECT_EQ(form.ui->GroupBox1->title(), "Neuer RSS Feed:");
    EXPECT_EQ(form.ui->CopyButton->toolTip(), "Aus Zwischenablage einfügen");
    EXPECT_EQ(form.ui->OpenLocalFeed->toolTip(), "Lokale Datei öffnen");
    EXPECT_EQ(form.ui->ExtractTitleButton->toolTip(), "Aus der XML-Datei auslesen");
    EXPECT_EQ(form.ui->OKButton->text(), "OK");
    EXPECT_EQ(form.ui->CancelButton->text(), "Abbruch");
    EXPECT_FALSE(form.ui->CopyButton->icon().isNull());
    // Nothing is clipped: the dialog is at least as large as designed.
    EXPECT_GE(form.width(), 295);
    EXPECT_GE(form.height(), 140);
    // A local file is only offered in the lock-down mode.
    EXPECT_TRUE(form.ui->OpenLocalFeed->isHidden());

    form.ui->CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(FeedPool.isEmpty());
}

TEST_F(NewFeedFormTest, ConfirmingChecksTheAddressThenTheNameThenAppends)
{
    // "OK" looks at a web address first; one that cannot be read (nothing listens on the
    // discard port) is taken as typed.
    const QString unreadable = QStringLiteral("http://127.0.0.1:9/rss");
    FeedPool.append(Entry("Tagesblatt", "Allgemein", 1));
    const struct {
        QString link, title;
        QStringList messages;
        bool closes;
        int poolSize;
    } cases[] = {
        {"", "", {NoAddress}, false, 1},                         // only the address is reported
        {"", "Neu", {NoAddress}, false, 1},
        {unreadable, "Tagesblatt", {NameTaken}, true, 1},  // closes, adds nothing
        {unreadable, "", {NoName}, false, 1},
        {unreadable, "tagesblatt", {}, true, 2},     // letter case makes it another name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.link + " / " + c.title).toStdString());
        TNewFeedForm form(AllCategoriesText());
        form.show();
        Type(form, c.link, c.title);
        ModalAnswers answers;
        for (int i = 0; i < c.messages.size(); ++i)
            answers.clickButton("Abbrechen");
        form.ui->OKButton->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0 && form.isVisible() != c.closes; }, 20'000));
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(form.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
        EXPECT_EQ(FeedPool.size(), c.poolSize);
    }
    TFeedClass added;
    added.Title = "tagesblatt";
    added.Link = unreadable;
    added.Category = "Allgemein";
    added.Ticker = 0;
    added.LimitType = 0;
    added.Limit = 1;
    EXPECT_EQ(FeedPool.last(), added);
}

TEST_F(NewFeedFormTest, OkLooksAtAWebSitesAddressBeforeItStoresIt)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    server.route("/", {{"headers", QJsonObject{{"Content-Type", "text/html"}}},
                       {"body", "<html><head><link rel=\"alternate\" type=\"application/atom+xml\" "
                                "title=\"Meldungen\" href=\"/atom.xml\"></head><body></body></html>"}});
    server.route("/atom.xml", {{"body", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Hafenblatt</title></feed>"}});

    // The site's address with a name of the user's own: the first "OK" finds the feed and stays.
    TNewFeedForm form(AllCategoriesText());
    form.show();
    Type(form, server.url("/"), "Mein Blatt");
    form.ui->OKButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ui->URLedit->text() == server.url("/atom.xml"); }, 20'000));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ui->FoundFeedLabel->isVisible());
    EXPECT_TRUE(FeedPool.isEmpty());
    EXPECT_EQ(form.ui->TitleEdit->text(), "Mein Blatt");

    // The second stores the feed under the user's name; a feed's address closes at the first.
    form.ui->OKButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 20'000));
    ASSERT_EQ(FeedPool.size(), 1);
    EXPECT_EQ(FeedPool[0].Link, server.url("/atom.xml"));
    EXPECT_EQ(FeedPool[0].Title, "Mein Blatt");

    TNewFeedForm direct(AllCategoriesText());
    direct.show();
    Type(direct, server.url("/atom.xml"), "Direkt");
    direct.ui->OKButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !direct.isVisible(); }, 20'000));
    ASSERT_EQ(FeedPool.size(), 2);
    EXPECT_EQ(FeedPool[1].Link, server.url("/atom.xml"));
}

TEST_F(NewFeedFormTest, TheNewFeedTakesTheCategoryOfTheFilter)
{
    for (const QString filter : {"Alle anzeigen", "Allgemein", "Sport & Spiel"}) {
        TNewFeedForm form(filter);
        form.show();
        Type(form, "http://127.0.0.1:9/" + filter, filter + " feed");
        form.ui->OKButton->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 20'000));
        ASSERT_FALSE(FeedPool.isEmpty());
        EXPECT_EQ(FeedPool.last().Category, filter == "Alle anzeigen" ? "Allgemein" : filter);
        EXPECT_EQ(FeedPool.last().Title, filter + " feed");
    }
    EXPECT_EQ(FeedPool.size(), 3);
}

TEST_F(NewFeedFormTest, ALocalFileBecomesAFileAddressInTheLockDown)
{
    EXPECT_EQ(LocalFeedLink("/home/u/a.xml"), "file:///home/u/a.xml");
    EXPECT_EQ(LocalFeedLink("C:\\Feeds\\a.xml"), "file:///C:/Feeds/a.xml");

    Settings.Active = true;
    const QString path = ScratchFile("lokal.xml");
    WriteFile(path, "<rss><channel><title>Lokal</title></channel></rss>");
    TNewFeedForm form("Allgemein");
    UseQtFileDialog(form.OpenFeedDialog);
    form.show();
    ASSERT_TRUE(form.ui->OpenLocalFeed->isVisible());
    form.ui->URLedit->setText("http://vorher.example/");
    {
        ModalAnswers answers;
        answers.answer(PickFile(path));
        form.ui->OpenLocalFeed->click();
    }
    EXPECT_EQ(form.ui->URLedit->text(), "file://" + path);
    // The download reads that address from disk.
    form.ui->ExtractTitleButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Lokal"; }, 20'000));

    // A cancelled file dialog leaves the address alone.
    {
        ModalAnswers answers;
        answers.answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        form.ui->OpenLocalFeed->click();
    }
    EXPECT_EQ(form.ui->URLedit->text(), "file://" + path);
}

TEST_F(NewFeedFormTest, TheNameComesFromTheDocumentCleanedToOneLine)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    QFile fixture(testsupport::fixture("feeds/rss.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    server.route("/rss.xml", {{"body", QString::fromUtf8(fixture.readAll())}});
    server.route("/page", {{"body", "<notiz>Keine Nachrichten</notiz>"}});
    server.route("/missing", {{"status", 404}});

    TNewFeedForm form(AllCategoriesText());
    form.show();
    {
        ModalAnswers answers;
        answers.clickButton("Abbrechen");
        form.ui->ExtractTitleButton->click();
        EXPECT_EQ(answers.texts(), QStringList{NoAddress});
    }
    // The channel title is written across two lines.
    form.ui->URLedit->setText(server.url("/rss.xml"));
    form.ui->ExtractTitleButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Stadtanzeiger – Lokales"; }, 20'000))
        << form.ui->TitleEdit->text().toStdString();

    // A document that is no feed, and no document at all, empty the name.
    form.ui->URLedit->setText(server.url("/page"));
    form.ui->ExtractTitleButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text().isEmpty(); }, 20'000));
    Settings.Warnings = false;
    form.ui->TitleEdit->setText("Vorher");
    form.ui->URLedit->setText(server.url("/missing"));
    form.ui->ExtractTitleButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text().isEmpty(); }, 20'000));
    EXPECT_EQ(server.count("GET", "/missing"), 1);
}

TEST_F(NewFeedFormTest, TheNameIsFetchedThroughTheUsersProxy)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    server.route("/rss.xml", {{"body", "<rss><channel><title>Direkt</title></channel></rss>"}});
    // A proxy that is not there: the fetch must fail, where a direct one would succeed.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Settings.ProxyUse = true;
    Settings.ProxyHost = "127.0.0.1";
    Settings.ProxyPort = port;

    TNewFeedForm form(AllCategoriesText());
    form.show();
    form.ui->TitleEdit->setText("Vorher");
    form.ui->URLedit->setText(server.url("/rss.xml"));
    ModalAnswers answers;
    answers.clickButton("OK");
    form.ui->ExtractTitleButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text().isEmpty(); }, 20'000));
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].startsWith("Fehler beim Laden des Feeds: ")) << answers.texts()[0].toStdString();
    EXPECT_EQ(server.count("GET", "/rss.xml"), 0);
}

TEST_F(NewFeedFormTest, ANameArrivingAfterTheDialogIsGoneIsDropped)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    server.route("/slow.xml", {{"body", "<rss><channel><title>Spät</title></channel></rss>"}, {"delay", 0.5}});
    server.route("/fast.xml", {{"body", "<rss><channel><title>Schnell</title></channel></rss>"}});
    {
        TNewFeedForm form(AllCategoriesText());
        form.ui->URLedit->setText(server.url("/slow.xml"));
        form.ui->ExtractTitleButton->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/slow.xml") == 1; }, 20'000));
    }
    // A later fetch supersedes an earlier one that is still on its way.
    TNewFeedForm form(AllCategoriesText());
    form.ui->URLedit->setText(server.url("/slow.xml"));
    form.ui->ExtractTitleButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/slow.xml") == 2; }, 20'000));
    form.ui->URLedit->setText(server.url("/fast.xml"));
    form.ui->ExtractTitleButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Schnell"; }, 20'000));
    // Wait for a third, slow fetch to land; the superseded one answered before it.
    TNewFeedForm other(AllCategoriesText());
    other.ui->URLedit->setText(server.url("/slow.xml"));
    other.ui->ExtractTitleButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.ui->TitleEdit->text() == "Spät"; }, 20'000));
    EXPECT_EQ(form.ui->TitleEdit->text(), "Schnell");
}

// The name arrives late (the server answers after a second): what the user typed meanwhile
// stays, and a name for an address the field no longer holds is not taken.
TEST_F(NewFeedFormTest, ALateNameNeverOverwritesWhatTheUserTypedMeanwhile)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    server.route("/slow.xml", {{"body", "<rss><channel><title>Spät</title></channel></rss>"}, {"delay", 1.0}});
    // Longer than any answer of the server takes here, delay included.
    constexpr int answerTime = 5'000;
    TNewFeedForm form(AllCategoriesText());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto fetchSlow = [&] {
        const int before = server.count("GET", "/slow.xml");
        form.ui->URLedit->setText(server.url("/slow.xml"));
        form.ui->ExtractTitleButton->click();
        return QTest::qWaitFor([&] { return server.count("GET", "/slow.xml") > before; }, 20'000);
    };

    // A name typed while the answer is on its way.
    ASSERT_TRUE(fetchSlow());
    QTest::keyClicks(form.ui->TitleEdit, "Meine Zeitung");
    EXPECT_FALSE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() != "Meine Zeitung"; }, answerTime))
        << form.ui->TitleEdit->text().toStdString();

    // Another address typed meanwhile: the name is not that address's.
    form.ui->TitleEdit->clear();
    ASSERT_TRUE(fetchSlow());
    form.ui->URLedit->setText(server.url("/other.xml"));
    EXPECT_FALSE(QTest::qWaitFor([&] { return !form.ui->TitleEdit->text().isEmpty(); }, answerTime))
        << form.ui->TitleEdit->text().toStdString();

    // Left alone, the late name replaces the one there was when it was asked for.
    form.ui->TitleEdit->setText("Vorher");
    ASSERT_TRUE(fetchSlow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Spät"; }, 20'000));
}

// An address that is a web page: its feeds are found, the address replaced or chosen from them,
// and the name taken from the feed.
TEST_F(NewFeedFormTest, AWebPageGivesItsFeed)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    const QJsonObject html{{"Content-Type", "text/html"}};
    const auto page = [](const QString &links) {
        return QStringLiteral("<!DOCTYPE html><html><head><title>Tagesblatt</title>%1</head><body>Text</body></html>")
            .arg(links);
    };
    const auto rss = [](const QString &title) {
        return QStringLiteral("<rss><channel><title>%1</title></channel></rss>").arg(title);
    };
    server.route("/one.html", {{"headers", html},
                               {"body", page("<link rel=\"alternate\" type=\"application/rss+xml\" "
                                             "title=\"Alle Meldungen\" href=\"/feeds/all.xml\">")}});
    server.route("/several.html",
                 {{"headers", html},
                  {"body", page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Politik\" href=\"p.xml\">"
                                "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"s.atom\">")}});
    server.route("/none.html", {{"headers", html}, {"body", page("<link rel=\"icon\" href=\"i.png\">")}});
    server.route("/feeds/all.xml", {{"body", rss("Alles aus dem Tagesblatt")}});
    server.route("/p.xml", {{"body", rss("Politik im Tagesblatt")}});
    server.route("/s.atom", {{"body", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Sport</title></feed>"}});

    TNewFeedForm form(AllCategoriesText());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.ui->FoundFeedLabel->isHidden());
    EXPECT_TRUE(form.ui->FoundFeedsList->isHidden());

    // One feed: it replaces the address, a line says so, the name is the feed's.
    form.ui->URLedit->setText(server.url("/one.html"));
    form.ui->ExtractTitleButton->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Alles aus dem Tagesblatt"; }, 20'000))
        << form.ui->TitleEdit->text().toStdString();
    EXPECT_EQ(form.ui->URLedit->text(), server.url("/feeds/all.xml"));
    EXPECT_TRUE(form.ui->FoundFeedLabel->isVisible());
    EXPECT_EQ(form.ui->FoundFeedLabel->text(), "Die Adresse ist eine Webseite; ihr Feed „Alle Meldungen“ wurde eingesetzt.");
    EXPECT_TRUE(form.ui->FoundFeedsList->isHidden());

    // Several: a choice of their titles, else their addresses; the choice fills the address. The
    // name taken from the last feed goes.
    form.ui->URLedit->setText(server.url("/several.html"));
    form.ui->ExtractTitleButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ui->FoundFeedsList->isVisible(); }, 20'000));
    EXPECT_EQ(form.ui->FoundFeedLabel->text(), "Die Adresse ist eine Webseite mit 2 Feeds. Bitte wählen Sie einen aus:");
    ASSERT_EQ(form.ui->FoundFeedsList->count(), 2);
    EXPECT_EQ(form.ui->FoundFeedsList->item(0)->text(), "Politik");
    EXPECT_EQ(form.ui->FoundFeedsList->item(1)->text(), server.url("/s.atom"));
    EXPECT_EQ(form.ui->URLedit->text(), server.url("/several.html"));
    EXPECT_TRUE(form.ui->TitleEdit->text().isEmpty());
    const QRect second = form.ui->FoundFeedsList->visualItemRect(form.ui->FoundFeedsList->item(1));
    QTest::mouseClick(form.ui->FoundFeedsList->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(form.ui->URLedit->text(), server.url("/s.atom"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Sport"; }, 20'000));
    form.ui->FoundFeedsList->setCurrentRow(0);
    EXPECT_EQ(form.ui->URLedit->text(), server.url("/p.xml"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->TitleEdit->text() == "Politik im Tagesblatt"; }, 20'000));
    // An address of the user's own ends the offer.
    QTest::keyClick(form.ui->URLedit, Qt::Key_X);
    EXPECT_TRUE(form.ui->FoundFeedsList->isHidden());
    EXPECT_TRUE(form.ui->FoundFeedLabel->isHidden());

    // None: the error box, the address as it was.
    form.ui->URLedit->setText(server.url("/none.html"));
    {
        ModalAnswers answers;
        answers.clickButton("Abbrechen");
        form.ui->ExtractTitleButton->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 20'000));
        EXPECT_EQ(answers.texts(), QStringList{NoFeedOnPage});
    }
    EXPECT_EQ(form.ui->URLedit->text(), server.url("/none.html"));
    EXPECT_TRUE(form.ui->FoundFeedsList->isHidden());

    // Handed in from outside: the address is filled in and looked at at once.
    form.ProposeAddress(server.url("/one.html"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ui->URLedit->text() == server.url("/feeds/all.xml"); }, 20'000));
}

// A page whose feed is a page again: a page naming itself, or two naming each other, are looked
// at once each, and the dialog says it found no feed.
TEST_F(NewFeedFormTest, APageWhoseFeedIsAPageIsNotFollowedOnAndOn)
{
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    const QJsonObject html{{"Content-Type", "text/html"}};
    const auto page = [](const QString &href) {
        return QStringLiteral("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"%1\"></head>")
            .arg(href);
    };
    for (const char *path : {"/self.html", "/ping.html"}) {
        SCOPED_TRACE(path);
        server.clear();  // the log with the routes
        server.route("/self.html", {{"headers", html}, {"body", page("/self.html")}});
        server.route("/ping.html", {{"headers", html}, {"body", page("/pong.html")}});
        server.route("/pong.html", {{"headers", html}, {"body", page("/ping.html")}});
        TNewFeedForm form(AllCategoriesText());
        form.show();
        ModalAnswers answers;
        answers.clickButton("Abbrechen");
        form.ProposeAddress(server.url(path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 20'000));
        EXPECT_EQ(answers.texts(), QStringList{NoFeedOnPage});
        QTest::qWait(1'000);
        EXPECT_LE(server.requests().size(), 2);
    }
}
