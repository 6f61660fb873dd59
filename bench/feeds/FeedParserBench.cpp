// Reading feed documents: the per-item cost as documents grow, and reading a 1 MB feed against
// the bare pugixml parse of the same bytes. Ratios (of CPU time: the machine is shared) are
// printed at the end, from this run's figures.

#include "FeedDocuments.h"

#include "feeds/FeedParser.h"
#include "feeds/XmlDocument.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <map>
#include <string>

namespace {

// 2^20 = 1,048,576 bytes, the size both megabyte feeds aim for.
constexpr qsizetype OneMegabyte = 1 << 20;

// The document is parsed once, before the timed loop, so each iteration measures only
// ReadFeedItems; the same items container is passed to every call.
void readItemsOf(benchmark::State &state, const QByteArray &bytes)
{
    const XmlDocument document = XmlDocument::fromBytes(bytes);
    TFeedItems items;
    for (auto _ : state) {
        ReadFeedItems(&document, items);
        // Passing the items' data to DoNotOptimize keeps the compiler from discarding the read as
        // unused work.
        benchmark::DoNotOptimize(items.data());
    }
    // The item count comes from the last call, and multiplying it by the iterations gives the
    // framework its items-per-second figure.
    state.SetItemsProcessed(state.iterations() * items.size());
}

// range(0) is the item count set by Arg(100), Arg(1000) or Arg(10000).
void BM_ReadFeedItems_Rss(benchmark::State &state) { readItemsOf(state, feedbench::rssDocument(int(state.range(0)))); }
void BM_ReadFeedItems_Atom(benchmark::State &state) { readItemsOf(state, feedbench::atomDocument(int(state.range(0)))); }

const QByteArray &megabyteFeed()
{
    // A function-local static, built on first use and then reused by every later run of the
    // benchmark.
    static const QByteArray bytes = feedbench::rssDocument(feedbench::rssItemsForSize(OneMegabyte));
    return bytes;
}

// Planet GNOME, a real aggregated Atom feed of 375 KB, grown to 1 MB.
const QByteArray &megabyteRealFeed()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(STRANDLINE_CORPUS_DIR "/atom/feedrs_atom_example_7_bbdea41.xml"));
        file.open(QIODevice::ReadOnly);
        // The tag is matched as "<entry" without the closing bracket, so entry tags with
        // attributes are found as well.
        return feedbench::grownDocument(file.readAll(), "<entry", "</entry>", OneMegabyte);
    }();
    return bytes;
}

// Reads the CPU time of the calling thread only, in seconds, so time the thread spends waiting is
// not counted; for example, 1 s plus 500,000,000 ns gives 1.5.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The bare pugixml parse and our reading of the same 1 MB, measured in turn within each
// iteration, so that the load of a shared machine falls on both alike.
void againstBarePugixmlParse(benchmark::State &state, const QByteArray &bytes)
{
    // Parsed once, for the third measurement, which times reading without parsing.
    const XmlDocument parsed = XmlDocument::fromBytes(bytes);
    TFeedItems items;
    double bare = 0, parseAndRead = 0, readOnly = 0;
    for (auto _ : state) {
        // The three measurements run back to back, and each end reading is reused as the next
        // start, so no time falls between them.
        double start = threadCpuSeconds();
        {
            // The document lives inside this block, so its destruction is timed together with the
            // bare parse; the same holds for the XmlDocument in the second block.
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
        }
        double end = threadCpuSeconds();
        bare += end - start;

        start = end;
        {
            const XmlDocument document = XmlDocument::fromBytes(bytes);
            ReadFeedItems(&document, items);
            benchmark::DoNotOptimize(items.data());
        }
        end = threadCpuSeconds();
        parseAndRead += end - start;

        start = end;
        // Reads the document parsed before the loop, so this figure is the cost of reading alone.
        ReadFeedItems(&parsed, items);
        benchmark::DoNotOptimize(items.data());
        readOnly += threadCpuSeconds() - start;
    }
    // Each counter holds the sum over all iterations, and kAvgIterations divides it by their
    // number; for example, 300 ms over 100 iterations is reported as 3 ms.
    state.counters["bare_parse_ms"] = benchmark::Counter(bare * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["parse_read_ms"] = benchmark::Counter(parseAndRead * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["read_only_ms"] = benchmark::Counter(readOnly * 1e3, benchmark::Counter::kAvgIterations);
    // The item count from the last read, printed with the ratios.
    state.counters["items"] = double(items.size());
}

void BM_OneMegabyte_AgainstBarePugixmlParse(benchmark::State &state) { againstBarePugixmlParse(state, megabyteFeed()); }
void BM_OneMegabyteReal_AgainstBarePugixmlParse(benchmark::State &state) { againstBarePugixmlParse(state, megabyteRealFeed()); }

// Each size runs five times, and only the aggregates are reported; RatioReporter keeps the median
// of the five.
BENCHMARK(BM_ReadFeedItems_Rss)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadFeedItems_Atom)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// MinTime(3) keeps the benchmark running for at least 3 seconds, so the summed counters cover many
// iterations.
BENCHMARK(BM_OneMegabyte_AgainstBarePugixmlParse)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OneMegabyteReal_AgainstBarePugixmlParse)->Unit(benchmark::kMillisecond)->MinTime(3);

// Keeps each benchmark's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Runs that failed are skipped. Of the rest, it keeps the median aggregate of repeated
    // benchmarks and the plain runs of benchmarks that are not repeated.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration) {
                // The key takes the form "BM_ReadFeedItems_Rss/1000"; the megabyte benchmarks have
                // no arguments, so their key is just the function name, which matches the names
                // printRatios builds.
                const std::string key = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                // The CPU time per iteration, in the run's own unit, is divided by that unit's
                // multiplier to give seconds; for example, 250 us with the microsecond multiplier
                // 1e6 gives 0.00025 s.
                m_seconds[key] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                // Counters are kept under "key:counter", for example
                // "BM_OneMegabyte_AgainstBarePugixmlParse:bare_parse_ms".
                for (const auto &[name, counter] : run.counters)
                    m_counters[key + ":" + name] = counter.value;
            }
        }
        // The console table is still printed; this reporter only records values before passing the
        // runs on.
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nPer-item CPU cost (median of 5), 10,000 items against 100 items (1.0 = flat):\n");
        for (const char *kind : {"Rss", "Atom"}) {
            const std::string base = std::string("BM_ReadFeedItems_") + kind + "/";
            // The cost per item at each size; a ratio of 1.0 for 10,000 items against 100 means
            // the cost per item stays constant as the document grows.
            const double small = seconds(base + "100") / 100;
            const double medium = seconds(base + "1000") / 1000;
            const double large = seconds(base + "10000") / 10000;
            std::printf("  %-4s  %.2f us/item at 100, %.2f at 1,000, %.2f at 10,000: ratio %.2f\n", kind, small * 1e6,
                        medium * 1e6, large * 1e6, large / small);
        }
        printMegabyteRatios("BM_OneMegabyte_AgainstBarePugixmlParse", "generated RSS 2.0");
        printMegabyteRatios("BM_OneMegabyteReal_AgainstBarePugixmlParse", "Planet GNOME Atom");
    }

private:
    void printMegabyteRatios(const std::string &benchmark, const char *what) const
    {
        const std::string prefix = benchmark + ":";
        // These counters are already in milliseconds per iteration, because of kAvgIterations.
        const double bare = counter(prefix + "bare_parse_ms");
        const double full = counter(prefix + "parse_read_ms");
        const double read = counter(prefix + "read_only_ms");
        std::printf("1 MB %s feed (%.0f items), CPU time against the bare pugixml parse (%.2f ms):\n", what,
                    counter(prefix + "items"), bare);
        // Expressed as a multiple of the bare parse; for example, 6 ms against 2 ms prints 3.00x.
        std::printf("  XmlDocument::fromBytes + ReadFeedItems  %.2f ms  %.2fx\n", full, full / bare);
        std::printf("  ReadFeedItems of the parsed document    %.2f ms  %.2fx\n", read, read / bare);
    }

    // A name that is not in the map gives 0.0, and find does not add it, so printing still works
    // when benchmarks were filtered out.
    double seconds(const std::string &name) const
    {
        const auto it = m_seconds.find(name);
        return it == m_seconds.end() ? 0.0 : it->second;
    }
    double counter(const std::string &name) const
    {
        const auto it = m_counters.find(name);
        return it == m_counters.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_counters;
};

} // namespace

// bench_feeds --read-files FILE...: the CPU seconds of reading the files' items (from bytes in
// memory, best of three rounds), for comparisons with other feed readers.
int readFiles(int argc, char **argv)
{
    std::vector<QByteArray> documents;
    // argv[1] is the --read-files option, so the file names start at index 2.
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        // Any file that cannot be opened ends the program with status 1 before anything is timed
        // or printed.
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        // Every file is read into memory before the rounds, so file input is not part of the
        // measured time.
        documents.push_back(file.readAll());
    }
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const double start = threadCpuSeconds();
        for (const QByteArray &bytes : documents) {
            const XmlDocument document = XmlDocument::fromBytes(bytes);
            // Each document gets an empty item list.
            TFeedItems items;
            ReadFeedItems(&document, items);
            benchmark::DoNotOptimize(items.data());
        }
        // Keeps the lowest CPU time of the three rounds, each over all the files; starting from
        // 1e9 means the first round always replaces the start value.
        best = std::min(best, threadCpuSeconds() - start);
    }
    std::printf("%.6f\n", best);
    return 0;
}

int main(int argc, char **argv)
{
    // This mode runs before benchmark::Initialize, so the file names never reach the benchmark's
    // argument parsing.
    if (argc > 1 && std::string(argv[1]) == "--read-files")
        return readFiles(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after every benchmark has run, because the ratios need results from several
    // benchmarks.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
