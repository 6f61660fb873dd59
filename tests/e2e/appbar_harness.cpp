// appbar_harness: one TAppBar on the real desktop, driven line by line from standard input, for
// the end-to-end docking test. Every command is answered with one line:
//   "ok <edge> <left> <top> <right> <bottom>" (the bar's window rectangle) or "error <text>".
//   (followed by the bar's AutoHide flag and how many auto-hide conflicts it has reported).
// Commands: edge N | float L T R B | monitor I (index into the screen list) | height H |
//           autohide 0|1 | onlyfloating 0|1 | limits MINW MINH MAXW MAXH (floating size limits) |
//           steps H V (sizing steps) | slide MS (slide effect with SlideTime MS; 0: off) |
//           visible 0|1 (SetAutoHideVisible) | ticker (a running ticker over the whole bar) |
//           frames (answered "ok <ticker's FrameCounter> <1 while the bar slides, else 0>") |
//           covered (the covered-window command: the windows under the bar move below it) |
//           window TYPE TITLE L T W H (another top-level window of this program, of the EWMH type
//           normal, utility, dock, desktop or notification) |
//           show | state | screens | quit
// The bar reports an auto-hide conflict from the event loop, after the command's answer.

#include "appbar/AppBar.h"
#include "platform/DesktopWindows.h"
#include "platform/desktop/DesktopPlatform.h"
#include "ticker/Ticker.h"
#include "winutil/SetAppsInPosition.h"

#include <QApplication>
#include <QRasterWindow>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>
#include <unistd.h>

namespace {

// The _NET_WM_WINDOW_TYPE that Qt's X11 platform gives a window with the dynamic property
// "_q_xcb_wm_window_type" (its flags for normal, desktop, dock, utility and notification).
int XcbWindowType(const QString &name)
{
    if (name == "desktop")
        return 0x2;
    if (name == "dock")
        return 0x4;
    if (name == "utility")
        return 0x20;
    if (name == "notification")
        return 0x800;
    return name == "normal" ? 0x1 : 0;
}

std::vector<std::unique_ptr<QRasterWindow>> OtherWindows;

QString ShowWindow(const QStringList &words)
{
    const int type = XcbWindowType(words.value(1));
    if (type == 0 || words.size() != 7)
        return QStringLiteral("error window TYPE TITLE L T W H");
    auto window = std::make_unique<QRasterWindow>();
    window->setProperty("_q_xcb_wm_window_type", type);
    window->setTitle(words.value(2));
    window->setGeometry(words.value(3).toInt(), words.value(4).toInt(), words.value(5).toInt(), words.value(6).toInt());
    window->show();
    const QRect g = window->geometry();
    OtherWindows.push_back(std::move(window));
    return QStringLiteral("ok %1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Counts the auto-hide conflicts instead of showing the message box, which would wait for a
// user.
class HarnessBar : public TAppBar {
public:
    explicit HarnessBar(AppBarShell *shell) : TAppBar(nullptr, shell) {}
    int Conflicts = 0;
    TTicker *Ticker = nullptr;
    void ReportAutoHideConflict() override { ++Conflicts; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TAppBar::resizeEvent(event);
        if (Ticker)
            Ticker->setGeometry(rect());
    }
};

void AddTicker(HarnessBar &bar)
{
    if (bar.Ticker)
        return;
    bar.Ticker = new TTicker(&bar);
    bar.Ticker->setGeometry(bar.rect());
    bar.Ticker->SetTopText({QStringLiteral("Erste Meldung"), QStringLiteral("Zweite Meldung")});
    bar.Ticker->show();
    bar.Ticker->Start();
}

QString Answer(const HarnessBar &bar)
{
    const TRect r = bar.WindowRect();
    return QStringLiteral("ok %1 %2 %3 %4 %5 %6 %7")
        .arg(int(bar.Edge()))
        .arg(r.Left)
        .arg(r.Top)
        .arg(r.Right)
        .arg(r.Bottom)
        .arg(bar.AutoHide() ? 1 : 0)
        .arg(bar.Conflicts);
}

QString Run(HarnessBar &bar, DesktopWindows &windows, const QStringList &words)
{
    const QString command = words.value(0);
    const auto number = [&](int i) { return words.value(i).toInt(); };
    if (command == "edge") {
        bar.SetEdge(TAppBarEdge(number(1)));
    } else if (command == "float") {
        bar.SetFloatRect(TRect{number(1), number(2), number(3), number(4)});
        bar.SetEdge(abeFloat);
    } else if (command == "monitor") {
        const auto screens = QGuiApplication::screens();
        if (number(1) < 0 || number(1) >= screens.size())
            return QStringLiteral("error no monitor %1").arg(number(1));
        bar.SetMonitorRect(TRect::FromQRect(screens[number(1)]->geometry()));
        bar.UpdateBar();
    } else if (command == "height") {
        bar.SetHorzDockSize(number(1));
        bar.UpdateBar();
    } else if (command == "autohide") {
        bar.SetAutoHide(number(1) != 0);
        bar.UpdateBar();
    } else if (command == "onlyfloating") {
        bar.SetOnlyFloating(number(1) != 0);
        bar.UpdateBar();
    } else if (command == "limits") {
        bar.SetMinWidth(number(1));
        bar.SetMinHeight(number(2));
        bar.SetMaxWidth(number(3));
        bar.SetMaxHeight(number(4));
        bar.UpdateBar();
    } else if (command == "steps") {
        bar.SetHorzSizeInc(number(1));
        bar.SetVertSizeInc(number(2));
        bar.UpdateBar();
    } else if (command == "slide") {
        bar.SetSlideEffect(number(1) > 0);
        bar.SetSlideTime(number(1));
    } else if (command == "visible") {
        bar.SetAutoHideVisible(number(1) != 0);
    } else if (command == "ticker") {
        AddTicker(bar);
    } else if (command == "frames") {
        return QStringLiteral("ok %1 %2").arg(bar.Ticker ? bar.Ticker->FrameCounter() : -1).arg(bar.Sliding() ? 1 : 0);
    } else if (command == "covered") {
        SetAppsInPosition(windows, bar.winId(), bar.MonitorRect(), [&bar] { return bar.WindowRect().Bottom; });
    } else if (command == "window") {
        return ShowWindow(words);
    } else if (command == "show") {
        bar.show();
    } else if (command == "screens") {
        QStringList list;
        for (const QScreen *screen : QGuiApplication::screens()) {
            const QRect g = screen->geometry();
            list << QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        }
        return QStringLiteral("ok ") + list.join(' ');
    } else if (command == "quit") {
        QCoreApplication::quit();
    } else if (command != "state") {
        return QStringLiteral("error unknown command ") + command;
    }
    return Answer(bar);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppBarShell *shell = CreateAppBarShell(&app);
    const std::unique_ptr<DesktopWindows> windows = CreateDesktopWindows();
    HarnessBar bar(shell);
    // The test tells several harnesses apart by the title given as argument.
    bar.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("appbar-harness"));
    bar.setAutoFillBackground(true);
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Window, QColor(40, 90, 160));
    bar.setPalette(palette);
    bar.SetSlideEffect(false);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[512];
        if (!std::fgets(line, sizeof line, stdin)) {
            QCoreApplication::quit();
            return;
        }
        const QStringList words = QString::fromUtf8(line).simplified().split(' ', Qt::SkipEmptyParts);
        const QString answer = words.isEmpty() ? QStringLiteral("error empty") : Run(bar, *windows, words);
        std::printf("%s\n", answer.toUtf8().constData());
        std::fflush(stdout);
    });
    const int status = app.exec();
    OtherWindows.clear();
    return status;
}
