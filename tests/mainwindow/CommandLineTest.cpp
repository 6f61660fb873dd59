// The command line: what it asks for, read in-process, and the built program answering it on a
// machine without a display, even while another copy holds the user's instance lock.

#include "mainwindow/CommandLine.h"
#include "platform/posix/FlockSingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One command line and its expected answer: whether the program goes on to start, and the exit
// code.
struct Case {
    QStringList Arguments;
    bool Start;
    int ExitCode;
};

// Arguments are listed without the program name, which WithProgram adds. Help and version answers
// exit 0 without starting. Unknown options, a missing option value, a value given to --version and
// "feeds.opml" read without a folder all exit 2. A Qt option placed before --version does not stop
// the version answer.
const Case Cases[] = {
    {{}, true, 0},
    // Qt's own options pass, with one dash or two, their values beside them or after "=".
    {{QStringLiteral("-platform"), QStringLiteral("xcb")}, true, 0},
    {{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse")}, true, 0},
    {{QStringLiteral("-style=Fusion"), QStringLiteral("-session"), QStringLiteral("1234_5")}, true, 0},
    {{QStringLiteral("-display"), QStringLiteral(":1"), QStringLiteral("-qmljsdebugger=port:1234")}, true, 0},
    {{QStringLiteral("--help")}, false, 0},
    {{QStringLiteral("-h")}, false, 0},
    {{QStringLiteral("--help-all")}, false, 0},
    {{QStringLiteral("--version")}, false, 0},
    {{QStringLiteral("-v")}, false, 0},
    {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--version")}, false, 0},
    {{QStringLiteral("--frobnicate")}, false, 2},
    {{QStringLiteral("-x")}, false, 2},
    {{QStringLiteral("--version=3")}, false, 2},
    {{QStringLiteral("feeds.opml")}, false, 2},
    // An option that needs a value and has none.
    {{QStringLiteral("-platform")}, false, 2},
};

QStringList WithProgram(const QStringList &arguments)
{
    // ReadCommandLine expects the program name first, as argv has it, so each list is prefixed
    // with a name before it is read.
    return QStringList{QStringLiteral("strandline")} + arguments;
}

} // namespace

TEST(CommandLine, StartsOnlyWithoutOptionsOrWithQtsOwn)
{
    for (const Case &c : Cases) {
        const TCommandLineAnswer answer = ReadCommandLine(WithProgram(c.Arguments));
        // Each case is read in-process, and the joined arguments name a failing case in gtest's
        // output.
        const std::string name = c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(answer.Start, c.Start) << name;
        EXPECT_EQ(answer.ExitCode, c.ExitCode) << name;
        if (c.Start) {
            // A start writes nothing: both Output and Errors stay empty.
            EXPECT_TRUE(answer.Output.isEmpty() && answer.Errors.isEmpty()) << name;
        } else if (c.ExitCode == 0) {
            // For an answer that exits 0 without starting, Output is empty exactly when
            // WithQtOptions is set.
            EXPECT_EQ(answer.Output.isEmpty(), answer.WithQtOptions) << name;
            EXPECT_TRUE(answer.Errors.isEmpty()) << name;
        } else {
            // What was wrong, then the usage.
            QString wrong = c.Arguments.constFirst().section(u'=', 0, 0);
            while (wrong.startsWith(u'-'))
                wrong.remove(0, 1);
            EXPECT_TRUE(answer.Output.isEmpty()) << name;
            EXPECT_TRUE(answer.Errors.contains(wrong)) << name;
            // The error text must name that argument and also carry the usage, recognised by its
            // --version entry.
            EXPECT_TRUE(answer.Errors.contains(QStringLiteral("--version"))) << name;
        }
    }
}

TEST(CommandLine, OneArgumentIsAnAddressToSubscribeTo)
{
    // A real, empty file with a space in its name, so that local paths and a percent-encoded file
    // URL can be checked against it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("mein feed.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Every accepted local form must come back as this one file URL, with the space left
    // unencoded.
    const QString local = "file://" + folder.filePath("mein feed.xml");
    const struct {
        QString argument;
        QString address;  // empty: refused
    } cases[] = {
        {"https://news.example/seite.html", "https://news.example/seite.html"},
        {"http://news.example/feed.xml?a=1&b=2", "http://news.example/feed.xml?a=1&b=2"},
        {"feed://news.example/feed.xml", "http://news.example/feed.xml"},
        {"FEED:https://news.example/feed.xml", "https://news.example/feed.xml"},
        {"feed:http://news.example/feed.xml", "http://news.example/feed.xml"},
        {"mein feed.xml", local},
        {folder.filePath("mein feed.xml"), local},
        {"file://" + folder.filePath("mein%20feed.xml"), local},
        {"fehlt.xml", ""},
        {"feed:ftp://news.example/x", ""},
        {"javascript:alert(1)", ""},
        {"http://", ""},
        {"https://news.example/a\nb", ""},
        {folder.path(), ""},  // a folder is no feed
    };
    for (const auto &c : cases) {
        // The folder is passed as the second argument; the relative "mein feed.xml" resolves
        // against it, while "fehlt.xml" does not exist there.
        const TCommandLineAnswer answer = ReadCommandLine(WithProgram({c.argument}), folder.path());
        EXPECT_EQ(answer.Start, !c.address.isEmpty()) << c.argument.toStdString();
        EXPECT_EQ(answer.Address, c.address) << c.argument.toStdString();
        EXPECT_EQ(answer.ExitCode, c.address.isEmpty() ? 2 : 0) << c.argument.toStdString();
    }
    // One address only.
    const TCommandLineAnswer two = ReadCommandLine(WithProgram({"https://a.example/", "https://b.example/"}), folder.path());
    EXPECT_FALSE(two.Start);
    EXPECT_EQ(two.ExitCode, 2);
    EXPECT_TRUE(two.Errors.contains("https://b.example/")) << two.Errors.toStdString();
}

TEST(CommandLine, HelpListsTheProgramsOptionsButNotQts)
{
    // The single-dash "-platform" must appear, while the two-dash forms "--platformtheme" and
    // "--reverse" must not.
    const QString help = ReadCommandLine(WithProgram({QStringLiteral("--help")})).Output;
    for (const char *shown : {"-h, --help", "-v, --version", "-platform"})
        EXPECT_TRUE(help.contains(QLatin1String(shown))) << shown << "\n" << help.toStdString();
    EXPECT_FALSE(help.contains(QLatin1String("--platformtheme"))) << help.toStdString();
    EXPECT_FALSE(help.contains(QLatin1String("--reverse"))) << help.toStdString();
}

TEST(CommandLine, VersionNamesTheProgramAndItsBuild)
{
    const QString version = ReadCommandLine(WithProgram({QStringLiteral("--version")})).Output;
    // The version text starts with the name and number, and it must end in a newline.
    EXPECT_TRUE(version.startsWith(QStringLiteral("Strandline 2.0.0 (Build: "))) << version.toStdString();
    EXPECT_TRUE(version.endsWith(u'\n'));
}

namespace {

struct ProgramRun {
    // ExitCode stays -1 in the empty result returned when the program did not finish normally, so
    // that result matches none of the expected codes 0, 1 or 2.
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

// The built program without any display: no X, no Wayland, no platform named; `language` is
// the desktop's (LANGUAGE, LANG), the test's own when empty.
ProgramRun RunWithoutDisplay(const QStringList &arguments, const QString &runtimeFolder,
                             const QString &language = QString(), const QString &lang = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the child with no display
    // server and no platform named in its environment.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // XDG_RUNTIME_DIR points at the test's folder, which is also where the test places the
    // instance lock it holds.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    // The language variables change only when lang is given. LC_ALL and LC_MESSAGES are removed
    // because either would otherwise override LANG for messages.
    if (!lang.isEmpty()) {
        for (const char *name : {"LC_ALL", "LC_MESSAGES"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.insert(QStringLiteral("LANG"), lang);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // STRANDLINE_PROGRAM is a macro holding the path of the built program, fixed when the test is
    // compiled.
    process.start(QStringLiteral(STRANDLINE_PROGRAM), arguments);
    // After 60 seconds the run counts as failed: the process is killed and waited for, so no child
    // outlives the test, and the empty result is returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are decoded with the local 8-bit encoding.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

TEST(ProgramCommandLine, AnswersWithoutADisplayWhileAnotherCopyRuns)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The test takes the lock file in the same runtime folder it hands to the program, so the
    // program finds the lock already held.
    FlockSingleInstance otherCopy(runtime.filePath(QStringLiteral("Strandline 2.0.lock")));
    ASSERT_TRUE(otherCopy.TryAcquire());

    // Help, full help, version and an unknown option are still answered with their usual exit
    // codes while the lock is held; --help-all also lists Qt's options.
    const ProgramRun help = RunWithoutDisplay({QStringLiteral("--help")}, runtime.path());
    EXPECT_EQ(help.ExitCode, 0) << help.Errors.toStdString();
    EXPECT_TRUE(help.Output.contains(QStringLiteral("--version"))) << help.Output.toStdString();

    const ProgramRun helpAll = RunWithoutDisplay({QStringLiteral("--help-all")}, runtime.path());
    EXPECT_EQ(helpAll.ExitCode, 0) << helpAll.Errors.toStdString();
    EXPECT_TRUE(helpAll.Output.contains(QStringLiteral("--version"))) << helpAll.Output.toStdString();
    EXPECT_TRUE(helpAll.Output.contains(QStringLiteral("-platform"))) << helpAll.Output.toStdString();
    EXPECT_TRUE(helpAll.Output.contains(QStringLiteral("-reverse"))) << helpAll.Output.toStdString();

    const ProgramRun version = RunWithoutDisplay({QStringLiteral("--version")}, runtime.path());
    EXPECT_EQ(version.ExitCode, 0) << version.Errors.toStdString();
    EXPECT_TRUE(version.Output.startsWith(QStringLiteral("Strandline 2.0.0"))) << version.Output.toStdString();

    const ProgramRun wrong = RunWithoutDisplay({QStringLiteral("--frobnicate")}, runtime.path());
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_TRUE(wrong.Output.isEmpty()) << wrong.Output.toStdString();
    EXPECT_TRUE(wrong.Errors.contains(QStringLiteral("frobnicate"))) << wrong.Errors.toStdString();
    EXPECT_TRUE(wrong.Errors.contains(QStringLiteral("--help"))) << wrong.Errors.toStdString();

    // An address for a copy that does not take it (it never listens): said, not hidden.
    const ProgramRun address = RunWithoutDisplay({QStringLiteral("https://news.example/")}, runtime.path());
    // The address goes unanswered because this lock holder never takes it, so the program exits 1
    // and names the address in its errors.
    EXPECT_EQ(address.ExitCode, 1);
    EXPECT_TRUE(address.Errors.contains(QStringLiteral("https://news.example/"))) << address.Errors.toStdString();
}

// The answers speak the desktop's language: the first of LANGUAGE, or LANG.
TEST(ProgramCommandLine, AnswersInTheDesktopsLanguage)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    struct Case {
        const char *language;
        const char *lang;
        const char *help;
        const char *wrong;
    };
    // LANG decides when LANGUAGE is empty; otherwise the first entry of LANGUAGE decides. So
    // "de:en" gives German over en_GB, and "fr_FR:de" gives English even though German comes
    // second and LANG is German.
    const Case cases[] = {
        {"", "en_US.UTF-8", "News ticker at the edge of the screen", "Unknown option"},
        {"", "de_DE.UTF-8", "Nachrichtenticker am Bildschirmrand", "Unbekannte Option"},
        {"de:en", "en_GB.UTF-8", "Nachrichtenticker am Bildschirmrand", "Unbekannte Option"},
        {"fr_FR:de", "de_DE.UTF-8", "News ticker at the edge of the screen", "Unknown option"},
    };
    for (const Case &c : cases) {
        const QString language = QString::fromLatin1(c.language);
        const QString lang = QString::fromLatin1(c.lang);
        const ProgramRun help = RunWithoutDisplay({QStringLiteral("--help")}, runtime.path(), language, lang);
        EXPECT_EQ(help.ExitCode, 0) << c.lang;
        EXPECT_TRUE(help.Output.contains(QString::fromUtf8(c.help))) << c.lang << "\n" << help.Output.toStdString();
        // The same variables must also translate the error for an unknown option, which exits 2 in
        // every language.
        const ProgramRun wrong = RunWithoutDisplay({QStringLiteral("--frobnicate")}, runtime.path(), language, lang);
        EXPECT_EQ(wrong.ExitCode, 2) << c.lang;
        EXPECT_TRUE(wrong.Errors.contains(QString::fromUtf8(c.wrong))) << c.lang << "\n" << wrong.Errors.toStdString();
    }
}
