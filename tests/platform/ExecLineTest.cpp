// The Exec line of a desktop entry: arguments, quoting and field codes, and the URL always as one
// argument of its own.

#include "XdgTestProfile.h"
#include "platform/xdg/ExecLine.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ExecCase {
    const char *Exec;
    // Exec is the raw line as UTF-8 text.
    std::optional<QStringList> Expected;  // none: the line cannot be used
};

const QString Url = QStringLiteral("http://example.org/a");

// Name, Icon and FilePath are filled in so that %c, %i and %k have something to expand to.
TDesktopEntry Entry(const QString &exec)
{
    TDesktopEntry entry;
    entry.Exec = exec;
    entry.Name = QStringLiteral("Web");
    entry.Icon = QStringLiteral("web-browser");
    entry.FilePath = QStringLiteral("/usr/share/applications/web.desktop");
    return entry;
}

TEST(ExecLineTest, ArgumentsQuotingAndFieldCodes)
{
    // When a line has no field code, the URL is appended. %f and %F act like %u, runs of spaces
    // only separate arguments, and a code inside an argument is replaced in place. %% gives a
    // literal %, %i gives "--icon" plus the icon, and %d %D %n %N %v %m vanish. A quoted "%u"
    // standing alone is still used. Lines that fail are: a URL inside quoted text that holds more,
    // an unclosed quote, a blank line, and an empty program name.
    const ExecCase cases[] = {
        {"browser %u", QStringList{"browser", Url}},
        {"browser", QStringList{"browser", Url}},
        {"browser --new-window %U", QStringList{"browser", "--new-window", Url}},
        {"browser %f", QStringList{"browser", Url}},
        {"browser   %F  ", QStringList{"browser", Url}},
        {"browser --url=%u --x", QStringList{"browser", "--url=" + Url, "--x"}},
        {"\"/opt/My Browser/run\" --profile \"a b\" %u", QStringList{"/opt/My Browser/run", "--profile", "a b", Url}},
        {R"(sh -c "echo \"\$HOME\" \\ \`x\`" %u)", QStringList{"sh", "-c", R"(echo "$HOME" \ `x`)", Url}},
        {"browser \"\" %u", QStringList{"browser", "", Url}},
        {"browser 100%% %u", QStringList{"browser", "100%", Url}},
        {"browser %%u", QStringList{"browser", "%u", Url}},
        {"browser %i %c %k %d %D %n %N %v %m %u",
         QStringList{"browser", "--icon", "web-browser", "Web", "/usr/share/applications/web.desktop", Url}},
        {"browser \"--title=%c\" %u", QStringList{"browser", "--title=Web", Url}},
        {"browser \"%u\"", QStringList{"browser", Url}},
        {"browser --url=\"%u\"", QStringList{"browser", "--url=" + Url}},
        // The URL inside a quoted text with more in it would become part of a script.
        {"sh -c \"browser %u\"", std::nullopt},
        {"sh -c \"browser '%u'\"", std::nullopt},
        {"sh -c \"%u; true\"", std::nullopt},
        {"sh -c \"browser %U\" %u", std::nullopt},
        {"\"unclosed %u", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\"\" %u", std::nullopt},
    };
    for (const ExecCase &c : cases) {
        // Each failure is labelled with the Exec line that caused it.
        SCOPED_TRACE(c.Exec);
        EXPECT_EQ(ExecArguments(Entry(QString::fromUtf8(c.Exec)), Url), c.Expected);
    }
}

TEST(ExecLineTest, IconCodeWithoutIconGivesNoArgument)
{
    TDesktopEntry entry = Entry(QStringLiteral("browser %i %u"));
    entry.Icon.clear();
    // With no icon, %i yields neither "--icon" nor an empty argument.
    EXPECT_EQ(ExecArguments(entry, Url), (QStringList{"browser", Url}));
}

TEST(ExecLineTest, TheUrlIsOneArgumentWhateverItHolds)
{
    // The URLs hold spaces, shell syntax, quotes, field codes, a newline and a tab. Each one still
    // arrives as a single untouched argument; for example, its own %u is never expanded.
    const QString urls[] = {
        QStringLiteral("http://example.org/a b  c"),
        QStringLiteral("http://example.org/?q='x';rm -rf ~;echo"),
        QStringLiteral("http://example.org/$(touch canary)`touch canary`"),
        QStringLiteral("http://example.org/\"quoted\" %u %% \\\" |cat>x&"),
        QStringLiteral("http://example.org/line\nbreak\ttab"),
    };
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(ExecArguments(Entry(QStringLiteral("browser %u")), url), (QStringList{"browser", url}));
        EXPECT_EQ(ExecArguments(Entry(QStringLiteral("browser")), url), (QStringList{"browser", url}));
    }
}

} // namespace
