// The instance lock between real processes: the test process and copies of a small program that
// ask for the same lock (SingleInstanceHolder), in a runtime folder of the test's own.

#include "PlatformTestSupport.h"
#include "platform/posix/FlockSingleInstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime.isValid()); }

    QString LockPath() const { return runtime.filePath(QStringLiteral("Strandline 2.0.lock")); }

    // Starts a holder with the test's runtime folder; returns once it has answered.
    std::unique_ptr<QProcess> StartHolder(QString *answer, const QStringList &arguments = {})
    {
        auto holder = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        holder->setProcessEnvironment(environment);
        holder->start(QStringLiteral(SINGLE_INSTANCE_HOLDER), arguments);
        EXPECT_TRUE(holder->waitForStarted());
        EXPECT_TRUE(WaitFor([&] { return holder->canReadLine() || holder->state() == QProcess::NotRunning; }, 20'000));
        *answer = QString::fromLatin1(holder->readLine()).trimmed();
        return holder;
    }
    QString Ask(const QStringList &arguments = {})
    {
        QString answer;
        auto holder = StartHolder(&answer, arguments);
        holder->closeWriteChannel();
        // A refused holder ends at once and may already be seen as ended, where waitForFinished
        // answers false.
        if (holder->state() != QProcess::NotRunning)
            EXPECT_TRUE(holder->waitForFinished());
        return answer;
    }

    QTemporaryDir runtime;
};

TEST_F(SingleInstanceTest, SecondProcessIsRefusedUntilTheFirstEnds)
{
    struct Case {
        const char *name;
        void (*end)(QProcess &);
    };
    const Case cases[] = {
        {"ends normally", [](QProcess &p) { p.closeWriteChannel(); }},
        {"killed", [](QProcess &p) { ::kill(pid_t(p.processId()), SIGKILL); }},
        {"crashes", [](QProcess &p) { ::kill(pid_t(p.processId()), SIGSEGV); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString answer;
        auto first = StartHolder(&answer);
        ASSERT_EQ(answer, QStringLiteral("acquired"));
        EXPECT_EQ(Ask(), QStringLiteral("refused"));
        FlockSingleInstance here(LockPath());
        EXPECT_FALSE(here.TryAcquire());

        c.end(*first);
        ASSERT_TRUE(first->waitForFinished());
        EXPECT_TRUE(here.TryAcquire());
        EXPECT_TRUE(here.TryAcquire()); // asked again, still held
        EXPECT_EQ(Ask(), QStringLiteral("refused"));
    }
    // The last one ended with its object: the lock is free again.
    EXPECT_EQ(Ask(), QStringLiteral("acquired"));
}

TEST_F(SingleInstanceTest, ProgramsStartedByTheHolderDoNotKeepTheLock)
{
    auto here = std::make_unique<FlockSingleInstance>(LockPath());
    ASSERT_TRUE(here->TryAcquire());
    QProcess browser;
    browser.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(browser.waitForStarted());

    here.reset();
    EXPECT_EQ(Ask(), QStringLiteral("acquired"));
    browser.kill();
    browser.waitForFinished();
}

TEST_F(SingleInstanceTest, LockFileLivesInTheRuntimeFolder)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(FlockSingleInstance::DefaultLockFilePath(), LockPath());
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = FlockSingleInstance::DefaultLockFilePath();
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/Strandline 2.0.lock"))) << fallback.toStdString();
    EXPECT_TRUE(fallback.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)))
        << fallback.toStdString();
    // Named but missing: the lock still lies in a folder that exists, so a second start is refused.
    qputenv("XDG_RUNTIME_DIR", runtime.filePath(QStringLiteral("fehlt/tiefer")).toLocal8Bit());
    const QString elsewhere = FlockSingleInstance::DefaultLockFilePath();
    EXPECT_TRUE(QFileInfo(QFileInfo(elsewhere).path()).isDir()) << elsewhere.toStdString();
    qunsetenv("XDG_RUNTIME_DIR");
    if (!saved.isEmpty())
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(SingleInstanceTest, ARefusedStartHandsItsMessageToTheHolder)
{
    FlockSingleInstance here(LockPath());
    ASSERT_TRUE(here.TryAcquire());
    // Nobody listens yet: the refused start says so (after its wait for a starting holder).
    EXPECT_EQ(Ask({"früh"}), "refused, not handed over");

    QList<QByteArray> received;
    ASSERT_TRUE(here.ListenForMessages([&](const QByteArray &message) {
        received << message;
        return !message.startsWith("nein");
    }));
    EXPECT_EQ(QFileInfo(here.SocketPath()).path(), runtime.path());
    EXPECT_EQ(QFileInfo(here.SocketPath()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // The refused process waits for the holder's answer, so the holder's event loop must run
    // meanwhile: the starts run as processes of their own.
    const auto handOver = [&](const QString &message) {
        QString answer;
        auto sender = StartHolder(&answer, {message});
        sender->waitForFinished();
        return answer;
    };
    EXPECT_EQ(handOver("https://news.example/seite.html"), "refused, handed over");
    EXPECT_EQ(handOver("feed:https://news.example/zwei.xml"), "refused, handed over");
    EXPECT_EQ(received, (QList<QByteArray>{"https://news.example/seite.html", "feed:https://news.example/zwei.xml"}));
    // A message the holder does not take is not reported as handed over.
    EXPECT_EQ(handOver("nein danke"), "refused, not handed over");
    received.removeLast();

    // A caller that sends more than a message may hold is dropped, and one that never ends its
    // line; the holder goes on listening.
    QLocalSocket flood;
    flood.connectToServer(here.SocketPath());
    ASSERT_TRUE(flood.waitForConnected());
    flood.write(QByteArray(SingleInstance::MaxMessageBytes + 100, 'x'));
    EXPECT_TRUE(WaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }, 20'000));
    EXPECT_EQ(received.size(), 2);
    EXPECT_EQ(handOver("danach"), "refused, handed over");
    EXPECT_EQ(received.size(), 3);

    // Too long to be sent at all.
    FlockSingleInstance second(LockPath());
    ASSERT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.SendToHolder(QByteArray(SingleInstance::MaxMessageBytes + 1, 'x')));
    EXPECT_FALSE(second.SendToHolder("zwei\nZeilen"));
}

TEST_F(SingleInstanceTest, WithoutALockFileTheProgramStillRuns)
{
    FlockSingleInstance instance(runtime.filePath(QStringLiteral("missing/Strandline 2.0.lock")));
    EXPECT_TRUE(instance.TryAcquire());
}

} // namespace
