#pragma once
// The program's command line, answered before anything needs a display: --help and --version
// print their text and end the program, an unknown option ends it with the usage. Qt's own
// options (-platform, -style, -reverse, ...) are accepted here and left to the QApplication.

#include <QString>
#include <QStringList>

#include <optional>

struct TCommandLineAnswer {
    bool Start = true;  // nothing asked for but the program itself
    int ExitCode = 0;   // when not started
    QString Output;     // for standard output
    QString Errors;     // for standard error
    bool WithQtOptions = false;  // --help-all: the help with Qt's options, printed by Qt
};

// Reads `arguments` (the program first). Needs a QCoreApplication for the usage line.
TCommandLineAnswer ReadCommandLine(const QStringList &arguments);

// Reads the command line with a QCoreApplication of its own, prints the answer and returns the
// exit code when the program is to end now.
std::optional<int> AnswerCommandLine(int argc, char **argv);
