// Content filters over the sample generator's 10,000-post thread with 100 rules of every type
// (keywords, expressions, poster IDs, tripcodes, countries, image hashes), some of which match: one
// pass of evaluateFilters over every post, with the rules prepared once as the views do, and without.
#include "sites/documents.h"
#include "ui/library/filters/filtermatching.h"

#include "sampledata/sampledata.h"

#include <QSet>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int threadPosts = 10000;

const QList<Post>& posts() {
    static const QList<Post> list = [] {
        auto decoded = documents::decodeThreadPosts(SampleData::largeThreadJson(threadPosts));
        if (!decoded.ok())
            qFatal("the sample thread does not decode");
        return decoded.value;
    }();
    return list;
}

// Distinct non-empty values of a post field, in thread order.
QStringList valuesOf(QString (Post::*field)() const, int count) {
    QStringList values;
    QSet<QString> seen;
    for (const Post& post : posts()) {
        const QString value = (post.*field)();
        if (value.isEmpty() || seen.contains(value))
            continue;
        seen.insert(value);
        values.append(value);
        if (values.size() == count)
            break;
    }
    return values;
}

// Words of the comments, every 97th one, for keywords that occur.
QStringList commentWords(int count) {
    QStringList words;
    int seen = 0;
    for (const Post& post : posts()) {
        for (const QString& word : postFilterText(post).split(u' ', Qt::SkipEmptyParts)) {
            if (word.size() < 5 || ++seen % 97 != 0 || words.contains(word))
                continue;
            words.append(word);
            if (words.size() == count)
                return words;
        }
    }
    return words;
}

QList<FilterRule> hundredRules() {
    QList<FilterRule> rules;
    int next = 0;
    const auto add = [&](const char* type, const QString& pattern, std::optional<bool> caseSensitive = {}) {
        const QString action = next % 3 == 0 ? QStringLiteral("highlight") : QStringLiteral("hide");
        rules.append(FilterRule(QStringLiteral("bench-%1").arg(next++), true, QString::fromLatin1(type),
                                action, pattern, caseSensitive));
    };
    // 40 keywords: half from the thread's own words, half that occur nowhere; a quarter case-sensitive.
    const QStringList words = commentWords(20);
    for (int i = 0; i < 20; ++i)
        add("keyword", i < words.size() ? words.at(i) : QStringLiteral("absent%1").arg(i), i % 4 == 0);
    for (int i = 0; i < 20; ++i)
        add("keyword", QStringLiteral("nowhere-to-be-found-%1").arg(i), i % 4 == 0);
    // 20 expressions of the usual shapes.
    const char* const expressions[] = {
        "\\b(?:free|cheap)\\s+\\w+",
        "\\d{7,}",
        "^>>\\d+$",
        "https?://\\S+",
        "(?:buy|sell)\\s+now",
        "\\bthe\\s+\\w+ing\\b",
        "[A-Z]{5,}",
        "\\p{Script=Cyrillic}",
        "(?<!\\w)#\\w+",
        "\\b(\\w+)\\s+\\1\\b",
        "\\.(?:webm|mp4)$",
        "lorem\\s+ipsum",
        "\\bwh(?:y|at|en)\\b.*\\?$",
        "[\\u{1F600}-\\u{1F64F}]",
        "^\\s*$",
        "(?i:spam)+",
        "\\bq[^u]\\w*",
        "\\$\\d+(?:\\.\\d\\d)?",
        "(ab|cd){3,}",
        "\\bnot\\s+\\w+\\s+but\\b",
    };
    // Every fourth one case-sensitive (a shouting rule among them).
    int expressionIndex = 0;
    for (const char* expression : expressions)
        add("regex", QString::fromLatin1(expression), expressionIndex++ % 4 == 2);
    // 15 poster IDs, 5 tripcodes, 10 countries and 10 image hashes taken from the thread, padded with
    // values it does not hold.
    const auto fill = [&](const char* type, QStringList values, int count, const char* filler) {
        for (int i = 0; i < count; ++i)
            add(type, i < values.size() ? values.at(i) : QString::fromLatin1(filler).arg(i));
    };
    fill("userId", valuesOf(&Post::posterId, 10), 15, "NoSuch%1");
    fill("tripcode", valuesOf(&Post::trip, 3), 5, "!NoTrip%1");
    fill("country", QStringList{"US", "GB", "DE", "FR", "JP", "BR", "KN", "SE", "PL", "ZZ"}, 10, "Z%1");
    fill("imageHash", valuesOf(&Post::md5, 6), 10, "nohash%1==");
    return rules;
}

const QList<FilterRule>& rules() {
    static const QList<FilterRule> list = hundredRules();
    return list;
}

void perPost(benchmark::State& state) {
    state.counters["posts"] = double(posts().size());
    state.counters["per_post"] =
        benchmark::Counter(double(posts().size()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The rules of one kind: 0 every rule, 1 keywords, 2 expressions, 3 IDs, tripcodes, countries, hashes.
QList<FilterRule> rulesOfKind(int kind) {
    QList<FilterRule> chosen;
    for (const FilterRule& rule : rules()) {
        const bool keyword = rule.kind() == FilterRule::Type::Keyword;
        const bool regex = rule.kind() == FilterRule::Type::Regex;
        if (kind == 0 || (kind == 1 && keyword) || (kind == 2 && regex) || (kind == 3 && !keyword && !regex))
            chosen.append(rule);
    }
    return chosen;
}

// The views' form: the rules prepared once, then every post.
void BM_EvaluateFiltersPrepared(benchmark::State& state) {
    const FilterMatcher matcher(rulesOfKind(int(state.range(0))));
    int hidden = 0;
    for (auto _ : state) {
        hidden = 0;
        for (const Post& post : posts()) {
            const FilterVerdict verdict = evaluateFilters(post, matcher);
            hidden += verdict.hide ? 1 : 0;
            benchmark::DoNotOptimize(verdict);
        }
    }
    perPost(state);
    state.counters["hidden"] = hidden;
}

void BM_FilterVerdictPrepared(benchmark::State& state) {
    const FilterMatcher matcher(rules());
    for (auto _ : state)
        for (const Post& post : posts())
            benchmark::DoNotOptimize(filterVerdict(post, matcher));
    perPost(state);
}

// evaluateFilters(post, rules) post by post: the rules are prepared again for every post.
void BM_EvaluateFiltersUnprepared(benchmark::State& state) {
    for (auto _ : state)
        for (const Post& post : posts())
            benchmark::DoNotOptimize(evaluateFilters(post, rules()));
    perPost(state);
}

// The part of a pass that only makes each post's filter text.
void BM_PostFilterText(benchmark::State& state) {
    for (auto _ : state)
        for (const Post& post : posts())
            benchmark::DoNotOptimize(postFilterText(post));
    perPost(state);
}

BENCHMARK(BM_EvaluateFiltersPrepared)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterVerdictPrepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateFiltersUnprepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostFilterText)->Unit(benchmark::kMillisecond);

// Prints each pass as time per pass, per post and per 1,000 posts after the table.
class PassReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_passes.push_back(
                    {run.benchmark_name(), run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()});
    }

    // kind/0 is the whole set of 100 rules; kinds 1-3 are its keywords, expressions and the rest.
    void printSummary() const {
        std::printf("\nOne pass over %d posts with %d rules (goal: well under 16 ms per 1,000 posts);\n"
                    "wall time, and CPU time in brackets (they differ when other work shares the machine)\n",
                    int(posts().size()), int(rules().size()));
        const double perThousand = 1000.0 / double(posts().size());
        for (const Pass& pass : m_passes)
            std::printf(
                "  %-34s %8.2f ms per pass (%6.2f)  %6.2f us per post (%5.2f)  %6.2f ms per 1,000 posts "
                "(%5.2f)\n",
                pass.name.c_str(), pass.wall, pass.cpu, pass.wall * perThousand, pass.cpu * perThousand,
                pass.wall * perThousand, pass.cpu * perThousand);
    }

private:
    struct Pass {
        std::string name;
        double wall;
        double cpu;
    };
    std::vector<Pass> m_passes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)rules(); // decode the thread and prepare the rules outside the timings
    PassReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
