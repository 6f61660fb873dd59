#pragma once
// The built program `strandline` running for a scratch profile. Its stderr goes to a file in the
// profile's folder (never a pipe that could fill up while the test looks elsewhere); the trace
// lines in it ("strandline.trace: ...") are what the program decided.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class ScratchProfile;

class ProgramProcess {
public:
    ProgramProcess(const ScratchProfile &profile, const QString &executable, const QStringList &arguments = {});
    // Ends the program if it still runs: SIGTERM, and if that does not end it, SIGKILL.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess &) = delete;
    ProgramProcess &operator=(const ProgramProcess &) = delete;

    bool Started() const { return m_started; }
    qint64 Pid() const { return m_pid; }

    // Everything the program wrote on stderr so far.
    QString Output() const;
    // Its trace lines so far, without the category's prefix.
    QStringList Trace() const;
    // Waits until `condition` holds for the trace; false on time-out.
    bool WaitForTrace(const std::function<bool(const QStringList &)> &condition, int timeoutMs);
    // Waits until the top band shows its first headlines.
    bool WaitForHeadlines(int timeoutMs = 60000);
    // Waits until a click on the top band has found its item.
    bool WaitForClickedItem(int timeoutMs = 20000);

    // The one window of this process that the window manager manages (its bar); waits for it,
    // empty when there is none or more than one.
    QString Window(int timeoutMs = 60000);

    // SIGTERM, as the session or the user's kill sends it.
    void Terminate();
    // Waits until the process has ended; false on time-out.
    bool WaitForExit(int timeoutMs);
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    QProcess::ExitStatus ExitStatus() const { return m_process.exitStatus(); }
    int ExitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    QString m_errorFile;
    qint64 m_pid = 0;
    bool m_started = false;
};
