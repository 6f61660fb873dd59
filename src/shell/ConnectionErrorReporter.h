#pragma once
// How a failed feed request reaches the user. The refresh hands each error, in subscription
// order, to the reporter while the setting Warnings is on; the main window implements it with a
// modal message box (which may run a nested event loop: the refresh copes with that).

#include "download/HttpClient.h"

#include <QString>

// The box for one error: the client's errors name the address and the client's message and
// have an OK button, anything else is an unknown error with a Cancel button.
struct TConnectionErrorMessage {
    QString Text;
    bool CancelButton = false;
};

TConnectionErrorMessage ConnectionErrorMessage(const TConnectionError &error);

class TConnectionErrorReporter {
public:
    virtual ~TConnectionErrorReporter() = default;
    // Returns when the user has seen the error.
    virtual void ReportConnectionError(const TConnectionError &error) = 0;
};
