// The stored proxy password across runs of the program while the key in the user's keyring comes
// and goes: a real Secret Service (gnome-keyring) on a private session bus, and every run a
// process of its own, as the program's runs are.

#include "SettingsTestSupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

using namespace settingstest;

namespace {

const QString SecretsName = QStringLiteral("org.freedesktop.secrets");
// Written to gnome-keyring-daemon's standard input by Start to unlock the login keyring, or create
// it on the first start.
const QByteArray KeyringPassword = "Schlüsselbund";

// A session bus of its own (nothing is started on demand on it) with gnome-keyring's Secret
// Service, which can be started, locked and stopped.
class PrivateKeyring {
public:
    // Creates home, data, config and run folders in a temporary folder. It writes a bus
    // configuration that listens on a unix socket there, with EXTERNAL authentication and an
    // allow-everything policy, then starts dbus-daemon.
    PrivateKeyring()
    {
        for (const char *folder : {"home", "data", "config", "run"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
        // The run folder, used as XDG_RUNTIME_DIR, is made owner-only, as that directory is
        // expected to be.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        config.open(QIODevice::WriteOnly);
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(m_dir.path()) + "</listen>"
                     "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        // The bus itself runs without a DBUS_SESSION_BUS_ADDRESS.
        m_bus.setProcessEnvironment(Environment(false));
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                    QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // With --print-address the daemon prints its address as one line on stdout; this reads
        // that line. If the start or the read fails, m_address stays empty and HasBus() is false.
        if (m_bus.waitForStarted(10000)) {
            while (!m_bus.canReadLine() && m_bus.waitForReadyRead(20000)) {
            }
            m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        }
    }

    ~PrivateKeyring()
    {
        // The keyring is stopped first because Stop waits on the bus for the name to be released,
        // which needs the bus still running.
        Stop();
        m_bus.terminate();
        m_bus.waitForFinished(10000);
    }

    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    bool HasBus() const { return !m_address.isEmpty(); }

    // The environment of a run in this user session, with or without its session bus.
    QProcessEnvironment Environment(bool withBus) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The display variables are removed, so runs get no display.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // HOME and the XDG folders point into the temporary folder, so the keyring files and the
        // program's files stay there.
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        if (withBus)
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        else
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    // Starts the keyring daemon with the login keyring unlocked (created at the first start).
    bool Start()
    {
        // The daemon runs in the foreground on the private bus and offers only the secrets
        // component.
        m_keyring.setProcessEnvironment(Environment(true));
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(10000))
            return false;
        m_keyring.write(KeyringPassword);
        m_keyring.waitForBytesWritten(10000);
        // Closing stdin ends the password the daemon reads for --unlock.
        m_keyring.closeWriteChannel();
        // Start succeeds only once org.freedesktop.secrets has an owner on the bus, within 30
        // seconds.
        if (WaitForSecretService(true))
            return true;
        ADD_FAILURE() << "the keyring did not start: " << m_keyring.readAllStandardError().toStdString();
        return false;
    }

    void Stop()
    {
        // Does nothing when the daemon is not running, so tests and the destructor can call it in
        // any state.
        if (m_keyring.state() == QProcess::NotRunning)
            return;
        m_keyring.terminate();
        m_keyring.waitForFinished(10000);
        // Waits until the name has no owner, so a following Start does not race the old daemon.
        WaitForSecretService(false);
    }

    bool Lock() const
    {
        // Calls Secret Service Lock on the login collection; true when dbus-send exits with 0.
        return Call({QStringLiteral("--dest=") + SecretsName, QStringLiteral("/org/freedesktop/secrets"),
                     QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                     QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")})
            .has_value();
    }

private:
    // Runs dbus-send against the private bus and returns the printed reply. It returns nullopt
    // when dbus-send does not finish within 20 seconds or exits non-zero.
    std::optional<QString> Call(const QStringList &arguments) const
    {
        QProcess send;
        send.start(QStringLiteral("dbus-send"),
                   QStringList{QStringLiteral("--bus=") + m_address, QStringLiteral("--print-reply")} + arguments);
        if (!send.waitForFinished(20000) || send.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(send.readAllStandardOutput());
    }

    // Polls NameHasOwner every 20 milliseconds for up to 30 seconds until the answer matches
    // owned; a failed call counts as no match.
    bool WaitForSecretService(bool owned) const
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const std::optional<QString> reply =
                Call({QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + SecretsName});
            if (reply && reply->contains(QStringLiteral("boolean true")) == owned)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
};

struct ProgramRun {
    QString loaded;  // the password the run read
    bool written = false;
    bool passwordNotSaved = false;
};

// One run of the program: loads, sets `password` when given, saves.
std::optional<ProgramRun> RunProgram(const PrivateKeyring &keyring, bool withBus, const TempStore &store,
                              const std::optional<QString> &password = std::nullopt)
{
    QProcess program;
    program.setProcessEnvironment(keyring.Environment(withBus));
    // --once makes the helper do a single load-and-save run on the given INI and key file; the
    // password is added only when given.
    QStringList arguments{QStringLiteral("--once"), store.IniPath(), store.KeyPath()};
    if (password)
        arguments << *password;
    program.start(QStringLiteral(SAVE_LOOP_PATH), arguments);
    // A run that takes longer than 120 seconds, crashes or exits non-zero records a failure and
    // yields nullopt.
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        ADD_FAILURE() << "the run failed: " << program.readAllStandardError().toStdString();
        return std::nullopt;
    }
    ProgramRun run;
    // "loaded:" is followed by the loaded password in base64. "saved:" is followed by two flag
    // characters at offsets 6 and 8, e.g. "saved:1 0" gives written true and passwordNotSaved
    // false; the character between them is not read.
    for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
        if (line.startsWith("loaded:"))
            run.loaded = QString::fromUtf8(QByteArray::fromBase64(line.mid(7)));
        else if (line.startsWith("saved:"))
            run.written = line.mid(6, 1) == "1", run.passwordNotSaved = line.mid(8, 1) == "1";
    }
    return run;
}

TEST(KeyringPassword, AStoredPasswordOutlastsEveryRunWithoutItsKeyAndOpensOnceTheKeyIsBack)
{
    PrivateKeyring keyring;
    ASSERT_TRUE(keyring.HasBus());
    ASSERT_TRUE(keyring.Start());
    TempStore store;
    const QStringList proxy = {QStringLiteral("Proxy")};

    // The first password's key goes into the keyring.
    std::optional<ProgramRun> run = RunProgram(keyring, true, store, QStringLiteral("erstes"));
    ASSERT_TRUE(run && run->written && !run->passwordNotSaved);
    // No key file after saving means the key went into the keyring.
    ASSERT_FALSE(QFile::exists(store.KeyPath())) << "the keyring took the key";
    std::optional<QString> stored = store.Raw(proxy, QStringLiteral("Password"));
    ASSERT_TRUE(stored && SecretProtector::IsProtectedForm(*stored));

    const struct {
        const char *name;
        // Each case removes access to the key and returns whether that worked; withBus false gives
        // the run no session bus at all.
        std::function<bool()> takeKeyAway;
        bool withBus;
    } withoutKey[] = {
        {"keyring locked", [&] { return keyring.Lock(); }, true},
        {"keyring not running", [&] { keyring.Stop(); return true; }, true},
        {"no session bus and no key file", [] { return true; }, false},
    };
    for (const auto &c : withoutKey) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.takeKeyAway());
        run = RunProgram(keyring, c.withBus, store);
        ASSERT_TRUE(run && run->written);
        // Without its key the run loads no password, yet still saves.
        EXPECT_TRUE(run->loaded.isEmpty());
        EXPECT_EQ(store.Raw(proxy, QStringLiteral("Password")), stored) << "the stored password was left alone";

        keyring.Stop();
        // Stop is a no-op after the "not running" case.
        ASSERT_TRUE(keyring.Start());  // unlocked again
        run = RunProgram(keyring, true, store);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->loaded, QStringLiteral("erstes"));
        // Read again because this run saved the password anew, so the next comparison uses the
        // current stored value.
        stored = store.Raw(proxy, QStringLiteral("Password"));  // saved again, with a fresh nonce
    }

    // A new password typed while the keyring is locked is protected with a new key in the key
    // file; once the keyring is back, it holds an older key than the key file.
    ASSERT_TRUE(keyring.Lock());
    // The keyring is locked, so the new password's key can only go into the key file.
    run = RunProgram(keyring, true, store, QStringLiteral("zweites"));
    ASSERT_TRUE(run && run->written);
    EXPECT_FALSE(run->passwordNotSaved);
    EXPECT_TRUE(QFile::exists(store.KeyPath()));
    keyring.Stop();
    ASSERT_TRUE(keyring.Start());
    // Two runs are made so the second checks what the first run saved after the keyring came back:
    // both must still open the password with the key file's newer key.
    for (int next = 0; next < 2; ++next) {
        run = RunProgram(keyring, true, store);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->loaded, QStringLiteral("zweites")) << "run " << next;
    }
}

} // namespace
