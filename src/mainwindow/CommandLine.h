#pragma once
// The program's command line, answered before anything needs a display: --help and --version
// print their text and end the program, an unknown option ends it with the usage. Qt's own
// options (-platform, -style, -reverse, ...) are accepted here and left to the QApplication.
// One argument may name an address to subscribe to (SubscriptionAddress): the program opens
// the new feed dialog with it, or hands it to the copy that runs already.

#include <QString>
#include <QStringList>

#include <optional>

struct TCommandLineAnswer {
    bool Start = true;  // nothing asked for but the program itself
    int ExitCode = 0;   // when not started
    QString Output;     // for standard output
    QString Errors;     // for standard error
    bool WithQtOptions = false;  // --help-all: the help with Qt's options, printed by Qt
    QString Address;             // to subscribe to; empty when none was given
};

// Reads `arguments` (the program first); a local file's path is taken from `workingFolder`.
// Needs a QCoreApplication for the usage line.
TCommandLineAnswer ReadCommandLine(const QStringList &arguments, const QString &workingFolder = QString());

// Reads the command line with a QCoreApplication of its own, prints the answer and returns the
// exit code when the program is to end now; otherwise `address` is the address to subscribe to.
std::optional<int> AnswerCommandLine(int argc, char **argv, QString *address = nullptr);
