/*
 * Drives one tool process that lives as long as the object: each call writes one line of actions
 * to its stdin and reads stdout up to a newline. A reply of "ok" means success; any other reply,
 * together with stderr, becomes the error.
 */
#include "SeatPointer.h"

SeatPointer::SeatPointer(const QString &tool)
{
    m_process.start(tool, {QStringLiteral("--stdin")});
    m_process.waitForStarted(10000);
}

SeatPointer::~SeatPointer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

bool SeatPointer::operator()(const QStringList &actions)
{
    m_process.write(actions.join(QLatin1Char(' ')).toUtf8() + '\n');
    QByteArray answer;
    // The answer may arrive in pieces, so reading goes on until the newline; 10 seconds without
    // new output ends the wait with whatever has arrived.
    while (!answer.endsWith('\n') && m_process.waitForReadyRead(10000))
        answer += m_process.readAll();
    if (answer.trimmed() == QByteArray("ok"))
        return true;
    m_error = QString::fromUtf8(answer + m_process.readAllStandardError());
    return false;
}
