// The browser launcher on a scratch desktop profile: the registered browser is a script that
// records its arguments, started for real; without one, the real xdg-open takes the URL.

#include "PlatformTestSupport.h"
#include "XdgTestProfile.h"
#include "platform/xdg/XdgExternalBrowser.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class XdgExternalBrowserTest : public ::testing::Test {
protected:
    // Registers the recorder as the handler of `scheme`, with `arguments` (Exec syntax) after
    // the file it records to.
    void RegisterRecorder(const QString &scheme, const QString &arguments, const QString &id = QStringLiteral("web.desktop"))
    {
        profile.WriteEntry(id, QStringLiteral("\"%1\" \"%2\" %3").arg(profile.Recorder(), Record(), arguments));
        profile.WriteMimeApps(QStringLiteral("config/mimeapps.list"),
                              m_mimeApps += QStringLiteral("x-scheme-handler/%1=%2\n").arg(scheme, id));
    }

    QString Record() const { return profile.Path("record"); }

    // The arguments the recorder got at its next start; "(nothing)" when it did not run.
    QStringList RecordedArguments()
    {
        QFile record(Record());
        if (!WaitFor([&] { return record.exists(); }))
            return {QStringLiteral("(nothing)")};
        record.open(QIODevice::ReadOnly);
        QList<QByteArray> parts = record.readAll().split('\0');
        record.close();
        record.remove();
        parts.removeLast();
        QStringList arguments;
        for (const QByteArray &part : parts)
            arguments.append(QString::fromUtf8(part));
        return arguments;
    }

    TBrowserLaunch Launch(const QString &url) { return XdgExternalBrowser(profile.Environment()).Launch(url); }

    TXdgTestProfile profile;

private:
    QString m_mimeApps = QStringLiteral("[Default Applications]\n");
};

TEST_F(XdgExternalBrowserTest, StartsTheRegisteredBrowserWithTheUrlWhereTheFieldCodeStands)
{
    // The key file's escapes come first: "\\\\" in the file is one backslash in the argument.
    RegisterRecorder(QStringLiteral("http"), QStringLiteral(R"(--new-tab "x\\\\y" "a\sb" %u --last)"));
    const TBrowserLaunch launch = Launch(QStringLiteral("http://example.org/item?id=1"));
    EXPECT_EQ(launch.Via, TBrowserLaunch::TVia::BrowserCommand);
    EXPECT_EQ(launch.ErrorNumber, 0);
    EXPECT_EQ(RecordedArguments(),
              (QStringList{"--new-tab", R"(x\y)", "a b", "http://example.org/item?id=1", "--last"}));
}

TEST_F(XdgExternalBrowserTest, AppendsTheUrlWhenTheLineHasNoFieldCode)
{
    RegisterRecorder(QStringLiteral("http"), QStringLiteral("--flag"));
    EXPECT_TRUE(Launch(QStringLiteral("http://example.org/")).Started());
    EXPECT_EQ(RecordedArguments(), (QStringList{"--flag", "http://example.org/"}));
}

TEST_F(XdgExternalBrowserTest, HostileUrlsArriveAsOneArgumentUnchanged)
{
    RegisterRecorder(QStringLiteral("http"), QStringLiteral("%u"));
    const QString canary = profile.Path("canary");
    const QString urls[] = {
        QStringLiteral("http://example.org/a b  c"),
        QStringLiteral("http://example.org/?q='x';touch %1;echo").arg(canary),
        QStringLiteral("http://example.org/$(touch %1)`touch %1`").arg(canary),
        QStringLiteral("http://example.org/%22quoted%22 \"raw\" %u %% | touch %1 & > x").arg(canary),
    };
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_TRUE(Launch(url).Started());
        EXPECT_EQ(RecordedArguments(), QStringList{url});
    }
    EXPECT_FALSE(QFileInfo::exists(canary));
}

TEST_F(XdgExternalBrowserTest, TheHandlerOfTheUrlsScheme)
{
    RegisterRecorder(QStringLiteral("http"), QStringLiteral("browser %u"));
    RegisterRecorder(QStringLiteral("mailto"), QStringLiteral("mail %u"), QStringLiteral("mail.desktop"));
    EXPECT_TRUE(Launch(QStringLiteral("mailto:a@example.org")).Started());
    EXPECT_EQ(RecordedArguments(), (QStringList{"mail", "mailto:a@example.org"}));
    // Schemes are compared without regard to case.
    EXPECT_TRUE(Launch(QStringLiteral("HTTP://example.org/")).Started());
    EXPECT_EQ(RecordedArguments(), (QStringList{"browser", "HTTP://example.org/"}));
    // A text without one is no URL, and one that begins with "-" would be an option: nothing
    // starts, not even the desktop's "open".
    for (const QString &text : {QStringLiteral("www.example.org/a:b"), QStringLiteral("--gpu-launcher=x"), QString()}) {
        const TBrowserLaunch refused = Launch(text);
        EXPECT_EQ(refused.Via, TBrowserLaunch::TVia::BrowserCommand);
        EXPECT_EQ(refused.ErrorNumber, EINVAL);
    }
    EXPECT_TRUE(Launch(QStringLiteral("http://example.org/last")).Started());
    EXPECT_EQ(RecordedArguments(), (QStringList{"browser", "http://example.org/last"}));
}

TEST_F(XdgExternalBrowserTest, AProgramThatCannotStartReportsWhy)
{
    profile.WriteEntry(QStringLiteral("web.desktop"), QStringLiteral("\"%1\" %u").arg(profile.Path("no such browser")));
    profile.WriteEntry(QStringLiteral("plain.desktop"), profile.Write(QStringLiteral("not-executable"), "data") + " %u");
    profile.WriteEntry(QStringLiteral("unknown.desktop"), QStringLiteral("no-such-browser-on-the-path %u"));
    // Executable, but no program the system can run (no "#!" line).
    profile.WriteEntry(QStringLiteral("text.desktop"), profile.Write(QStringLiteral("text"), "data", true) + " %u");
    profile.WriteMimeApps(QStringLiteral("config/mimeapps.list"),
                          QStringLiteral("[Default Applications]\nx-scheme-handler/http=web.desktop\n"
                                         "x-scheme-handler/ftp=plain.desktop\nx-scheme-handler/news=unknown.desktop\n"
                                         "x-scheme-handler/gopher=text.desktop\n"));
    const TBrowserLaunch missing = Launch(QStringLiteral("http://example.org/"));
    EXPECT_EQ(missing.Via, TBrowserLaunch::TVia::BrowserCommand);
    EXPECT_EQ(missing.ErrorNumber, ENOENT);
    EXPECT_FALSE(missing.Started());
    EXPECT_EQ(Launch(QStringLiteral("ftp://example.org/")).ErrorNumber, EACCES);
    EXPECT_EQ(Launch(QStringLiteral("news://example.org/")).ErrorNumber, ENOENT);
    EXPECT_EQ(Launch(QStringLiteral("gopher://example.org/")).ErrorNumber, ENOEXEC);
}

TEST_F(XdgExternalBrowserTest, WithoutARegisteredBrowserTheDesktopOpensTheUrl)
{
    // The real xdg-open on a desktop it knows nothing of hands the URL to $BROWSER.
    const QString opener = profile.Write(
        QStringLiteral("bin/opener"),
        QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"\n").arg(Record()), true);
    profile.Environment().insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
    profile.Environment().insert(QStringLiteral("BROWSER"), opener);
    const QString url = QStringLiteral("http://example.org/a b;c");
    const TBrowserLaunch launch = Launch(url);
    EXPECT_EQ(launch.Via, TBrowserLaunch::TVia::DesktopOpen);
    EXPECT_EQ(launch.ErrorNumber, 0);
    EXPECT_EQ(RecordedArguments(), QStringList{url});

    // No desktop "open" either.
    profile.Environment().insert(QStringLiteral("PATH"), profile.Path("bin"));
    const TBrowserLaunch none = Launch(url);
    EXPECT_EQ(none.Via, TBrowserLaunch::TVia::DesktopOpen);
    EXPECT_EQ(none.ErrorNumber, ENOENT);
}

} // namespace
