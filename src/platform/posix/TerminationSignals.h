#pragma once
// TTerminationSignals: SIGTERM and SIGINT as a Qt signal on the event loop. The handler only
// writes the signal's number into a pipe (all a signal handler may safely do); a socket
// notifier reads it on the main thread, so the program ends the way its exit command does.

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGINT from now on (one object per process).
    explicit TTerminationSignals(QObject *parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier *m_notifier = nullptr;
};
