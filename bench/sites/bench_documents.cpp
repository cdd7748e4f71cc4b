// Bare JSON parsing against the whole path from bytes to records, reply and quote maps and
// comment segments, on the sample generator's large threads and a 150-thread catalog; and the
// comment parser on hostile comments (constructs that never close, repeated video hosts in one
// link) from 32 KB to 256 KB, with a check that the time grows linearly with the length.
#include "host/endpointconfig.h"
#include "sites/commentmarkup.h"
#include "sites/documents.h"

#include "sampledata/sampledata.h"

#include <QMap>
#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <cstdio>
#include <string>

namespace {

// Makes a thread of a given size once and hands out the stored bytes afterwards. Both thread
// benchmarks therefore work on identical input, and as they fetch it before their loops,
// generating it is not timed. The reference points into the static map and stays valid until the
// program ends.
const QByteArray& threadBytes(int posts) {
    static QMap<int, QByteArray> cache;
    if (!cache.contains(posts))
        cache.insert(posts, SampleData::largeThreadJson(posts));
    return cache[posts];
}

// Built on first use and shared, so the bare parse and the whole path read the same catalog.
const QByteArray& catalogBytes() {
    static const QByteArray bytes = SampleData::catalogJsonWithThreads(150);
    return bytes;
}

// One parser serves the thread benchmark and the hostile comments, so its construction is not
// repeated per iteration.
const CommentParser& parser() {
    static const CommentParser instance(EndpointConfig::buildDefaults());
    return instance;
}

// The baseline for the ratios: builds a full boost::json value from the bytes and destroys it
// again in each iteration. DoNotOptimize keeps the compiler from dropping a result nobody reads.
void bareParse(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        auto value = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())));
        benchmark::DoNotOptimize(value);
    }
    // Total bytes over all iterations; the library turns them into a throughput next to the time.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ThreadParse(benchmark::State& state) {
    bareParse(state, threadBytes(int(state.range(0))));
}

void BM_ThreadDocument(benchmark::State& state) {
    const QByteArray& bytes = threadBytes(int(state.range(0)));
    for (auto _ : state) {
        auto document = documents::decodeThread(bytes, parser());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_CatalogParse(benchmark::State& state) {
    bareParse(state, catalogBytes());
}

void BM_CatalogDocument(benchmark::State& state) {
    for (auto _ : state) {
        auto posts = documents::decodeCatalog(catalogBytes());
        benchmark::DoNotOptimize(posts);
    }
}

// Comments built by repeating one unit: each opens a construct whose closing tag never comes, or
// repeats the video host inside one link, so a parser that searches ahead again for every
// repeat turns quadratic.
struct HostileShape {
    // Becomes part of the benchmark's name, by which the growth table finds its times again, so
    // names must be unique.
    const char* name;
    // Prefix and suffix appear once, around the repeated unit.
    const char* prefix;
    const char* unit;
    const char* suffix;
};

// The video entry is the one with a prefix and a suffix: they wrap the repeated host in a single,
// properly closed link. In the others the unit simply repeats to the end of the comment.
constexpr HostileShape hostileShapes[] = {
    {"bold", "", "<b>x", ""},
    {"strong", "", "<strong>x", ""},
    {"italic", "", "<i>x", ""},
    {"em", "", "<em>x", ""},
    {"spoiler", "", "<s>x", ""},
    {"weblink", "", "<a href=\"https://example.com/\">x", ""},
    {"quotelink", "", "<a href=\"#p1\" class=\"quotelink\">x", ""},
    {"crosslink", "", "<a href=\"/g/thread/1#p2\" class=\"quotelink\">x", ""},
    {"greentext", "", "<span class=\"quote\">x", ""},
    {"deadlink", "", "<span class=\"deadlink\">x", ""},
    {"sjis", "", "<span class=\"sjis\">x", ""},
    {"code", "", "<pre class=\"prettyprint\">x", ""},
    {"lines", "", "x\n", ""},
    {"breaks", "", "<br>", ""},
    {"videowatch", "<a href=\"https://www.youtube.com/watch?", "youtube.com/watch?", "\">x</a>"},
};

// Both bounds are used to register the runs and to look them up afterwards. Doubling from 32,768
// reaches 262,144 in three steps, so each shape runs at four lengths.
constexpr qsizetype hostileMinLength = 32 * 1024;
constexpr qsizetype hostileMaxLength = 256 * 1024;

// Appends units while another one and the suffix still fit, so the result is at most length
// characters and falls short by less than one unit. The 9 characters of "<strong>x" fit 3,640
// times into 32,768, giving 32,760. The unit must not be empty, or the loop would not end.
QString hostileComment(const HostileShape& shape, qsizetype length) {
    QString comment = QString::fromLatin1(shape.prefix);
    const QString unit = QString::fromLatin1(shape.unit);
    const QString suffix = QString::fromLatin1(shape.suffix);
    while (comment.size() + unit.size() + suffix.size() <= length)
        comment += unit;
    return comment + suffix;
}

void BM_HostileComment(benchmark::State& state, const HostileShape& shape) {
    const QString comment = hostileComment(shape, qsizetype(state.range(0)));
    for (auto _ : state) {
        auto segments = parser().parse(comment);
        benchmark::DoNotOptimize(segments);
    }
    // Reports the real length, which can be slightly below the requested one, for the complexity
    // fit.
    state.SetComplexityN(comment.size());
}

// printRatios() looks these runs up by name, such as "BM_ThreadParse/1500", and divides their
// times as they are. A changed size must be changed there too, and the two halves of a pair need
// the same unit.
BENCHMARK(BM_ThreadParse)->Arg(1500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadDocument)->Arg(1500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogDocument)->Unit(benchmark::kMicrosecond);

// Remembers each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class still prints the normal table. Aggregate rows carry a suffix in their name
    // and so do not overwrite a plain run; with repetitions the last run of a name counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void printRatios() const {
        printHostileGrowth();
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_ThreadDocument/1500", "BM_ThreadParse/1500"},
            {"BM_ThreadDocument/10000", "BM_ThreadParse/10000"},
            {"BM_CatalogDocument", "BM_CatalogParse"},
        };
        std::printf("\nWhole path / bare JSON parse (goal: at most 3x)\n");
        for (const auto& [whole, bare] : pairs) {
            const auto w = m_times.find(whole);
            const auto b = m_times.find(bare);
            // A pair is left out when a filter on the command line skipped either half, and a zero
            // baseline is not divided by.
            if (w != m_times.end() && b != m_times.end() && b->second > 0)
                std::printf("  %-26s %8.3f / %8.3f = %.2fx\n", whole, w->second, b->second,
                            w->second / b->second);
        }
    }

private:
    // Eight times the length should take about eight times as long; a quadratic parser takes 64.
    void printHostileGrowth() const {
        // 262,144 / 32,768 = 8. A shape counts as linear below twice that: a growth of 15 passes
        // and 16 does not, which leaves room for noise yet lies far under the 64 of quadratic
        // time.
        constexpr double lengthRatio = double(hostileMaxLength) / double(hostileMinLength);
        constexpr double goalMs = 50.0;
        bool printedHeader = false;
        for (const HostileShape& shape : hostileShapes) {
            // Rebuilds the name the library gives a run: base name, shape and length, as in
            // "BM_HostileComment/bold/32768".
            const std::string base = std::string("BM_HostileComment/") + shape.name + "/";
            const auto small = m_times.find(base + std::to_string(hostileMinLength));
            const auto large = m_times.find(base + std::to_string(hostileMaxLength));
            if (small == m_times.end() || large == m_times.end() || small->second <= 0)
                continue;
            // The header waits for the first shape with both times, so a filtered run without
            // hostile comments prints none.
            if (!printedHeader) {
                std::printf("\nHostile comments: time at 256 KB, growth from 32 KB (linear: about %.0fx)\n",
                            lengthRatio);
                printedHeader = true;
            }
            const double growth = large->second / small->second;
            const double largeMs = large->second; // the benchmarks report milliseconds
            std::printf("  %-12s %9.3f ms %7.1fx  %s%s\n", shape.name, largeMs, growth,
                        growth < 2 * lengthRatio ? "linear" : "SUPERLINEAR",
                        largeMs < goalMs ? "" : ", over the 50 ms goal");
        }
    }

    // Time per iteration by full benchmark name, in the unit that benchmark was registered with.
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    // Registered at run time because names and arguments come from the table; this must happen
    // before the benchmarks are run. The 15 shapes at four lengths make 60 runs, and Complexity
    // fits each shape's times to a linear law.
    for (const HostileShape& shape : hostileShapes)
        benchmark::RegisterBenchmark((std::string("BM_HostileComment/") + shape.name).c_str(),
                                     BM_HostileComment, shape)
            ->RangeMultiplier(2)
            ->Range(hostileMinLength, hostileMaxLength)
            ->Complexity(benchmark::oN)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Needs the times the reporter gathered during the run, so it comes after it.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
