// The Qt platform asked for before the QApplication exists: X11 wherever the session has an X
// display, unless the user or the packager chose one.

#include "platform/desktop/QtPlatformChoice.h"

#include <gtest/gtest.h>

namespace {

// One table row: the session is {QT_QPA_PLATFORM value, DISPLAY value}, and expected is the
// platform list asked for, empty when the choice is left to Qt or the user.
struct ChoiceCase {
    const char *name;
    TSessionEnvironment session;
    QList<QByteArray> arguments;
    QByteArray expected;
};

TEST(QtPlatformChoice, AsksForX11WheneverTheSessionHasAnXDisplay)
{
    // Only the program's name, so no command-line option can decide the platform.
    const QList<QByteArray> plain{"strandline"};
    const ChoiceCase cases[] = {
        {"X11 session", {"", ":0"}, plain, "xcb;wayland"},
        {"Wayland session with XWayland", {"", ":1"}, plain, "xcb;wayland"},
        {"Wayland session without XWayland", {"", ""}, plain, ""},
        {"no display at all", {"", ""}, plain, ""},
        {"QT_QPA_PLATFORM chosen", {"wayland", ":1"}, plain, ""},
        {"QT_QPA_PLATFORM offscreen", {"offscreen", ":0"}, plain, ""},
        {"-platform on the command line", {"", ":1"}, {"strandline", "-platform", "wayland"}, ""},
        {"--platform on the command line", {"", ":1"}, {"strandline", "--platform", "wayland"}, ""},
        {"the program's own name is no option", {"", ":0"}, {"-platform"}, "xcb;wayland"},
        {"an argument that only contains the word", {"", ":0"}, {"strandline", "-platformtheme"}, "xcb;wayland"},
    };
    // The row's name goes into the failure message, so a failing row can be told apart from the
    // others.
    for (const ChoiceCase &c : cases)
        EXPECT_EQ(ChooseQtPlatform(c.session, c.arguments), c.expected) << c.name;
}

// argc is 2 while argv holds a terminating null. With a display, the option and its list are
// appended after "-reverse" (argc 4, still null-terminated); once QT_QPA_PLATFORM names a
// platform, the arguments stay as given.
TEST(QtPlatformChoice, TheOptionGoesOnTheCommandLineAfterTheProgramsOwn)
{
    char program[] = "strandline";
    char option[] = "-reverse";
    char *argv[] = {program, option, nullptr};

    TQtPlatformArguments withX(2, argv, {"", ":0"});
    EXPECT_EQ(withX.argc(), 4);
    EXPECT_STREQ(withX.argv()[0], "strandline");
    EXPECT_STREQ(withX.argv()[1], "-reverse");
    EXPECT_STREQ(withX.argv()[2], "-platform");
    EXPECT_STREQ(withX.argv()[3], "xcb;wayland");
    EXPECT_EQ(withX.argv()[4], nullptr);

    TQtPlatformArguments chosen(2, argv, {"wayland", ":0"});
    EXPECT_EQ(chosen.argc(), 2);
    EXPECT_STREQ(chosen.argv()[1], "-reverse");
    EXPECT_EQ(chosen.argv()[2], nullptr);
}

} // namespace
