/*
 * Turns one failed feed request into the message box text and button choice: an unknown error gets
 * a fixed text with Cancel, any other names the address and the client's message.
 */
#include "shell/ConnectionErrorReporter.h"

#include <QCoreApplication>

TConnectionErrorMessage ConnectionErrorMessage(const TConnectionError &error)
{
    if (error.ErrorKind == TConnectionError::Kind::Unknown)
        return {QCoreApplication::translate("Strandline", "Unbekannter Verbindungsfehler!"), true};
    return {QCoreApplication::translate("Strandline", "Fehler beim Laden des Feeds: ") + QLatin1Char('\n') + error.Url
                + QStringLiteral("\n\n") + error.Message,
            false};
}
