// Saving and loading the subscriptions in the settings file, for lists of 100 to 1600
// subscriptions: the time per list and how it grows with the list's length (the fitted
// complexity printed after each benchmark should be linear).
//
// bench_subscriptions [--benchmark_repetitions=N]

#include "platform/RegistryKey.h"
#include "settings/Subscriptions.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The category cycles through 7 values and Ticker through 0, 1 and 2, so the entries are not all
// alike.
TSubscriptions subscriptionsOf(int count)
{
    TSubscriptions subscriptions;
    for (int i = 0; i < count; ++i) {
        TFeedClass entry;
        entry.Title = QStringLiteral("Feed %1 – Nachrichten").arg(i);
        entry.Link = QStringLiteral("https://example.org/feeds/%1.xml").arg(i);
        entry.Category = QStringLiteral("Kategorie %1").arg(i % 7);
        entry.Ticker = i % 3;
        subscriptions.FeedPool.append(entry);
    }
    return subscriptions;
}

void save(const QString &file, TSubscriptions &subscriptions)
{
    const std::optional<RegistryKey> key = RegistryKey::OpenForWriting(file);
    WriteSubscriptions(*key, subscriptions);
    // The flush is part of each save, so the timed save includes writing the file.
    key->Flush();
}

void BM_SaveSubscriptions(benchmark::State &state)
{
    // One temporary folder per benchmark run; every iteration writes the same file again.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    TSubscriptions subscriptions = subscriptionsOf(int(state.range(0)));
    for (auto _ : state)
        save(file, subscriptions);
    // Gives the list length to Complexity(), which fits the time per iteration against it.
    state.SetComplexityN(state.range(0));
}

void BM_LoadSubscriptions(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    TSubscriptions written = subscriptionsOf(int(state.range(0)));
    // The file is written once, before timing, and each iteration then opens it and reads it back.
    save(file, written);
    for (auto _ : state) {
        const std::optional<RegistryKey> key = RegistryKey::OpenForReading(file);
        TSubscriptions read;
        ReadSubscriptions(&*key, read);
        // Only the length of the list read back is compared with the list written.
        if (read.FeedPool.size() != written.FeedPool.size())
            state.SkipWithError("the list read back is not the list written");
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
}

// With multiplier 4, the lengths are 100, 256, 1024 and 1600: the two ends plus the powers of 4
// between them.
BENCHMARK(BM_SaveSubscriptions)->RangeMultiplier(4)->Range(100, 1600)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadSubscriptions)->RangeMultiplier(4)->Range(100, 1600)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
