// Strandline: start-up and end of the program.

#include "platform/AppBarShell.h"
#include "platform/DesktopWindows.h"
#include "platform/ExternalBrowser.h"
#include "platform/GlobalHotKey.h"
#include "platform/SingleInstance.h"
#include "platform/SoundPlayer.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/QtPlatformChoice.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainWindow.h"
#include "l10n/Translations.h"
#include "mainwindow/PopupWindows.h"
#include "mainwindow/ProgramWindows.h"
#include "mainwindow/SubscriptionAddress.h"
#include "settingsdialog/SettingsDialog.h"
#include "shell/ResourceLibrary.h"
#include "mainwindow/Trace.h"
#include "platform/posix/TerminationSignals.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The program speaks to its user through its windows and message boxes only; the libraries'
// chatter on the terminal is dropped, their critical errors are not. The trace, when switched
// on, is written to stderr as it is, line by line.
QtMessageHandler defaultMessageHandler = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        defaultMessageHandler(type, context, message);
    } else if (context.category && std::strcmp(context.category, lcTrace().categoryName()) == 0) {
        std::fprintf(stderr, "%s: %s\n", context.category, qUtf8Printable(message));
        std::fflush(stderr);
    }
}

// A second start with an address hands it to the copy that runs, which opens the new feed
// dialog with it.
int HandOver(SingleInstance &instance, const QString &address, int argc, char **argv)
{
    std::vector<char *> copy(argv, argv + argc);
    copy.push_back(nullptr);
    int copyCount = argc;
    QCoreApplication app(copyCount, copy.data());
    if (instance.SendToHolder(address.toUtf8()))
        return 0;
    std::fputs(qPrintable(QCoreApplication::translate("CommandLine",
                                                      "Strandline läuft bereits, hat die Adresse aber nicht "
                                                      "angenommen: %1\n").arg(address)),
               stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // --help, --version and a wrong option are answered at once, with no display and no lock.
    QString address;
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv, &address))
        return *exitCode;

    // One copy per user: a second start ends at once, silently, or after handing its address
    // over.
    const std::unique_ptr<SingleInstance> instance = CreateSingleInstance();
    if (!instance->TryAcquire())
        return address.isEmpty() ? 0 : HandOver(*instance, address, argc, argv);

    defaultMessageHandler = qInstallMessageHandler(QuietMessages);
    TQtPlatformArguments arguments(argc, argv, TSessionEnvironment::OfThisProcess());
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationName(QStringLiteral("Strandline"));
    QApplication::setQuitOnLastWindowClosed(false);
    const TProgramTranslations translations(DesktopUiLanguage());
    const TPopupWindows popups;

    TResourceLibrary resources;
    AppBarShell *shell = CreateAppBarShell(&app);
    const std::unique_ptr<SoundPlayer> sound = CreateSoundPlayer();
    const std::unique_ptr<GlobalHotKey> hotKeys = CreateGlobalHotKey();
    const std::unique_ptr<DesktopWindows> windows = CreateDesktopWindows();
    const std::unique_ptr<ExternalBrowser> browser = CreateExternalBrowser();
    TTerminationSignals termination;

    int exitCode = 0;
    {
        TMainWindowServices services;
        services.Shell = shell;
        services.Sound = sound.get();
        services.HotKeys = hotKeys.get();
        services.Windows = windows.get();
        services.Browser = browser.get();
        services.Resources = &resources;
        TProgramWindows programWindows(services);
        TfrmMain &frmMain = programWindows.frmMain();

        // Every way out ends like the exit command: the main window closes (settings saved),
        // then the event loops end, nested ones (an open message box) included.
        QObject::connect(&frmMain, &TfrmMain::Closed, &app, [] { QCoreApplication::exit(0); });
        QObject::connect(&termination, &TTerminationSignals::Received, &frmMain, [&frmMain] { frmMain.close(); });
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmMain,
                         [&frmMain](QSessionManager &) { frmMain.close(); });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &frmMain, [&frmMain] { frmMain.close(); });

        // The addresses later starts hand over, and this start's own, open the new feed dialog
        // once the bar is up.
        const auto subscribe = [main = QPointer<TfrmMain>(&frmMain)](const QString &link) {
            if (main)
                QTimer::singleShot(0, main, [main, link] { main->SubscribeTo(link); });
        };
        instance->ListenForMessages([subscribe](const QByteArray &message) {
            // Only what a start of this program sends: an address as its command line reads it,
            // and only while the feed pages may be shown.
            const QString link = SubscriptionAddress(QString::fromUtf8(message), QStringLiteral("/"));
            if (link.isEmpty() || link != QString::fromUtf8(message) || TfrmSettings::FeedPagesHidden())
                return false;
            subscribe(link);
            return true;
        });

        frmMain.show();
        if (!address.isEmpty())
            subscribe(address);
        exitCode = app.exec();
    }
    // What the main window left to the event loop (its refresh) goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
