/*
 * Tests RegistryKey, which keeps a registry-like tree of keys and string values in an INI file
 * that is opened either for reading or for writing. The fixture gives each test its own temporary
 * folder and file name. A writer fills keys through chains of OpenSubKey, and a separate reader
 * then opens the file to check what reached disk. The writer is either flushed explicitly or
 * simply ends with its block, and the tests expect both to leave the file written. Covered are
 * absent files and keys, how names are matched in and out of case, subtree deletion, values that
 * QSettings would parse as another kind, the binary default value, and lock files left behind.
 */
#include "platform/RegistryKey.h"

#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// QTemporaryDir removes its folder along with the fixture, so no test sees another test's file.
class RegistryKeyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("2.0.ini")); }
};

TEST_F(RegistryKeyTest, ReadingAMissingFileOrSubkeyOpensNothing)
{
    // Nothing has created the file yet, so the reader gets an empty optional rather than an empty
    // key.
    EXPECT_FALSE(RegistryKey::OpenForReading(file()).has_value());
    {
        // The writer ends with this block, and that alone must write the file, since no Flush is
        // called before the reader opens it.
        auto key = RegistryKey::OpenForWriting(file());
        ASSERT_TRUE(key);
        key->OpenSubKey(QStringLiteral("Proxy"))->WriteString(QStringLiteral("Host"), QStringLiteral("h"));
    }
    auto key = RegistryKey::OpenForReading(file());
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->OpenSubKey(QStringLiteral("Feeds")).has_value());
    // A key opened for reading refuses writes and returns false.
    EXPECT_FALSE(key->WriteString(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(key->OpenSubKey(QStringLiteral("Proxy"))->ReadString(QStringLiteral("Host")), QStringLiteral("h"));
}

// Subscription titles are the user's data: opened exactly, two that differ in case alone stay two.
TEST_F(RegistryKeyTest, SubkeyNamesComeBackUnchangedAndSortedWithoutRegardToCase)
{
    // These titles collide with INI and QSettings syntax: slash and backslash, percent escapes, =,
    // ;, quotes, brackets, outer blanks, a non-ASCII letter, beta next to Beta, and the empty
    // string. Each must stay a subkey of its own.
    const QStringList titles = {
        QStringLiteral("zeta"), QStringLiteral("Alpha"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
        QStringLiteral("100% Sport"), QStringLiteral("%2F"), QStringLiteral("General"),
        QStringLiteral("Über = ; \"quoted\""), QStringLiteral("  spaced  "), QStringLiteral("[x]"),
        QStringLiteral("beta"), QStringLiteral("Beta"), QString(),
    };
    {
        auto feeds = RegistryKey::OpenForWriting(file())->OpenSubKey(QStringLiteral("Feeds"));
        for (const QString &title : titles)
            feeds->OpenSubKey(title, RegistryKey::NameMatch::Exact)->WriteString(QStringLiteral("URL"), QStringLiteral("u:") + title);
    }
    auto feeds = RegistryKey::OpenForReading(file())->OpenSubKey(QStringLiteral("Feeds"));
    ASSERT_TRUE(feeds);
    const QStringList names = feeds->SubKeyNames();
    // Thirteen titles go in and thirteen names come out: none is merged, dropped or split into
    // nested keys.
    EXPECT_EQ(names.size(), titles.size());
    for (const QString &title : titles) {
        auto sub = feeds->OpenSubKey(title, RegistryKey::NameMatch::Exact);
        ASSERT_TRUE(sub) << title.toStdString();
        EXPECT_EQ(sub->ReadString(QStringLiteral("URL")), QStringLiteral("u:") + title) << title.toStdString();
    }
    // The check uses LE rather than LT because beta and Beta compare equal without case and may
    // come in either order.
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0)
            << names[i - 1].toStdString() << " / " << names[i].toStdString();
}

// Names of the program's own keys and values are found in any case, as in the registry; a write
// leaves one entry, in the spelling written.
TEST_F(RegistryKeyTest, NamesInAnyCaseAreOneName)
{
    {
        QFile raw(file());
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
        // One section appears in two spellings, [enterprise] and [ENTERPRISE], and one name in
        // two, Host and host. The main section is spelled [general].
        raw.write("[general]\nheight=1\n[enterprise]\nactive=1\nNote=a\n[ENTERPRISE]\nMaxFeeds=5\nnote=b\n"
                  "[Proxy]\nHost=exact\nhost=other\n[feeds]\nA\\URL=u\n");
    }
    {
        auto key = RegistryKey::OpenForReading(file());
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ReadString(QStringLiteral("HEIGHT")), QStringLiteral("1")) << "[general] is the main key";
        auto enterprise = key->OpenSubKey(QStringLiteral("Enterprise"));
        ASSERT_TRUE(enterprise);
        EXPECT_EQ(enterprise->ReadString(QStringLiteral("Active")), QStringLiteral("1"));
        EXPECT_EQ(enterprise->ReadString(QStringLiteral("maxfeeds")), QStringLiteral("5")) << "both spellings of the key";
        EXPECT_EQ(enterprise->ReadString(QStringLiteral("Note")), QStringLiteral("a")) << "the exact spelling first";
        EXPECT_TRUE(enterprise->ReadString(QStringLiteral("ACTIVE")).has_value());
        // The same rule holds for values: Host is found before host.
        EXPECT_EQ(key->OpenSubKey(QStringLiteral("proxy"))->ReadString(QStringLiteral("Host")), QStringLiteral("exact"));
        EXPECT_TRUE(key->HasSubKey(QStringLiteral("FEEDS")));
        EXPECT_EQ(key->OpenSubKey(QStringLiteral("Feeds"))->SubKeyNames(), QStringList{QStringLiteral("A")});
        // Exact matching finds no section spelled Enterprise.
        EXPECT_FALSE(key->OpenSubKey(QStringLiteral("Enterprise"), RegistryKey::NameMatch::Exact).has_value());
    }
    {
        auto key = RegistryKey::OpenForWriting(file());
        // Each write under a case-folded name replaces every spelling of that name: Note replaces
        // both Note and note, and Host replaces both Host and host.
        key->WriteString(QStringLiteral("Height"), QStringLiteral("2"));
        auto enterprise = key->OpenSubKey(QStringLiteral("Enterprise"));
        enterprise->WriteString(QStringLiteral("Note"), QStringLiteral("c"));
        key->OpenSubKey(QStringLiteral("Proxy"))->WriteString(QStringLiteral("Host"), QStringLiteral("new"));
        EXPECT_TRUE(key->DeleteSubKeyTree(QStringLiteral("Feeds")));
        ASSERT_TRUE(key->Flush());
    }
    // Plain QSettings sees [general] folded into General and both Enterprise sections folded into
    // one, with one entry per name. Written values keep the spelling used by the writer; untouched
    // ones such as active and MaxFeeds keep their old spelling.
    QSettings written(file(), QSettings::IniFormat);
    QStringList keys = written.allKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("Enterprise/MaxFeeds"), QStringLiteral("Enterprise/Note"),
                                 QStringLiteral("Enterprise/active"), QStringLiteral("Height"), QStringLiteral("Proxy/Host")}));
    EXPECT_EQ(written.value(QStringLiteral("Height")), QStringLiteral("2"));
    EXPECT_EQ(written.value(QStringLiteral("Enterprise/Note")), QStringLiteral("c"));
    EXPECT_EQ(written.value(QStringLiteral("Proxy/Host")), QStringLiteral("new"));
}

TEST_F(RegistryKeyTest, DeletingASubtreeRemovesEverythingBelowIt)
{
    auto key = RegistryKey::OpenForWriting(file());
    key->OpenSubKey(QStringLiteral("Feeds"))->OpenSubKey(QStringLiteral("A"))->WriteString(QStringLiteral("URL"), QStringLiteral("x"));
    key->OpenSubKey(QStringLiteral("Enterprise"))->WriteString(QStringLiteral("Active"), QStringLiteral("1"));
    // Flushing first puts Feeds on disk, so the deletion has to remove written data, not only
    // pending writes.
    ASSERT_TRUE(key->Flush());
    EXPECT_TRUE(key->DeleteSubKeyTree(QStringLiteral("Feeds")));
    ASSERT_TRUE(key->Flush());

    auto reread = RegistryKey::OpenForReading(file());
    EXPECT_FALSE(reread->HasSubKey(QStringLiteral("Feeds")));
    EXPECT_EQ(reread->OpenSubKey(QStringLiteral("Enterprise"))->ReadString(QStringLiteral("Active")), QStringLiteral("1"));
}

TEST_F(RegistryKeyTest, ValuesOfAnotherKindReadAsAbsent)
{
    QFile raw(file());
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // In the QSettings INI syntax, the unquoted commas make a list, @ByteArray makes a byte array,
    // the quotes keep a single string, and @@ stands for one literal @.
    raw.write("[General]\nHeight=1, 2, 3\nBlob=@ByteArray(abc)\nText=\"a, b\"\nAt=@@home\n");
    raw.close();
    auto key = RegistryKey::OpenForReading(file());
    EXPECT_FALSE(key->ReadString(QStringLiteral("Height")).has_value());
    EXPECT_FALSE(key->ReadString(QStringLiteral("Blob")).has_value());
    EXPECT_EQ(key->ReadString(QStringLiteral("Text")), QStringLiteral("a, b"));
    EXPECT_EQ(key->ReadString(QStringLiteral("At")), QStringLiteral("@home"));
}

TEST_F(RegistryKeyTest, TextWithListAndVariantSyntaxRoundTrips)
{
    // Written without escaping, each of these texts would read back as a list, as a byte array, or
    // as text missing its control characters, leading blank or quotes.
    const QStringList texts = {QStringLiteral("a, b"), QStringLiteral("@ByteArray(x)"), QStringLiteral("line\nbreak"),
                               QStringLiteral("tab\there"), QStringLiteral(" lead"), QStringLiteral("\"q\"")};
    {
        auto key = RegistryKey::OpenForWriting(file());
        for (qsizetype i = 0; i < texts.size(); ++i)
            key->WriteString(QStringLiteral("V%1").arg(i), texts[i]);
    }
    auto key = RegistryKey::OpenForReading(file());
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(key->ReadString(QStringLiteral("V%1").arg(i)), texts[i]) << texts[i].toStdString();
}

TEST_F(RegistryKeyTest, BinaryDefaultValueRoundTripsWithoutDisturbingNamedValues)
{
    // Byte i holds i * 7 modulo 256, so the block contains a zero byte and bytes above 127.
    QByteArray block(84, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    {
        auto bar = RegistryKey::OpenForWriting(file())->OpenSubKey(QStringLiteral("AppBar"));
        EXPECT_TRUE(bar->WriteDefaultBinary(block));
        bar->WriteString(QStringLiteral("Name"), QStringLiteral("n"));
    }
    auto bar = RegistryKey::OpenForReading(file())->OpenSubKey(QStringLiteral("AppBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->ReadDefaultBinary(), block);
    EXPECT_EQ(bar->ReadString(QStringLiteral("Name")), QStringLiteral("n"));
    // The root's default value was never written, and AppBar's default value does not show up
    // there.
    EXPECT_FALSE(RegistryKey::OpenForReading(file())->ReadDefaultBinary().has_value());
}

TEST_F(RegistryKeyTest, KeyPathsMapToFilesBelowTheConfigFolder)
{
    EXPECT_TRUE(RegistryKey::FileForKey(RegistryKey::SettingsKeyPath()).endsWith(QStringLiteral("/Oberlinn/Strandline/2.0.ini")));
}

TEST_F(RegistryKeyTest, AFileThatCannotBeCreatedCannotBeOpenedForWriting)
{
    // A plain file where the folder should be: no user, root included, can create the store.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder blocker/sub cannot be made under a plain file, so opening fails at once.
    EXPECT_FALSE(RegistryKey::OpenForWriting(dir.filePath(QStringLiteral("blocker/sub/2.0.ini"))).has_value());
}

TEST_F(RegistryKeyTest, ALockLeftEmptyByAKilledWriterDoesNotBlockTheNextSave)
{
    const QString lockPath = file() + QStringLiteral(".lock");
    {
        // An empty lock file names no owner, so opening for writing treats it as stale and removes
        // it.
        QFile empty(lockPath);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    auto key = RegistryKey::OpenForWriting(file());
    ASSERT_TRUE(key);
    EXPECT_FALSE(QFile::exists(lockPath));
    key->WriteString(QStringLiteral("Height"), QStringLiteral("50"));
    EXPECT_TRUE(key->Flush());

    // A lock that names a live owner stays.
    QLockFile live(lockPath);
    ASSERT_TRUE(live.tryLock(0));
    // A lock held by a live process does not stop the opening, and the lock is left in place.
    EXPECT_TRUE(RegistryKey::OpenForWriting(file()).has_value());
    EXPECT_TRUE(QFile::exists(lockPath));
}

} // namespace
