/*
 * Reads the program's arguments into a TCommandLineAnswer before any window exists, using
 * QCommandLineParser. Configure gives a parser the description, help and version options, the
 * optional address argument, and Qt's own options hidden from the help, so that those options
 * parse instead of being refused. ReadCommandLine turns one parse into a decision: start with an
 * optional address, print text, or refuse with exit code 2. AnswerCommandLine wraps it with a
 * short-lived QCoreApplication and translations, writes Output to stdout and Errors to stderr, and
 * returns the exit code; it returns nullopt when the program is to start.
 */
#include "mainwindow/CommandLine.h"

#include "l10n/Translations.h"
#include "mainwindow/ProgramWindows.h"
#include "mainwindow/SubscriptionAddress.h"
#include "settingsdialog/ProgramVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <vector>

namespace {

// The options QGuiApplication, QApplication and the X11 platform plugin take from the command
// line, with one dash or two.
const char *const QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display",
    "name", "visual", "qmljsdebugger"};
// The Qt options that take no value.
const char *const QtSwitches[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};

// Each option is registered under its bare name with the value name "value". Because of that,
// "-style fusion" or "--sync" parse as known options and leave the positional arguments alone.
void AddQtOptions(QCommandLineParser &parser)
{
    for (const char *name : QtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void Print(std::FILE *stream, const QString &text)
{
    // Empty text writes nothing, so an answer with no Output or no Errors leaves that stream
    // untouched.
    if (text.isEmpty())
        return;
    // The text is converted to the local 8-bit encoding. The flush puts it out before the caller
    // ends the program with the returned code.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

struct TOptions {
    QCommandLineOption Help;
    QCommandLineOption Version;
};

// Called on two separate parsers: once for the real parse and again when --help-all is handed to
// Qt. Both must be set up the same way.
TOptions Configure(QCommandLineParser &parser)
{
    // Qt's options have one dash and a word ("-platform xcb"), so every option is read that way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine",
                                    "Nachrichtenticker am Bildschirmrand: zeigt die Schlagzeilen von RSS-, RDF- "
                                    "und Atom-Feeds als Laufband.\nDie Optionen von Qt (-platform, -style, "
                                    "-reverse, ...) werden angenommen."));
    // The two options are kept so that ReadCommandLine can test them with isSet.
    TOptions options{parser.addHelpOption(), parser.addVersionOption()};
    parser.addPositionalArgument(
        QCoreApplication::translate("CommandLine", "adresse"),
        QCoreApplication::translate("CommandLine",
                                    "Öffnet \"Neuen RSS Feed anlegen\" mit dieser Adresse: ein Feed oder eine "
                                    "Webseite (http://, https://, feed://, feed:https://) oder eine Feed-Datei. "
                                    "Läuft der Ticker schon, öffnet er den Dialog."),
        QCoreApplication::translate("CommandLine", "[adresse]"));
    AddQtOptions(parser);
    return options;
}

// A refusal never starts the program. It exits with code 2 and writes the problem followed by the
// full usage to standard error.
TCommandLineAnswer Refused(const QString &problem, const QCommandLineParser &parser)
{
    TCommandLineAnswer answer;
    answer.Start = false;
    answer.ExitCode = 2;
    answer.Errors = problem + u'\n' + parser.helpText();
    return answer;
}

} // namespace

TCommandLineAnswer ReadCommandLine(const QStringList &arguments, const QString &workingFolder)
{
    QCommandLineParser parser;
    const TOptions options = Configure(parser);
    // A parse failure, such as an unknown option or a missing value, is refused with the parser's
    // own error text.
    if (!parser.parse(arguments))
        return Refused(parser.errorText(), parser);
    const QStringList positional = parser.positionalArguments();
    QString address;
    if (!positional.isEmpty()) {
        // Without a working folder, a relative file path is taken from the process's current
        // directory.
        address = SubscriptionAddress(positional.constFirst(), workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
        const QString stray = address.isEmpty() ? positional.constFirst() : positional.value(1);
        // Any second positional argument is refused, even an empty one, so at most one address is
        // accepted.
        if (!stray.isEmpty() || positional.size() > 1)
            return Refused(QCoreApplication::translate("CommandLine", "Unbekanntes Argument: %1").arg(stray), parser);
    }

    TCommandLineAnswer answer;
    answer.Address = address;
    // The checks run in order of precedence: --help-all, then --help, then --version. Address is
    // still filled in, but Start is false.
    if (parser.isSet(QStringLiteral("help-all"))) {
        answer.Start = false;
        answer.WithQtOptions = true;
    } else if (parser.isSet(options.Help)) {
        answer.Start = false;
        answer.Output = parser.helpText();
    } else if (parser.isSet(options.Version)) {
        answer.Start = false;
        answer.Output = QStringLiteral("Strandline %1\n").arg(ProgramVersionText());
    }
    return answer;
}

// With no arguments beyond the program name, nothing is parsed, no QCoreApplication is made, and
// address stays as it was.
std::optional<int> AnswerCommandLine(int argc, char **argv, QString *address)
{
    if (argc <= 1)
        return std::nullopt;
    // The QCoreApplication may take arguments out of the array it is given: it gets a copy.
    std::vector<char *> copy(argv, argv + argc);
    // The copy ends with a null pointer, as argv does.
    copy.push_back(nullptr);
    // QCoreApplication takes the count by reference and may lower it, so it gets its own variable
    // instead of argc.
    int copyCount = argc;
    QCoreApplication app(copyCount, copy.data());
    QCoreApplication::setApplicationName(QStringLiteral("Strandline"));
    // The translations stay installed until the function returns, so the help and error texts come
    // in the desktop's language.
    const TProgramTranslations translations(DesktopUiLanguage());

    QStringList arguments;
    // The arguments are read from the untouched argv, so any options the QCoreApplication removed
    // from its copy are still seen here.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLineAnswer answer = ReadCommandLine(arguments);
    if (answer.Start) {
        // The address is written only when the program starts, and only if the caller gave
        // somewhere to put it.
        if (address)
            *address = answer.Address;
        return std::nullopt;
    }
    if (answer.WithQtOptions) {
        // Only the parser's own processing knows Qt's options: it prints them and ends the
        // program with exit code 0.
        QCommandLineParser parser;
        Configure(parser);
        parser.process(arguments);
    }
    Print(stdout, answer.Output);
    Print(stderr, answer.Errors);
    // The code is 0 for help and version, and 2 for a refused command line.
    return answer.ExitCode;
}
