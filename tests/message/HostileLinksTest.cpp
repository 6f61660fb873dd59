// Links from feeds and item pages on their way to the real browser launcher: a scratch desktop
// profile registers a program that records its arguments as the handler of every scheme a
// hostile feed might use, so that whatever gets through is seen. Only absolute web, news and mail
// URLs may arrive, written back in full, never anything the browser could read as an option.

#include "../platform/XdgTestProfile.h"
#include "MainWindowWithMessageFixture.h"

#include "message/MessageBrowser.h"
#include "message/MessageForm.h"
#include "message/OpenInExternalBrowser.h"
#include "platform/xdg/XdgExternalBrowser.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

struct TLinkCase {
    QString Link;
    // What the browser gets; empty: refused, nothing starts.
    QString Arrives;
};

// The one table of links, hostile and sound, that every path below is fed.
std::vector<TLinkCase> LinkCases(const QString &canary)
{
    return {
        // Options for the browser (Chromium's --gpu-launcher starts the program it names).
        {QStringLiteral("--gpu-launcher=%1").arg(canary), {}},
        {QStringLiteral("-new-window"), {}},
        // Relative and scheme-less.
        {QStringLiteral("item/42.html"), {}},
        {QStringLiteral("/etc/hostname"), {}},
        {QStringLiteral("www.example.org/a:b"), {}},
        {QStringLiteral("//example.org/a"), {}},
        {QStringLiteral("http:/example.org/a"), {}},
        {QStringLiteral("http:--gpu-launcher=x"), {}},
        // Local files, scripts and other programs' schemes.
        {QStringLiteral("file:///etc/hostname"), {}},
        {QStringLiteral("FILE:///etc/passwd"), {}},
        {QStringLiteral("javascript:alert(1)"), {}},
        {QStringLiteral("smb://server/share"), {}},
        {QStringLiteral("steam://run/1"), {}},
        {QStringLiteral("x-custom:--payload"), {}},
        {QStringLiteral("mailto://--x"), {}},
        // Blanks, control characters, line breaks.
        {QStringLiteral(" http://example.org/a"), {}},
        {QStringLiteral("\thttp://example.org/a"), {}},
        {QStringLiteral("\x01http://example.org/a"), {}},
        {QStringLiteral("http://example.org/a\x7f"), {}},
        {QStringLiteral("http://example.org/a\n--gpu-launcher=%1").arg(canary), {}},
        {QStringLiteral("http://example.org/a\r\nb"), {}},
        {QStringLiteral("http://example.org/a b"), {}},
        {QString(), {}},
        // Sound links, written back in full.
        {QStringLiteral("http://example.org/a?b=1#c"), QStringLiteral("http://example.org/a?b=1#c")},
        {QStringLiteral("HTTPS://Example.org/B"), QStringLiteral("https://example.org/B")},
        {QStringLiteral("ftp://example.org/c"), QStringLiteral("ftp://example.org/c")},
        {QStringLiteral("news://news.example.org/d"), QStringLiteral("news://news.example.org/d")},
        {QStringLiteral("news:comp.lang.c"), QStringLiteral("news:comp.lang.c")},
        {QStringLiteral("mailto:leser@example.org"), QStringLiteral("mailto:leser@example.org")},
        {QStringLiteral("http://example.org/?q=\"x\""), QStringLiteral("http://example.org/?q=%22x%22")},
        {QStringLiteral("http://example.org/%C3%A4"), QStringLiteral("http://example.org/%C3%A4")},
    };
}

QString Printable(const QString &text)
{
    QString printable;
    for (const QChar c : text)
        printable += c.unicode() < 0x20 || c.unicode() == 0x7f ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return printable;
}

// A desktop profile whose every scheme handler, and $BROWSER, records its arguments: each start
// appends them to one log, NUL-separated, ended by a record separator.
class TRecordingDesktop {
public:
    TRecordingDesktop()
    {
        m_recorder = profile.Write(QStringLiteral("my browser/record"),
                                   QStringLiteral("#!/bin/sh\nlog=$1\nshift\nprintf '%s\\0' \"$@\" > \"$log.$$\"\n"
                                                  "printf '\\036' >> \"$log.$$\"\ncat \"$log.$$\" >> \"$log\"\nrm \"$log.$$\"\n"),
                                   true);
        profile.WriteEntry(QStringLiteral("recorder.desktop"), QStringLiteral("\"%1\" \"%2\" %u").arg(m_recorder, Log()));
        QString mimeApps = QStringLiteral("[Default Applications]\n");
        for (const char *scheme : {"http", "https", "ftp", "news", "mailto", "file", "javascript", "smb", "steam",
                                   "x-custom", "sentinel"})
            mimeApps += QStringLiteral("x-scheme-handler/%1=recorder.desktop\n").arg(QLatin1String(scheme));
        profile.WriteMimeApps(QStringLiteral("config/mimeapps.list"), mimeApps);
        profile.Environment().insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
        profile.Environment().insert(QStringLiteral("BROWSER"), QStringLiteral("%1 %2").arg(m_recorder, Log()));
        browser = XdgExternalBrowser(profile.Environment());
    }

    QString Log() const { return profile.Path("log"); }
    QString Canary() const { return profile.Path("canary"); }

    // The argument lists of every start so far, once a last start on "sentinel:end" has arrived
    // (starts are detached: anything started before it has had its time). On a busy machine an
    // earlier start may still write its line after the sentinel's.
    QList<QStringList> Starts()
    {
        EXPECT_TRUE(browser.Launch(QStringLiteral("sentinel:end")).Started());
        QList<QStringList> starts;
        const bool ended = QTest::qWaitFor([&] {
            starts = Read();
            return starts.contains(QStringList{QStringLiteral("sentinel:end")});
        }, 10'000);
        EXPECT_TRUE(ended);
        QTest::qWait(200);
        starts = Read();
        starts.removeAll(QStringList{QStringLiteral("sentinel:end")});
        QFile::remove(Log());
        return starts;
    }

    TXdgTestProfile profile;
    XdgExternalBrowser browser;

private:
    QList<QStringList> Read() const
    {
        QFile file(Log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> starts;
        for (const QByteArray &record : file.readAll().split('\036')) {
            if (record.isEmpty())
                continue;
            QStringList arguments;
            for (const QByteArray &argument : record.split('\0'))
                arguments << QString::fromUtf8(argument);
            arguments.removeLast();  // after the last NUL
            starts << arguments;
        }
        return starts;
    }

    QString m_recorder;
};

// One start of the browser on `url`; none for an empty one.
QList<QStringList> StartsFor(const QString &url)
{
    return url.isEmpty() ? QList<QStringList>{} : QList<QStringList>{{url}};
}

TEST(HostileLinks, TheLauncherOfTheDoubleClickStartsTheBrowserOnAbsoluteWebNewsAndMailUrlsOnly)
{
    TRecordingDesktop desktop;
    const std::vector<TLinkCase> cases = LinkCases(desktop.Canary());
    for (const TLinkCase &c : cases) {
        SCOPED_TRACE(Printable(c.Link).toStdString());
        EXPECT_EQ(BrowserUrl(BrowserArgument(c.Link)).value_or(QString()), c.Arrives);
        const std::optional<TBrowserLaunch> launch = LaunchExternalBrowser(&desktop.browser, c.Link);
        EXPECT_EQ(launch.has_value(), !c.Arrives.isEmpty());
        EXPECT_EQ(desktop.Starts(), StartsFor(c.Arrives));
    }
    EXPECT_FALSE(QFileInfo::exists(desktop.Canary()));
}

TEST(HostileLinks, LinksOfTheItemPageReachTheBrowserOnlyAsAbsoluteWebNewsAndMailUrls)
{
    TRecordingDesktop desktop;
    const std::vector<TLinkCase> cases = LinkCases(desktop.Canary());
    Settings = MakeDefaultSettings(0, QGuiApplication::primaryScreen()->geometry());
    TfrmMessage window;
    window.SetBrowser(&desktop.browser);
    window.ShowItem(TTickerItem{0, 0}, TFeedItem{}, QStringLiteral("<p>Seite</p>"));
    // No box may stay open: a refused link is no failure to report.
    int boxes = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&boxes] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            ++boxes;
            box->close();
        }
    });
    watcher.start(10);
    for (const TLinkCase &c : cases) {
        SCOPED_TRACE(Printable(c.Link).toStdString());
        // Handed on directly, and clicked in the page, which gives the address as its link
        // resolves: percent-encoded where the link holds blanks or control characters. Only
        // the five prefixes leave the page.
        OpenInExternalBrowser(&desktop.browser, &window, c.Link);
        QList<QStringList> expected = StartsFor(c.Arrives);
        const QUrl clicked(c.Link);
        emit window.wbBody->anchorClicked(clicked);
        if (IsExternalLink(clicked.toString()))
            expected += StartsFor(BrowserUrl(BrowserArgument(clicked.toString())).value_or(QString()));
        QList<QStringList> starts = desktop.Starts();
        std::sort(starts.begin(), starts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(starts, expected);
        for (const QStringList &start : starts) {
            ASSERT_EQ(start.size(), 1);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(https?|ftp|news|mailto):[\\x21-\\x7e]+$")).match(start[0]).hasMatch())
                << start[0].toStdString();
        }
        EXPECT_EQ(window.wbBody->toPlainText(), QStringLiteral("Seite"));
    }
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(QFileInfo::exists(desktop.Canary()));
}

class HostileLinksInTheMainWindow : public MainWindowWithMessage {};

QString XmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

TEST_F(HostileLinksInTheMainWindow, ADoubleClickOnAHeadlineStartsTheBrowserOnSoundLinksOnly)
{
    TRecordingDesktop desktop;
    const std::vector<TLinkCase> cases = LinkCases(desktop.Canary());
    QString items;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // XML cannot hold most control characters: those links reach the launcher's test only.
        if (std::any_of(cases[i].Link.begin(), cases[i].Link.end(),
                        [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }))
            continue;
        items += QStringLiteral("<item><title>t%1</title><link>%2</link></item>").arg(i).arg(XmlEscaped(cases[i].Link));
    }
    QFile feed(cacheFolder.filePath(QStringLiteral("links.xml")));
    ASSERT_TRUE(feed.open(QIODevice::WriteOnly));
    feed.write(QStringLiteral("<rss version=\"2.0\"><channel><title>C</title>%1</channel></rss>").arg(items).toUtf8());
    feed.close();
    TopFeeds = {subscriptionOf(QStringLiteral("Links"), QStringLiteral("file://") + feed.fileName())};

    TMainWindowServices services = Services();
    services.Browser = &desktop.browser;
    ShowWithServices(services);
    const TFeedItems &shown = frmMain->TopItems();
    ASSERT_FALSE(shown.isEmpty());

    int hostile = 0;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const TLinkCase &c = cases.at(shown[index].Title.mid(1).toUInt());
        SCOPED_TRACE(Printable(shown[index].Link).toStdString());
        // The feed's reader may have trimmed the link: what counts is the link of the item.
        const QString arrives = shown[index].Link == c.Link ? c.Arrives : BrowserUrl(BrowserArgument(shown[index].Link)).value_or(QString());
        hostile += arrives.isEmpty() && shown[index].Link == c.Link ? 1 : 0;
        frmMain->TickerTickerTextDblClick(TTickerItem{BandTop, int(index)});
        const QList<QStringList> expected = arrives.isEmpty() ? QList<QStringList>{} : QList<QStringList>{{arrives}};
        EXPECT_EQ(desktop.Starts(), expected);
    }
    // The option-shaped, relative, file, script and custom links came through the feed as written.
    EXPECT_GE(hostile, 12);
    EXPECT_FALSE(QFileInfo::exists(desktop.Canary()));
}

} // namespace
