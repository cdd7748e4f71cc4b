// Bare JSON parsing against the whole path from bytes to records, reply and quote maps and
// comment segments, on the sample generator's large threads and a 150-thread catalog.
#include "host/endpointconfig.h"
#include "ui/sites/commentmarkup.h"
#include "ui/sites/documents.h"

#include "sampledata/sampledata.h"

#include <QMap>
#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <cstdio>

namespace {

const QByteArray& threadBytes(int posts) {
    static QMap<int, QByteArray> cache;
    if (!cache.contains(posts))
        cache.insert(posts, SampleData::largeThreadJson(posts));
    return cache[posts];
}

const QByteArray& catalogBytes() {
    static const QByteArray bytes = SampleData::catalogJsonWithThreads(150);
    return bytes;
}

const CommentParser& parser() {
    static const CommentParser instance(EndpointConfig::buildDefaults());
    return instance;
}

void bareParse(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        auto value = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())));
        benchmark::DoNotOptimize(value);
    }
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

BENCHMARK(BM_ThreadParse)->Arg(1500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadDocument)->Arg(1500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogDocument)->Unit(benchmark::kMicrosecond);

// Remembers each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void printRatios() const {
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_ThreadDocument/1500", "BM_ThreadParse/1500"},
            {"BM_ThreadDocument/10000", "BM_ThreadParse/10000"},
            {"BM_CatalogDocument", "BM_CatalogParse"},
        };
        std::printf("\nWhole path / bare JSON parse (goal: at most 3x)\n");
        for (const auto& [whole, bare] : pairs) {
            const auto w = m_times.find(whole);
            const auto b = m_times.find(bare);
            if (w != m_times.end() && b != m_times.end() && b->second > 0)
                std::printf("  %-26s %8.3f / %8.3f = %.2fx\n", whole, w->second, b->second,
                            w->second / b->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
