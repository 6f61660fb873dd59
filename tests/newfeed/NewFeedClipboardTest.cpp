// Pasting the address from the test display's real clipboard, which another X client (xclip)
// owns, as when the user copied a link in the browser.

#include "FeedDialogsTestSupport.h"
#include "ModalAnswers.h"

#include "newfeed/NewFeedForm.h"
#include "ui_NewFeedForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

using namespace feeddialogs;

namespace {

// xclip in the foreground, owning the clipboard until it is ended.
class ClipboardOwner {
public:
    // Starts xclip and hands it the content, so the clipboard stays owned by xclip for as long as
    // this object lives.
    ClipboardOwner(const QString &type, const QByteArray &content)
    {
        // With -quiet, xclip stays in the foreground, so the QProcess lives on and keeps the
        // selection.
        m_xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-t", type, "-i"});
        m_xclip.waitForStarted();
        m_xclip.write(content);
        // Closing stdin ends xclip's input; only then does it take the clipboard and serve the
        // content.
        m_xclip.closeWriteChannel();
    }
    ~ClipboardOwner()
    {
        // Killing xclip gives up ownership, so the next test does not see this content.
        m_xclip.kill();
        m_xclip.waitForFinished();
    }

private:
    QProcess m_xclip;
};

bool ClipboardOffers(const QString &format)
{
    // Ownership passes to xclip asynchronously, so the display is polled for up to 20 seconds
    // until it offers the format.
    return QTest::qWaitFor([&] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->formats().contains(format);
    }, 20'000);
}

class NewFeedClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

} // namespace

TEST_F(NewFeedClipboardTest, PastingReplacesTheWholeAddress)
{
    ClipboardOwner owner("UTF8_STRING", "http://zwischenablage.example/feed?x=ü");
    ASSERT_TRUE(ClipboardOffers("text/plain"));
    TNewFeedForm form(AllCategoriesText());
    form.show();
    form.ui->URLedit->setText("http://alt.example/");
    // A partial selection is set so the test shows that pasting replaces all of the text, not just
    // the selected part.
    form.ui->URLedit->setSelection(7, 3);
    form.ui->CopyButton->click();
    EXPECT_EQ(form.ui->URLedit->text(), "http://zwischenablage.example/feed?x=ü");
}

TEST_F(NewFeedClipboardTest, AClipboardWithoutTextLeavesTheAddressAndSaysSo)
{
    ClipboardOwner owner("image/png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_TRUE(ClipboardOffers("image/png"));
    TNewFeedForm form(AllCategoriesText());
    form.show();
    form.ui->URLedit->setText("http://alt.example/");
    ModalAnswers answers;
    // The answer is queued before the click, because the modal error box would otherwise block the
    // click.
    answers.clickButton("Abbrechen");
    form.ui->CopyButton->click();
    EXPECT_EQ(answers.texts(), QStringList{"Die Zwischenablage enthält keinen Text!"});
    EXPECT_EQ(answers.titles(), QStringList{"Fehler"});
    EXPECT_EQ(form.ui->URLedit->text(), "http://alt.example/");
}
