// The instance lock between real processes: the test process and copies of a small program that
// ask for the same lock (SingleInstanceHolder), in a runtime folder of the test's own.

#include "PlatformTestSupport.h"
#include "platform/posix/FlockSingleInstance.h"

#include <QFileInfo>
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
    std::unique_ptr<QProcess> StartHolder(QString *answer)
    {
        auto holder = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        holder->setProcessEnvironment(environment);
        holder->start(QStringLiteral(SINGLE_INSTANCE_HOLDER), {});
        EXPECT_TRUE(holder->waitForStarted());
        EXPECT_TRUE(WaitFor([&] { return holder->canReadLine() || holder->state() == QProcess::NotRunning; }));
        *answer = QString::fromLatin1(holder->readLine()).trimmed();
        return holder;
    }
    QString Ask()
    {
        QString answer;
        auto holder = StartHolder(&answer);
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

TEST_F(SingleInstanceTest, WithoutALockFileTheProgramStillRuns)
{
    FlockSingleInstance instance(runtime.filePath(QStringLiteral("missing/Strandline 2.0.lock")));
    EXPECT_TRUE(instance.TryAcquire());
}

} // namespace
