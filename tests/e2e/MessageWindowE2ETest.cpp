// End to end: the built program on a real X server under openbox, with one local feed. A click on
// a headline of the running bar opens the message window just below the bar; its menu's "Titel"
// puts that item's title on the X clipboard, and "next" shows the following item. Everything is
// driven and read from outside, with xdotool, xwininfo and xclip.

#include "DesktopTools.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>


namespace {

using namespace e2e;

constexpr int ItemCount = 12;
constexpr int BarHeight = 50;
constexpr int ButtonPanelWidth = 68;

// The first visible window named exactly `title`, or empty.
QString VisibleWindow(const QString &title)
{
    return Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}).split('\n').value(0).trimmed();
}

// One step of a hand on the mouse or keyboard, at a pace a hand could manage.
void Hand(const QStringList &step)
{
    Tool("xdotool", step);
    QThread::msleep(250);
}

QString ClipboardText()
{
    return Tool("xclip", {"-o", "-selection", "clipboard"});
}

class MessageWindowE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run inside scripts/with-display.sh";
        ASSERT_TRUE(home.isValid());
        WriteFeed();
        WriteSettings();

        // The program's own home, settings, data, cache and runtime folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const char *const folders[][2] = {{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                          {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto &[variable, name] : folders) {
            const QString folder = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(variable), folder);
        }
        // libxkbcommon-x11 reads a keymap name past its end inside Qt's connection set-up; not
        // the code under test.
        QString asan = environment.value("ASAN_OPTIONS");
        asan.replace("strict_string_checks=1", "strict_string_checks=0");
        environment.insert("ASAN_OPTIONS", asan);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(STRANDLINE_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted());
    }

    void TearDown() override
    {
        program.terminate();
        if (!program.waitForFinished(15000))
            program.kill();
        program.waitForFinished();
    }

    void WriteFeed()
    {
        QString items;
        for (int i = 1; i <= ItemCount; ++i)
            items += QStringLiteral("<item><title>Meldung %1</title><link>http://example.org/%1</link>"
                                    "<description>&lt;p&gt;Text %1&lt;/p&gt;</description></item>")
                         .arg(i);
        QFile file(home.filePath("meldungen.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<rss version=\"2.0\"><channel><title>Testkanal</title>%1</channel></rss>").arg(items).toUtf8());
    }

    void WriteSettings()
    {
        QDir().mkpath(home.filePath("config/Oberlinn/Strandline"));
        QFile file(home.filePath("config/Oberlinn/Strandline/2.0.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[General]\nPosition=Top\nMonitor=0\nHeight=%1\nFixed=1\nAutoHide=0\n"
                                  "ShowSubTicker=0\nShowButtons=1\nShowTickerOnNotify=0\nPlaySoundOnNotify=0\n"
                                  "TopSpeed=3\nDrawingStyle=0\nUpdate=Start\nWarnings=0\nMsgDock=1\n"
                                  "MsgWidth=500\nMsgHeight=300\n\n"
                                  "[Feeds]\nMeldungen\\URL=\"file://%2\"\nMeldungen\\Category=Test\n"
                                  "Meldungen\\Ticker=1\nMeldungen\\LimitType=0\nMeldungen\\Limit=0\n")
                       .arg(BarHeight)
                       .arg(home.filePath("meldungen.xml"))
                       .toUtf8());
    }

    // The bar once it is docked at the top of the screen.
    QString DockedBar()
    {
        QString bar;
        WaitFor([&] {
            bar = VisibleWindow(QStringLiteral("Strandline"));
            return !bar.isEmpty() && ClientRect(bar).topLeft() == QPoint(0, 0) && ClientRect(bar).height() == BarHeight;
        }, 30000);
        return bar;
    }

    // Clicks along the ticker band, from its right end leftwards, until a click meets a headline
    // and the message window appears; the mouse over the band holds the ticker still.
    QString ClickAHeadline(const QRect &bar)
    {
        const int y = bar.top() + bar.height() / 2;
        const int right = bar.right() - ButtonPanelWidth - 20;
        Hand({"mousemove", QString::number(right), QString::number(y)});
        QThread::msleep(1500);
        for (int x = right; x > bar.left(); x -= 45) {
            Hand({"mousemove", QString::number(x), QString::number(y)});
            Hand({"click", "1"});
            QString window;
            if (WaitFor([&] { return !(window = VisibleWindow(QStringLiteral("frmMessage"))).isEmpty(); }, 600))
                return window;
            QThread::msleep(400);  // no double click with the next try
        }
        return QString();
    }

    // "Kopieren" > "Titel" from the window's menu button, by the keyboard once the menu is open.
    QString CopyTitle(const QRect &window)
    {
        Tool("xclip", {"-selection", "clipboard", "/dev/null"});
        Hand({"mousemove", QString::number(window.left() + window.width() - 34 + 6), QString::number(window.top() + 12)});
        Hand({"click", "1"});
        for (const char *key : {"Down", "Right", "Down", "Return"})
            Hand({"key", key});
        QString title;
        WaitFor([&] { return (title = ClipboardText()).startsWith(QStringLiteral("Meldung")); }, 5000);
        return title;
    }

    QTemporaryDir home;
    QProcess program;
};

TEST_F(MessageWindowE2E, AClickedHeadlineOpensBelowTheBarAndItsTitleGoesToTheClipboard)
{
    const QString barWindow = DockedBar();
    ASSERT_FALSE(barWindow.isEmpty()) << "the bar never docked";
    const QRect bar = ClientRect(barWindow);

    const QString message = ClickAHeadline(bar);
    ASSERT_FALSE(message.isEmpty()) << "no click opened the message window";
    QRect window;
    EXPECT_TRUE(WaitFor([&] {
        window = ClientRect(message);
        return window == QRect(bar.width() / 2 - 250, bar.bottom() + 1, 500, 300);
    })) << ::testing::PrintToString(window);

    const QString title = CopyTitle(window);
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("^Meldung (\\d+)$")).match(title);
    ASSERT_TRUE(number.hasMatch()) << title.toStdString();
    const int shown = number.captured(1).toInt();

    // The next button (the back button at the last item) shows the neighbour in the same place.
    const bool last = shown == ItemCount;
    const int button = last ? 72 : 59;  // lblBack, lblNext: distance of their left edge from the right
    Hand({"mousemove", QString::number(window.left() + window.width() - button + 6), QString::number(window.top() + 12)});
    Hand({"click", "1"});
    EXPECT_EQ(CopyTitle(window), QStringLiteral("Meldung %1").arg(last ? shown - 1 : shown + 1));
    EXPECT_EQ(ClientRect(message), window);
}

// The same program on a screen scaled by 1.5 (QT_SCALE_FACTOR for the program only): the message
// window's 500 x 300 logical pixels are 750 x 450 device pixels. Its minimum height, 150 logical
// pixels, is an odd 225 device pixels; the window manager sizes from there in Qt's steps of two.
class MessageWindowScaledE2E : public MessageWindowE2E {
protected:
    void SetUp() override
    {
        qputenv("QT_SCALE_FACTOR", "1.5");
        MessageWindowE2E::SetUp();
        qunsetenv("QT_SCALE_FACTOR");
    }
};

TEST_F(MessageWindowScaledE2E, TheWindowKeepsItsSizeInDevicePixels)
{
    QString barWindow;
    WaitFor([&] {
        barWindow = VisibleWindow(QStringLiteral("Strandline"));
        return !barWindow.isEmpty() && ClientRect(barWindow) == QRect(0, 0, 1920, 75);
    }, 30000);
    ASSERT_FALSE(barWindow.isEmpty()) << "the bar never docked";
    const QString message = ClickAHeadline(QRect(0, 0, 1920 - 51, 75));
    ASSERT_FALSE(message.isEmpty()) << "no click opened the message window";
    QRect window;
    EXPECT_TRUE(WaitFor([&] { return (window = ClientRect(message)) == QRect(585, 75, 750, 450); }))
        << ::testing::PrintToString(window);
}

} // namespace
