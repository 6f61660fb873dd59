/*
 * Tests SecretProtector, which turns a password into a stored text and back. Protect seals the
 * password under a key held in a key file or in the keyring. Unprotect opens a sealed form or a
 * legacy form, and gives an empty optional where it cannot. KeyFileProtector binds a protector to
 * one key file, so two protectors over the same path stand for two runs of the program. The tests
 * cover fresh nonces, tampering, a lost key, the key file's contents and permissions, and when the
 * keyring is used.
 */
#include "SettingsTestSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

TEST(SecretProtector, ProtectedFormOpensAgainAndDiffersEachTime)
{
    QTemporaryDir dir;
    const SecretProtector protector = KeyFileProtector(dir.filePath(QStringLiteral("k")));
    const QString secret = QStringLiteral("pässwort mit Leer und €");
    const std::optional<QString> first = protector.Protect(secret);
    // Sealing the same text twice must give two different forms, so equal stored texts do not
    // reveal equal passwords.
    const std::optional<QString> second = protector.Protect(secret);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->startsWith(QStringLiteral("v1:")));
    EXPECT_NE(*first, *second) << "a fresh nonce every time";
    EXPECT_EQ(protector.Unprotect(*first), secret);
    // Another protector over the same key file (the next run) opens it too.
    EXPECT_EQ(KeyFileProtector(dir.filePath(QStringLiteral("k"))).Unprotect(*second), secret);
}

TEST(SecretProtector, StoredFormsReadAsExpected)
{
    QTemporaryDir dir;
    const SecretProtector protector = KeyFileProtector(dir.filePath(QStringLiteral("k")));
    const QString sealed = protector.Protect(QStringLiteral("abc")).value();
    // Changing a single character is enough: a changed form must no longer open.
    QString tampered = sealed;
    tampered[10] = tampered[10] == u'A' ? u'B' : u'A';  // inside the nonce
    // An empty stored text opens to an empty password, which differs from none, the result for a
    // form that cannot be opened.
    const struct {
        const char *name;
        QString stored;
        std::optional<QString> clear;  // none: cannot be opened
    } cases[] = {
        {"empty", QString(), QString()},
        {"protected", sealed, QStringLiteral("abc")},
        {"legacy", SecretProtector::ToLegacyForm(QStringLiteral("abc~\xFE")), QStringLiteral("abc~\xFE")},
        {"legacy wrapping below 0", QString(QChar(1)), QString(QChar(254))},
        {"tampered protected form", tampered, std::nullopt},
        {"protected form cut short", QStringLiteral("v1:AAAA"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(protector.Unprotect(c.stored), c.clear) << c.name;
    // An empty password is stored as an empty text, so clearing a password needs no key.
    EXPECT_EQ(protector.Protect(QString()), QString());
}

TEST(SecretProtector, WithoutItsKeyAProtectedFormGivesNothing)
{
    QTemporaryDir dir;
    const QString sealed = KeyFileProtector(dir.filePath(QStringLiteral("k"))).Protect(QStringLiteral("abc")).value();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("k"))));
    // A protector built after the removal does not hold the key that sealed the form.
    EXPECT_FALSE(KeyFileProtector(dir.filePath(QStringLiteral("k"))).Unprotect(sealed).has_value());
}

TEST(SecretProtector, KeyFileIsPrivateAndHoldsOnlyTheKey)
{
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("sub/folder/2.0.key"));
    ASSERT_TRUE(KeyFileProtector(keyPath).Protect(QStringLiteral("Geheimnis")));
    QFile key(keyPath);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.size(), 32);
    EXPECT_FALSE(key.readAll().contains("Geheimnis"));
    // No permission bit other than owner and user read and write may be set.
    EXPECT_EQ(key.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
}

TEST(SecretProtector, AKeyringThatDoesNotAnswerFallsBackToTheKeyFile)
{
    // A session bus address that leads nowhere: the keyring fails (or is cut short by the
    // time box) and the key file takes over.
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/strandline-test-bus");
    QTemporaryDir dir;
    SecretProtector::Options options;
    options.keyFilePath = dir.filePath(QStringLiteral("k"));
    options.useKeyring = true;
    options.keyringTimeoutMs = 2000;
    const SecretProtector protector(options);
    const std::optional<QString> sealed = protector.Protect(QStringLiteral("pw"));
    // The variable is restored before the assertions, so a failure does not leave the broken
    // address for other tests.
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(QFile::exists(options.keyFilePath));
    // A protector that uses only the key file opens the form, which shows the key was kept in the
    // file.
    EXPECT_EQ(KeyFileProtector(options.keyFilePath).Unprotect(*sealed), QStringLiteral("pw"));
}

TEST(SecretProtector, WithoutASessionBusTheKeyringIsNotAsked)
{
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir emptyRuntime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(emptyRuntime.path()));
    EXPECT_FALSE(SecretProtector::DefaultOptions().useKeyring);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/x");
    EXPECT_TRUE(SecretProtector::DefaultOptions().useKeyring);
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    qputenv("XDG_RUNTIME_DIR", runtime);
    // qputenv with an empty value leaves the variable set but empty, so a variable that was unset
    // before is removed again.
    if (previous.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
