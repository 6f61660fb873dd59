// "Beim Anmelden automatisch starten" on the page "Allgemein": the box shows whether the
// autostart entry is there each time the dialog opens, and accepting writes or removes the
// entry only when the box was changed.

#include "SettingsDialogFixture.h"

#include "platform/xdg/AutostartEntry.h"
#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/ExecLine.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

namespace {

// Every test starts and ends with no autostart entry for this program, so an entry left by one
// test cannot tick the box in the next.
class AutoStartTest : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        SettingsDialogTest::SetUp();
        QFile::remove(EntryPath());
    }
    void TearDown() override
    {
        QFile::remove(EntryPath());
        SettingsDialogTest::TearDown();
    }

    static QString EntryPath() { return TAutostartEntry::OfThisProgram().FilePath(); }

    static QByteArray EntryFile()
    {
        QFile file(EntryPath());
        // A missing or unreadable entry reads as an empty array, so a comparison with HandMade
        // fails instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool WriteEntry(const QByteArray &text)
    {
        // SetUp leaves the autostart folder possibly absent, so mkpath creates it and its parents.
        // The result is true only when every byte was written.
        QDir().mkpath(QFileInfo(EntryPath()).absolutePath());
        QFile file(EntryPath());
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    // Looked up by object name on each call, so it refers to the box of the dialog currently
    // shown.
    QCheckBox *Box() const { return control<QCheckBox>("cbAutoStart"); }
};

// An entry whose Exec line does not start this program. Comparing the file with it shows whether
// the dialog rewrote the entry or left it alone.
const QByteArray HandMade = "[Desktop Entry]\nType=Application\nName=Mein Ticker\nExec=strandline -reverse\n";

} // namespace

TEST_F(AutoStartTest, OffByDefaultTickingWritesAnEntryThatStartsThisProgramUntickingRemovesIt)
{
    Show();
    EXPECT_EQ(Box()->text(), QStringLiteral("Beim Anmelden automatisch starten"));
    EXPECT_FALSE(Box()->isChecked());

    Box()->click();
    // Ticking the box alone writes nothing.
    EXPECT_FALSE(QFile::exists(EntryPath())) << "only accepting writes it";
    // Apply keeps the dialog open, so the box can still be checked after the write.
    control<QPushButton>("btnApply")->click();
    ASSERT_TRUE(QFile::exists(EntryPath()));
    EXPECT_TRUE(Box()->isChecked());
    EXPECT_TRUE(EntryPath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/")));

    // desktop-file-validate has to be found on PATH and gets 30 seconds. If it rejects the file,
    // its merged output is printed.
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {EntryPath()});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    const std::optional<TDesktopEntry> entry = TDesktopEntry::Read(EntryPath(), TAutostartEntry::Id);
    ASSERT_TRUE(entry);
    // The Exec line is split into arguments. The first must be the absolute path of the running
    // program, as QCoreApplication reports it.
    const std::optional<QStringList> command = ExecArguments(*entry, QString());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->constFirst(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QFileInfo(command->constFirst()).isAbsolute());

    // Unticking and then OK deletes the file. Reopening must read the disk again and show the box
    // off.
    Box()->click();
    control<QPushButton>("btnOK")->click();
    EXPECT_FALSE(QFile::exists(EntryPath()));
    Show();
    EXPECT_FALSE(Box()->isChecked());
}

TEST_F(AutoStartTest, BoxShowsAnEntryMadeOrRemovedElsewhereEachTimeTheDialogOpens)
{
    ASSERT_TRUE(WriteEntry(HandMade));
    Show();
    EXPECT_TRUE(Box()->isChecked());
    // Hidden so that the next Show reopens the dialog and reads the entry again.
    dialog->hide();

    QFile::remove(EntryPath());
    Show();
    EXPECT_FALSE(Box()->isChecked());
    dialog->hide();

    // An entry the session is told to ignore starts nothing.
    ASSERT_TRUE(WriteEntry(HandMade + "Hidden=true\n"));
    Show();
    EXPECT_FALSE(Box()->isChecked());
}

TEST_F(AutoStartTest, AnEntryEditedByHandStaysUntilTheBoxIsTickedAgain)
{
    ASSERT_TRUE(WriteEntry(HandMade));
    Show();
    // Apply and OK with the box untouched must leave the hand-made file byte for byte.
    control<QPushButton>("btnApply")->click();
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(EntryFile(), HandMade);

    // A hidden entry shows as off; ticking the box replaces it with the program's own.
    ASSERT_TRUE(WriteEntry(HandMade + "Hidden=true\n"));
    Show();
    control<QPushButton>("btnApply")->click();
    EXPECT_EQ(EntryFile(), HandMade + "Hidden=true\n");
    // Only ticking rewrites the hidden entry. It is replaced as a whole by EntryText for this
    // program's path.
    Box()->click();
    control<QPushButton>("btnOK")->click();
    EXPECT_EQ(EntryFile(), TAutostartEntry::EntryText(QCoreApplication::applicationFilePath()));
}

TEST_F(AutoStartTest, CancelLeavesTheFileAsItWas)
{
    Show();
    Box()->click();
    // Cancel discards the tick: no file is created, and an existing file keeps its content after
    // the box is unticked.
    control<QPushButton>("btnCancel")->click();
    EXPECT_FALSE(QFile::exists(EntryPath()));

    ASSERT_TRUE(WriteEntry(HandMade));
    Show();
    Box()->click();
    control<QPushButton>("btnCancel")->click();
    EXPECT_EQ(EntryFile(), HandMade);
}

TEST_F(AutoStartTest, AnEntryThatCannotBeWrittenIsReportedAndTheBoxShowsItIsOff)
{
    const QString folder = QFileInfo(EntryPath()).absolutePath();
    // Puts a plain file where the autostart folder belongs, so the entry cannot be created when
    // Apply is clicked.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    // A file where the autostart folder belongs.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Show();
    Box()->click();
    // The error box is modal. Closing it lets the click on Apply return.
    ModalAnswers answers;
    answers.answer([](QWidget *modal) { modal->close(); });
    control<QPushButton>("btnApply")->click();
    // The blocking file is removed at once so TearDown and later tests find no file in place of
    // the folder.
    QFile::remove(folder);
    EXPECT_EQ(answers.titles(), QStringList{QStringLiteral("Fehler")});
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].contains(EntryPath())) << answers.texts()[0].toStdString();
    // With no entry written, the box falls back to off, while one apply still happened for the
    // other settings.
    EXPECT_FALSE(Box()->isChecked());
    EXPECT_EQ(applies, 1) << "the settings were still taken";
}
