// Time of one DrawFrame of a 1920 x 50 two-band bar with 30 headlines of about 70 characters,
// drawn as specified (every text anew) and assembled from cached slot images. Compare the two
// in the same run; absolute figures depend on the machine.

#include "ticker/TickerRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

TTickerState BenchState()
{
    TTickerState state;
    QStringList headlines;
    for (int i = 0; i < 30; ++i)
        headlines << QStringLiteral("Regierung meldet Neuigkeiten zu Projekt %1: Details folgen am Abend und morgen")
                         .arg(i + 1, 2, 10, QLatin1Char('0')).left(70);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    for (TTickerBand &band : state.Bands) {
        band.Text = headlines;
        band.Font.Font = band.HighlighterFont.Font = band.SeparatorFont.Font = font;
    }
    state.Bands[0].ColorFrom = 15845017;
    state.Bands[0].ColorTo = 14718295;
    state.Bands[1].ColorFrom = 13663545;
    state.Bands[1].ColorTo = 9716517;
    state.Bands[0].Speed = 1;
    state.Bands[1].Speed = 2;
    state.ShowTickerBottom = true;
    return state;
}

void DrawFrames(benchmark::State &bench, bool caching)
{
    TTickerState state = BenchState();
    TTickerRenderer renderer;
    renderer.SetCaching(caching);
    QImage buffer(1920, 50, QImage::Format_RGB32);
    int frame = 0;
    for (auto _ : bench) {
        renderer.DrawFrame(buffer, state, frame);
        frame = (frame + 1) % 10001;
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

void BM_DrawFrameDirect(benchmark::State &bench) { DrawFrames(bench, false); }
void BM_DrawFrameCached(benchmark::State &bench) { DrawFrames(bench, true); }

} // namespace

BENCHMARK(BM_DrawFrameDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameCached)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
