// The program's entry in the autostart folder: written as a valid desktop entry whose command
// line starts the program, wherever it lies; removed; read back as the session reads it.

#include "platform/xdg/AutostartEntry.h"
#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/ExecLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ExitCode starts at -1, so the empty TRun that RunProgram returns on a timeout reads as a failed
// run with no output.
struct TRun {
    int ExitCode = -1;
    QString Output;
};

// Runs the program with stdout and stderr merged into one Output. After 60000 ms (one minute) the
// process is killed and an empty TRun comes back. A crash also gives -1, because the exit code is
// only taken on a normal exit.
TRun RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

bool WriteFile(const QString &path, const QByteArray &text)
{
    // The parent folders are made first, so a test can write into an autostart folder that does
    // not exist yet. The result of mkpath is ignored; if the folder cannot be made, the open below
    // fails instead.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Success needs the open to work and every byte of the text to be written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST(AutostartEntry, LiesInTheAutostartFolderUnderTheEntrysId)
{
    // The file path is the config folder, then "autostart", then the entry's name with ".desktop".
    const TAutostartEntry entry(QStringLiteral("/home/anna/.config"), QStringLiteral("/usr/bin/strandline"));
    EXPECT_EQ(entry.FilePath(), QStringLiteral("/home/anna/.config/autostart/strandline.desktop"));
}

// The program copied into folders whose names hold what an Exec line reserves: the entry is
// valid and its command line, read as the session reads it, starts exactly that program.
TEST(AutostartEntry, WrittenEntryIsValidAndStartsTheProgramWhereverItLies)
{
    // The folder names hold a space, double quotes, a dollar sign, backticks, a percent sign,
    // parentheses, a semicolon, an apostrophe, a backslash, an ampersand and a tab. Each of these
    // must come through the Exec line's quoting and field codes unchanged.
    const QStringList folders = {
        QStringLiteral("bin"),
        QStringLiteral("Mein Ticker"),
        QStringLiteral("a \"quoted\" $HOME `x` 100% (neu); it's"),
        QStringLiteral("back\\slash & tab\there"),
    };
    for (const QString &folder : folders) {
        // Each folder gets a fresh temporary root, so no case sees an entry left by the one
        // before.
        QTemporaryDir root;
        const QString program = root.filePath(folder + QStringLiteral("/strandline"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
        // The program named by STRANDLINE_PROGRAM is copied into place, so the entry points at a
        // real executable that can be started.
        ASSERT_TRUE(QFile::copy(QStringLiteral(STRANDLINE_PROGRAM), program));
        TAutostartEntry entry(root.filePath(QStringLiteral("config")), program);
        EXPECT_FALSE(entry.IsOn());

        ASSERT_TRUE(entry.SwitchOn()) << entry.Error().toStdString();
        EXPECT_TRUE(entry.IsOn());
        // desktop-file-validate must be on PATH. An exit code of 0 with empty output means the
        // entry raised neither errors nor warnings.
        const TRun validate = RunProgram(QStringLiteral("desktop-file-validate"), {entry.FilePath()});
        EXPECT_EQ(validate.ExitCode, 0) << folder.toStdString() << ": " << validate.Output.toStdString();
        EXPECT_TRUE(validate.Output.trimmed().isEmpty()) << validate.Output.toStdString();

        const std::optional<TDesktopEntry> read = TDesktopEntry::Read(entry.FilePath(), TAutostartEntry::Id);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Type, QStringLiteral("Application"));
        // TryExec holds the program's full path exactly as it was given, including the unusual
        // characters.
        EXPECT_EQ(read->TryExec, program);
        // The session adds no argument; "--version" stands in for one here, to see the program answer.
        const std::optional<QStringList> command = ExecArguments(*read, QStringLiteral("--version"));
        ASSERT_TRUE(command);
        EXPECT_EQ(*command, (QStringList{program, QStringLiteral("--version")})) << folder.toStdString();
        // The arguments are started directly, without a shell. A reply starting "Strandline "
        // shows that the quoted path led to the copied program.
        const TRun started = RunProgram(command->constFirst(), command->mid(1));
        EXPECT_EQ(started.ExitCode, 0) << started.Output.toStdString();
        EXPECT_TRUE(started.Output.startsWith(QStringLiteral("Strandline "))) << started.Output.toStdString();
    }
}

TEST(AutostartEntry, SwitchingOffRemovesTheFileAndOnlyIt)
{
    QTemporaryDir config;
    TAutostartEntry entry(config.path(), QStringLiteral("/usr/bin/strandline"));
    const QString other = config.filePath(QStringLiteral("autostart/other.desktop"));
    // A second entry in the same folder lets the test check that SwitchOff deletes only its own
    // file.
    ASSERT_TRUE(WriteFile(other, "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n"));
    ASSERT_TRUE(entry.SwitchOn());
    ASSERT_TRUE(QFile::exists(entry.FilePath()));

    EXPECT_TRUE(entry.SwitchOff());
    EXPECT_FALSE(QFile::exists(entry.FilePath()));
    EXPECT_FALSE(entry.IsOn());
    EXPECT_TRUE(QFile::exists(other));
    // Nothing there to remove is no failure.
    EXPECT_TRUE(entry.SwitchOff());
}

TEST(AutostartEntry, ReadsTheFileAsTheSessionDoes)
{
    struct Case {
        const char *name;
        QByteArray text;
        bool on;
    };
    // A file that SwitchOn did not write still counts as on. Hidden=true, or a file without a
    // [Desktop Entry] group, counts as off.
    const Case cases[] = {
        {"made by hand", "[Desktop Entry]\nType=Application\nName=Strandline\nExec=strandline -reverse\n", true},
        {"hidden", "[Desktop Entry]\nType=Application\nName=Strandline\nExec=strandline\nHidden=true\n", false},
        {"no entry group", "[Something Else]\nExec=strandline\n", false},
    };
    for (const Case &c : cases) {
        QTemporaryDir config;
        TAutostartEntry entry(config.path(), QStringLiteral("/usr/bin/strandline"));
        ASSERT_TRUE(WriteFile(entry.FilePath(), c.text));
        EXPECT_EQ(entry.IsOn(), c.on) << c.name;
    }
}

TEST(AutostartEntry, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir config;
    // A file where the autostart folder belongs.
    ASSERT_TRUE(WriteFile(config.filePath(QStringLiteral("autostart")), "not a folder"));
    TAutostartEntry entry(config.path(), QStringLiteral("/usr/bin/strandline"));
    EXPECT_FALSE(entry.SwitchOn());
    EXPECT_FALSE(entry.Error().isEmpty());
    EXPECT_FALSE(entry.IsOn());
}
