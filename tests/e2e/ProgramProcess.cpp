/*
 * Starts the program with the profile's environment and folder as its working directory, sends
 * stdout to the null device and stderr to a file for this run. Every query reads that file anew,
 * so Output, Trace and the waits see what the program has written so far without draining a pipe.
 * Trace keeps only complete lines that carry the trace prefix. WaitForTrace polls a condition over
 * Trace through e2e::WaitFor, and the headline and click waits are patterns on top of it. Window
 * finds the process's windows by their _NET_WM_PID. The destructor asks the program to end and
 * kills it only when that wait times out.
 */
#include "ProgramProcess.h"

#include "DesktopTools.h"
#include "ScratchProfile.h"

#include <QFile>
#include <QRegularExpression>

#include <atomic>

namespace {

const QString TracePrefix = QStringLiteral("strandline.trace: ");

QString NextErrorFile(const ScratchProfile &profile)
{
    static std::atomic<int> runs{0};
    // The counter is shared by every instance, so a second start for the same profile writes
    // strandline-2.stderr and leaves the first run's file as it was.
    return profile.Folder() + QStringLiteral("/strandline-%1.stderr").arg(++runs);
}

} // namespace

ProgramProcess::ProgramProcess(const ScratchProfile &profile, const QString &executable, const QStringList &arguments)
    : m_errorFile(NextErrorFile(profile))
{
    m_process.setProcessEnvironment(profile.Environment());
    m_process.setWorkingDirectory(profile.Folder());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(m_errorFile);
    m_process.start(executable, arguments);
    m_started = m_process.waitForStarted(30000);
    m_pid = m_process.processId();
}

ProgramProcess::~ProgramProcess()
{
    if (!Running())
        return;
    Terminate();
    if (!WaitForExit(30000)) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

QString ProgramProcess::Output() const
{
    QFile file(m_errorFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList ProgramProcess::Trace() const
{
    QStringList lines;
    const QStringList output = Output().split(u'\n');
    // The last piece is a line still being written (or empty).
    for (qsizetype i = 0; i + 1 < output.size(); ++i) {
        // The output "a\nstrandline.trace: b" splits into two pieces, and only "a" is read, so "b"
        // waits until its newline arrives.
        if (output[i].startsWith(TracePrefix))
            lines.append(output[i].mid(TracePrefix.size()));
    }
    return lines;
}

bool ProgramProcess::WaitForTrace(const std::function<bool(const QStringList &)> &condition, int timeoutMs)
{
    return e2e::WaitFor([&] { return condition(Trace()); }, timeoutMs);
}

QString ProgramProcess::Window(int timeoutMs)
{
    QStringList mine;
    e2e::WaitFor([&] {
        mine.clear();
        for (const QString &window : e2e::ClientWindows()) {
            const std::vector<long> pid = e2e::Numbers(window, QStringLiteral("_NET_WM_PID"));
            if (pid.size() == 1 && pid[0] == m_pid)
                mine.append(window);
        }
        // Exactly one window must match, so a bar plus a dialog keeps the wait going; on time-out
        // the result is empty.
        return mine.size() == 1;
    }, timeoutMs);
    return mine.size() == 1 ? mine.first() : QString();
}

void ProgramProcess::Terminate()
{
    m_process.terminate();
}

bool ProgramProcess::WaitForExit(int timeoutMs)
{
    // A process that has already ended counts as exited at once, with no wait.
    return !Running() || m_process.waitForFinished(timeoutMs);
}

bool ProgramProcess::WaitForHeadlines(int timeoutMs)
{
    // The colon right after "top" matches only a refresh's "ticker top: " line, not the numbered
    // "ticker top 1: ..." lines.
    return WaitForTrace([](const QStringList &trace) { return !trace.filter(QStringLiteral("ticker top:")).isEmpty(); },
                        timeoutMs);
}

bool ProgramProcess::WaitForClickedItem(int timeoutMs)
{
    // Anchored at the start and requiring "| item ", so "click top 1: no item" does not count.
    static const QRegularExpression clicked(QStringLiteral("^click top \\d+: .*\\| item "));
    return WaitForTrace([](const QStringList &trace) { return !trace.filter(clicked).isEmpty(); }, timeoutMs);
}
