// A bare ticker bar for the CPU comparison (bench/ticker_cpu.sh) and for looking at the
// ticker: a borderless 1920 x 50 window at the top left with both bands, dressed as the main
// window dresses its ticker, showing the lines of a text file in both bands.
//
// ticker_cpu_harness HEADLINES_FILE [--blending] [--top-speed N] [--bottom-speed N] [--fade-time N]

#include "ticker/Ticker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

TTickerFont Tahoma(TColor color)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return TTickerFont{font, color};
}

QStringList ReadLines(const QString &path)
{
    QFile file(path);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ticker_cpu_harness HEADLINES_FILE [--blending] [--top-speed N] [--bottom-speed N] [--fade-time N]\n");
        return 2;
    }
    const QStringList headlines = ReadLines(args.at(1));
    auto option = [&](const QString &name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };

    TTicker ticker;
    ticker.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ticker.setGeometry(0, 0, 1920, 50);
    ticker.SetTopColorFrom(15845017);
    ticker.SetTopColorTo(14718295);
    ticker.SetBottomColorFrom(13663545);
    ticker.SetBottomColorTo(9716517);
    ticker.SetTopFont(Tahoma(clWhite));
    ticker.SetTopSeparatorFont(Tahoma(clWhite));
    ticker.SetTopHighlighterFont(Tahoma(SystemColorBase + 8));
    ticker.SetBottomFont(Tahoma(RGBToColor(192, 192, 192)));
    ticker.SetBottomSeparatorFont(Tahoma(RGBToColor(128, 128, 128)));
    ticker.SetBottomHighlighterFont(Tahoma(SystemColorBase + 8));
    ticker.SetTopFadeInterval(20);
    ticker.SetBottomFadeInterval(13);
    ticker.SetTopFadeTime(option(QStringLiteral("--fade-time"), 5000));
    ticker.SetBottomFadeTime(option(QStringLiteral("--fade-time"), 5000));
    ticker.SetShowTickerBottom(true);
    ticker.SetTopSpeed(option(QStringLiteral("--top-speed"), 1));
    ticker.SetBottomSpeed(option(QStringLiteral("--bottom-speed"), 2));
    ticker.SetDrawingStyle(args.contains(QStringLiteral("--blending")) ? dsBlending : dsScrollHorizontal);
    ticker.SetTopText(headlines);
    ticker.SetBottomText(headlines);
    ticker.show();
    ticker.Start();

    // The frame rate every 5 s (with TopSpeed 1 also the top band's pixels per second).
    QElapsedTimer clock;
    clock.start();
    int lastCounter = ticker.FrameCounter();
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        const int counter = ticker.FrameCounter();
        const int frames = (counter - lastCounter + 10001) % 10001;
        std::printf("frames per second: %.1f\n", frames * 1000.0 / double(clock.restart()));
        std::fflush(stdout);
        lastCounter = counter;
    });
    report.start(5000);
    return app.exec();
}
