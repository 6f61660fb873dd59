// "Informationen abrufen" when the answer comes late, against the real HTTP test server with
// delayed answers: an answer for a feed that is no longer the chosen one is dropped, the
// channel's image included.

#include "FeedDialogsTestSupport.h"
#include "http/HttpTestServer.h"

#include "settings/Settings.h"
#include "settingsdialog/FeedPages.h"
#include "ui_FeedPages.h"

#include <QBuffer>
#include <QImage>

using namespace feeddialogs;
using testsupport::HttpTestServer;

namespace {

// Longer than any answer of the server takes here, delay included.
constexpr int AnswerTime = 5'000;

QString Png()
{
    QImage image(QSize(40, 20), QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes);
}

QString Rss(const QString &channel)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel>%1</channel></rss>)")
        .arg(channel);
}

class LateChannelInformationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        ASSERT_TRUE(server.isRunning());
        server.route("/slow", {{"body", Rss("<title>Langsam</title><language>de</language>")}, {"delay", 1.0}});
        server.route("/pictured", {{"body", Rss(QStringLiteral("<title>Mit Bild</title><image><url>%1</url></image>")
                                                    .arg(server.url("/logo.png")))}});
        server.route("/logo.png", {{"body", Png()}, {"body_latin1", true}, {"delay", 1.0}});
        server.route("/other", {{"body", Rss("<title>Andere</title>")}});
        for (const QString path : {"/slow", "/pictured", "/other"})
            FeedPool.append(Entry(path, "Allgemein", 0, server.url(path)));
        pages.resize(377, 473);
        pages.show();
        pages.SubscriptionsLoaded();
        pages.PrepareForShow();
    }

    void Select(const QString &title)
    {
        for (int i = 0; i < pages.ui->lvFeedPool->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = pages.ui->lvFeedPool->topLevelItem(i);
            if (row->text(0) == title) {
                pages.ui->lvFeedPool->setCurrentItem(row);
                row->setSelected(true);
            }
        }
    }

    // Asks for the information of `title` and waits until the server has the request for `path`.
    void AskFor(const QString &title, const QString &path)
    {
        const int before = server.count("GET", path);
        Select(title);
        pages.ui->btnLoadFeedInfos->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", path) > before; }, 20'000));
    }

    HttpTestServer server;
    TFeedPages pages;
};

} // namespace

TEST_F(LateChannelInformationTest, AnAnswerForAFeedNoLongerChosenIsDropped)
{
    // Another feed chosen while the answer is on its way: the panel stays as it was.
    AskFor("/slow", "/slow");
    Select("/other");
    EXPECT_FALSE(QTest::qWaitFor([&] { return !pages.ui->lblFeedName->FullText().isEmpty(); }, AnswerTime))
        << pages.ui->lblFeedName->FullText().toStdString();
    EXPECT_TRUE(pages.ui->lblFeedLanguage->FullText().isEmpty());

    // No feed chosen at all: likewise.
    AskFor("/slow", "/slow");
    pages.ui->lvFeedPool->clearSelection();
    EXPECT_FALSE(QTest::qWaitFor([&] { return !pages.ui->lblFeedName->FullText().isEmpty(); }, AnswerTime));

    // The feed still chosen, also after the list was filled again: the answer is shown.
    AskFor("/slow", "/slow");
    pages.ShowFeedPool(AllCategoriesText());
    Select("/slow");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.ui->lblFeedName->FullText() == "Langsam"; }, 20'000));
    EXPECT_EQ(pages.ui->lblFeedLanguage->FullText(), "de");
}

TEST_F(LateChannelInformationTest, AnImageForAFeedNoLongerChosenIsDropped)
{
    AskFor("/pictured", "/pictured");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.ui->lblFeedName->FullText() == "Mit Bild"; }, 20'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/logo.png") == 1; }, 20'000));
    Select("/other");
    EXPECT_FALSE(QTest::qWaitFor([&] { return !pages.ui->imgFeedLogo->pixmap().isNull(); }, AnswerTime));

    // Still chosen: the image comes.
    AskFor("/pictured", "/pictured");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pages.ui->imgFeedLogo->pixmap().isNull(); }, 20'000));
}
