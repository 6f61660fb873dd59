// The message window's copy commands against the real clipboard of the test display: what they
// put there is read back by another X client, xclip, as a user's next paste would get it.

#include "message/DateFormats.h"
#include "message/MessageBrowser.h"
#include "message/MessageForm.h"
#include "settings/Settings.h"

#include <QAction>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The clipboard's content in `target` as xclip reads it. This process owns the clipboard and
// answers xclip from its event loop, which runs meanwhile.
QString Clipboard(const QString &target = QStringLiteral("UTF8_STRING"))
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target});
    if (!xclip.waitForStarted() || !QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10'000))
        return QStringLiteral("<xclip failed>");
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

class MessageClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings = MakeDefaultSettings(0, QRect(0, 0, 1280, 1024));
        window.SetDateFormats(TDateFormats::Of(QLocale(QLocale::German, QLocale::Germany)));
        item.Title = QStringLiteral("Zölle & <i>Handel</i>");
        item.Description = QStringLiteral("<p>Der <b>Text</b> mit Markup</p>");
        item.Link = QStringLiteral("http://example.org/meldung?id=1&x=\"2\"");
        item.PubDate = *TDateTime::fromFields(2024, 1, 5, 13, 45, 7);
        item.Author = QStringLiteral("Anna");
    }

    TFeedItem item;
    TfrmMessage window;
};

TEST_F(MessageClipboard, TheFieldCommandsCopyTheFieldsAsStored)
{
    window.ShowItem(TTickerItem{BandTop, 0}, item, QStringLiteral("<p>Seite</p>"));
    const struct {
        QAction *command;
        QString text;
    } cases[] = {
        {window.miCopyTitle, item.Title},
        {window.miCopyDate, QStringLiteral("05.01.24 13:45:07")},
        {window.miCopyBody, item.Description},
        {window.miCopyLink, item.Link},
    };
    for (const auto &c : cases) {
        c.command->trigger();
        EXPECT_EQ(Clipboard(), c.text) << c.command->text().toStdString();
    }

    // Midnight leaves the time out; empty fields give empty text.
    TFeedItem empty;
    empty.PubDate = *TDateTime::fromFields(2024, 1, 5);
    window.ShowItem(TTickerItem{BandTop, 0}, empty, QString());
    window.miCopyDate->trigger();
    EXPECT_EQ(Clipboard(), QStringLiteral("05.01.24"));
    window.miCopyTitle->trigger();
    EXPECT_EQ(Clipboard(), QString());
}

TEST_F(MessageClipboard, AllCopiesTheWholePageAsHtmlAndTextAndLeavesNoSelection)
{
    window.ShowItem(TTickerItem{BandTop, 0}, item,
                    QStringLiteral("<html><body><h1>Überschrift</h1><p>Ein <b>fetter</b> Satz.</p></body></html>"));
    window.miCopyAll->trigger();

    const QString targets = Clipboard(QStringLiteral("TARGETS"));
    EXPECT_TRUE(targets.contains(QStringLiteral("text/html"))) << targets.toStdString();
    const QString text = Clipboard();
    EXPECT_TRUE(text.contains(QStringLiteral("Überschrift"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ein fetter Satz."))) << text.toStdString();
    const QString html = Clipboard(QStringLiteral("text/html"));
    EXPECT_TRUE(html.contains(QStringLiteral("fetter</span>")) || html.contains(QStringLiteral("fetter</b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight"))) << html.toStdString();

    EXPECT_FALSE(window.wbBody->textCursor().hasSelection());
}

} // namespace
