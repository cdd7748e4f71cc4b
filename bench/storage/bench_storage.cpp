// bench_storage: the cost of persisting state with realistic full stores in app-data.json.
//
// The app-data file holds realistic envelopes: history (500 entries), hidden posts (500), updater
// log (200), filter watcher (5 rules, 50 matches), archives (25 snapshots of 300 posts) and the
// settings. Measured:
// - one save: a settings change (and an archives change) written as a full-file atomic rewrite
//   (temp file, fsync, rename), and the bytes written per change (alone and during a burst of
//   changes, which coalesce);
// - the GUI-thread cost of a settings change and of an archives change (serialising the envelope
//   and scheduling the write; the write itself runs on a worker);
// - start-up: from creating the Host and the adapter until the settings store reports hasHydrated.
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/keyvaluefile.h"
#include "storage/persistedstore.h"
#include "storage/persistenceadapter.h"
#include "storage/storeenvelope.h"
#include "ui/settings/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <boost/json/serialize.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

namespace {

// A fixed "now" in milliseconds, so the stored times do not depend on when the benchmark runs.
constexpr std::int64_t kNow = 1'733'000'000'000;
const char* kBoards[] = {"g", "v", "a", "co", "tv", "pol", "biz", "fit", "lit", "sci", "diy", "ck"};
const char* kWords[] = {"the",     "thread",  "anon",    "image",   "build",    "linux",
                        "kernel",  "game",    "release", "based",   "post",     "reply",
                        "episode", "season",  "update",  "desktop", "keyboard", "monitor",
                        "review",  "opinion", "source",  "general", "question", "answer"};

// The fixed seed gives the same data on each run of one build, which keeps file sizes and timings
// comparable. All generators below draw from this one sequence, so an added or removed draw
// changes everything made after it.
std::mt19937& rng() {
    static std::mt19937 generator(20241207);
    return generator;
}

// Both ends are included: uniform(0, 3) == 0 holds one time in four.
int uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng());
}

// Random words joined by single spaces; a count of 0 gives an empty string, which the watcher's
// matches use for threads without a subject.
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += kWords[uniform(0, int(std::size(kWords)) - 1)];
    }
    return text;
}

const char* board() {
    return kBoards[uniform(0, int(std::size(kBoards)) - 1)];
}

std::string thumbnail(const char* boardId, std::int64_t tim) {
    return "https://i.4cdn.org/" + std::string(boardId) + "/" + std::to_string(tim) + "s.jpg";
}

// A 4chan-style comment: quote links, green text, line breaks, entities.
std::string comment(std::int64_t near) {
    std::string text;
    // About a third of the comments start with a quote link to a post number 1 to 300 below their
    // own, and a quarter have a line of green text. With 8 to 45 words of body and sometimes a
    // second paragraph, lengths vary as they do in real threads.
    if (uniform(0, 2) == 0)
        text += "<a href=\"#p" + std::to_string(near - uniform(1, 300)) + "\" class=\"quotelink\">&gt;&gt;" +
                std::to_string(near - uniform(1, 300)) + "</a><br>";
    if (uniform(0, 3) == 0)
        text += "<span class=\"quote\">&gt;" + words(uniform(4, 10)) + "</span><br>";
    text += words(uniform(8, 45));
    if (uniform(0, 2) == 0)
        text += "<br><br>" + words(uniform(5, 25)) + " &quot;" + words(3) + "&quot;";
    return text;
}

// 500 entries, newest first and ten minutes apart (600,000 ms), so the last lies 4,990 minutes
// back. Thread numbers fall between 98,000,000 and 100,000,000.
boost::json::object historyState() {
    boost::json::array entries;
    for (int i = 0; i < 500; ++i) {
        const char* b = board();
        const std::int64_t thread = 98'000'000 + uniform(0, 2'000'000);
        boost::json::object entry{{"id", std::string(b) + "/" + std::to_string(thread)},
                                  {"boardId", b},
                                  {"threadNo", thread},
                                  {"lastPostNo", thread + uniform(10, 900)},
                                  {"totalPosts", uniform(5, 400)},
                                  {"timestamp", kNow - std::int64_t(i) * 600'000}};
        // Nine entries in ten have a thumbnail; in the others the key is absent, not empty.
        if (uniform(0, 9) > 0)
            entry["thumbnail"] = thumbnail(b, kNow - uniform(0, 1'000'000'000));
        entry["title"] = words(uniform(2, 9));
        entry["lastReadPostNo"] = thread + uniform(0, 900);
        entries.push_back(std::move(entry));
    }
    return {{"entries", std::move(entries)}};
}

// 500 hidden posts at 15-minute steps, each belonging to a thread numbered at most 5,000 below the
// post.
boost::json::object hiddenPostsState() {
    boost::json::array hidden;
    for (int i = 0; i < 500; ++i) {
        const std::int64_t post = 98'000'000 + uniform(0, 2'000'000);
        boost::json::object entry{{"boardId", board()},
                                  {"postNo", post},
                                  {"threadNo", post - uniform(0, 5000)},
                                  {"hiddenAt", kNow - std::int64_t(i) * 900'000}};
        // 14 words can exceed 80 characters, so longer snippets are cut there; shorter ones stay
        // whole.
        entry["snippet"] = words(uniform(3, 14)).substr(0, 80);
        hidden.push_back(std::move(entry));
    }
    return {{"hiddenPosts", std::move(hidden)}};
}

boost::json::object updaterLogState() {
    // The two arrays are read with the same index and must stay in step: kind 2 is
    // "check.available" with "success", kind 5 "check.error" with "error". Repeated levels are
    // therefore intended.
    static const char* events[] = {"check.start",       "check.none",   "check.available",
                                   "download.progress", "install.done", "check.error"};
    static const char* levels[] = {"info", "info", "success", "info", "success", "error"};
    boost::json::array entries;
    for (int i = 0; i < 200; ++i) {
        const int kind = uniform(0, 5);
        entries.push_back(boost::json::object{{"id", "upd_m4" + std::to_string(100000 + i) + "_k3j9x2"},
                                              {"timestamp", kNow - std::int64_t(i) * 3'600'000},
                                              {"level", levels[kind]},
                                              {"event", events[kind]},
                                              {"message", "Update " + words(uniform(4, 12))}});
    }
    return {{"entries", std::move(entries)}};
}

// Five rules created a day apart and 50 matches two minutes apart, newest first.
boost::json::object filterWatcherState() {
    boost::json::array patterns;
    for (int i = 0; i < 5; ++i)
        patterns.push_back(boost::json::object{{"id", "watch_m4" + std::to_string(i) + "_a8f3k2"},
                                               {"name", words(2)},
                                               {"pattern", "(" + words(1) + "|" + words(1) + ")\\s+general"},
                                               {"boards", boost::json::array{"g", "v", "tv"}},
                                               {"enabled", true},
                                               {"createdAt", kNow - 86'400'000LL * i},
                                               {"matchCount", uniform(0, 80)},
                                               {"lastMatchAt", kNow - 120'000LL * i}});
    boost::json::array matches;
    for (int i = 0; i < 50; ++i) {
        const char* b = board();
        // Matches are dealt out to the rules in turn through an id of the same form: match 7
        // belongs to rule 7 % 5 = 2, "watch_m42_a8f3k2". If the id format of the rules changes,
        // this one must follow. Matches 0 to 10, the newest 11, are unseen.
        matches.push_back(boost::json::object{{"id", "hit_m4" + std::to_string(i) + "_b7d1q0"},
                                              {"patternId", "watch_m4" + std::to_string(i % 5) + "_a8f3k2"},
                                              {"boardId", b},
                                              {"threadNo", 98'000'000 + uniform(0, 2'000'000)},
                                              {"subject", words(uniform(0, 6))},
                                              {"snippet", words(uniform(8, 20)).substr(0, 120)},
                                              {"thumbnailUrl", thumbnail(b, kNow - uniform(0, 100'000'000))},
                                              {"matchedAt", kNow - 120'000LL * i},
                                              {"seen", i > 10}});
    }
    return {{"patterns", std::move(patterns)}, {"matches", std::move(matches)}, {"lastScanAt", kNow}};
}

// By far the most data of the six stores: 25 snapshots of 300 posts make 7,500 posts, most of the
// file's bytes. It therefore shows how a small change costs as much as the store is large.
boost::json::object archivesState() {
    boost::json::array snapshots;
    for (int s = 0; s < 25; ++s) {
        const char* b = board();
        const std::int64_t thread = 98'000'000 + uniform(0, 2'000'000);
        boost::json::array posts;
        for (int p = 0; p < 300; ++p) {
            // Post numbers rise in steps of 7, so the last post is thread + 299 * 7 = thread +
            // 2,093, the same value as lastPostNo below. Changing the step or the count means
            // changing both.
            const std::int64_t no = thread + p * 7;
            // The first post opens the thread and has resto 0; the replies carry the thread's
            // number.
            boost::json::object post{{"no", no}, {"resto", p == 0 ? 0 : thread}, {"name", "Anonymous"}};
            if (p == 0)
                post["sub"] = words(uniform(2, 8));
            post["com"] = comment(no);
            // Post times are in seconds, hence the division. The thread starts a day before kNow
            // and gets a post each minute, so its last one comes 299 minutes after the first.
            post["time"] = kNow / 1000 - 86'400 + p * 60;
            if (uniform(0, 3) == 0)
                post["id"] = "Xk3" + std::to_string(uniform(10000, 99999));
            // The opening post has a file in all cases, a reply one time in five; posts without a
            // file lack these three keys altogether.
            if (p == 0 || uniform(0, 4) == 0) {
                const std::int64_t tim = kNow - uniform(0, 100'000'000);
                post["tim"] = tim;
                post["ext"] = uniform(0, 3) == 0 ? ".webm" : ".jpg";
                post["filename"] = words(1) + std::to_string(uniform(1, 9999));
            }
            posts.push_back(std::move(post));
        }
        snapshots.push_back(boost::json::object{{"id", std::string(b) + "/" + std::to_string(thread)},
                                                {"boardId", b},
                                                {"threadNo", thread},
                                                {"title", words(uniform(2, 8))},
                                                {"snippet", words(30).substr(0, 240)},
                                                {"postCount", 300},
                                                {"lastPostNo", thread + 299 * 7},
                                                {"bumpLimit", 310},
                                                {"savedAt", kNow - 3'600'000LL * s},
                                                {"posts", std::move(posts)}});
    }
    return {{"snapshots", std::move(snapshots)}, {"maxSnapshots", 25}};
}

// Starts from the store's own defaults, so the saved state holds each setting and not just the
// three changed here.
boost::json::object settingsState() {
    auto state = SettingsStore::defaults();
    state["theme"] = "system";
    state["accentColor"] = "mint";
    state["favoriteBoards"] = boost::json::array{"g", "v", "a", "co", "tv", "diy", "sci", "lit"};
    return state;
}

// The data directory and what main() prints about it. The directory exists as long as this object,
// which is static in fixture(), so it outlasts the benchmarks.
struct Fixture {
    QTemporaryDir dir;
    QString appDataPath;
    qint64 fileBytes = 0;
    // Size of each store's envelope before it is put into the file. Their sum is smaller than
    // fileBytes, because quotes inside an envelope are escaped when it becomes a JSON string.
    std::vector<std::pair<std::string, std::size_t>> envelopeBytes;
    boost::json::object archives;
};

// Builds the data file on the first call and returns the same object afterwards. The benchmarks
// share this one file and write to it, so a later one starts from what an earlier one left.
Fixture& fixture() {
    static Fixture f = [] {
        Fixture f;
        f.appDataPath = QDir(f.dir.path()).filePath(QStringLiteral("app-data.json"));
        f.archives = archivesState();
        // The names are the keys under which the stores look for their state. ArchivesStore below
        // uses the last one, and a mismatch would leave it with its empty defaults.
        const std::pair<const char*, boost::json::object> stores[] = {
            {"ostrivane-settings-v1", settingsState()},
            {"ostrivane-updater-log-v1", updaterLogState()},
            {"ostrivane-filter-watcher-v1", filterWatcherState()},
            {"ostrivane-history-v1", historyState()},
            {"ostrivane-hidden-posts-v1", hiddenPostsState()},
            {"ostrivane-archives-v1", f.archives},
        };
        boost::json::object file;
        // Two layers of encoding: the state is serialised into an envelope, and the envelope is
        // then stored as a string under the store's name. Serialising the whole file escapes it a
        // second time.
        for (const auto& [name, state] : stores) {
            const QString envelope = storeenvelope::serialize(state, 0);
            const QByteArray utf8 = envelope.toUtf8();
            f.envelopeBytes.emplace_back(name, std::size_t(utf8.size()));
            file[name] = std::string_view(utf8.constData(), size_t(utf8.size()));
        }
        QFile out(f.appDataPath);
        // Without the file there is nothing to measure, so the program stops at once.
        if (!out.open(QIODevice::WriteOnly))
            std::abort();
        const std::string text = boost::json::serialize(file);
        out.write(text.data(), qint64(text.size()));
        // Closed before its size is read, so that no buffered bytes are missing from the figure.
        out.close();
        f.fileBytes = QFileInfo(f.appDataPath).size();
        return f;
    }();
    return f;
}

// Keeps the event loop turning while it waits, checking the condition after up to 5 ms of events.
// There is no timeout, so the condition has to come true in the end.
void spinUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// A running program over the fixture's data directory with a hydrated settings store.
struct Program {
    // Returns with the settings already loaded, so a benchmark that creates a Program before its
    // loop does not time the start-up.
    Program()
        : host(EndpointConfig::buildDefaults(), fixture().dir.path())
        , bridge(host)
        , adapter(&bridge)
        , settings(&adapter) {
        spinUntil([this] { return settings.hasHydrated(); });
    }
    // The file object that writes app-data.json. The benchmarks flush it to wait for a write and
    // read its counters for sizes and numbers of writes.
    KeyValueFile& file() { return *host.keyValueFile(PersistenceAdapter::appDataFileName); }

    // The order matters: each member is constructed from the one before it, and they are destroyed
    // in reverse, the settings store first and the Host last. Reordering them would pass an object
    // on before it exists.
    Host host;
    HostBridge bridge;
    PersistenceAdapter adapter;
    SettingsStore settings;
};

// A store holding archives (the largest store) to measure the cost of its own change.
class ArchivesStore : public JsonPersistedStore {
public:
    // Takes the same name as the fixture's archives, so it loads the 25 snapshots; the empty list
    // is the state it has until then.
    explicit ArchivesStore(PersistenceAdapter* storage)
        : JsonPersistedStore(QStringLiteral("ostrivane-archives-v1"),
                             {{"snapshots", boost::json::array{}}, {"maxSnapshots", 25}}, storage) {}
    // Switches a single number between 25 and 26. The change is tiny, but the envelope with all
    // posts has to be serialised again, and that is the cost being measured.
    void touch(int value) {
        update([value](boost::json::object& state) { state["maxSnapshots"] = 25 + value % 2; });
    }
};

// One settings change written through: the action, then the full-file atomic rewrite (flush waits
// for the worker). This is the whole cost of persisting one change.
void BM_SaveOneChange_FullRewrite(benchmark::State& state) {
    Program program;
    int i = 0;
    for (auto _ : state) {
        // The value alternates between 1.0 and 1.1, so successive iterations do not set the same
        // value twice.
        program.settings.setFontScale((i++ % 2) ? 1.1 : 1.0);
        // Inside the timed loop on purpose: the write runs on a worker, and without waiting for it
        // the time would cover just the GUI thread's share.
        program.file().flush();
    }
    // Read after the loop: the size of the last write, and the number of writes this file object
    // has completed.
    state.counters["bytes_per_write"] = double(program.file().lastWriteBytes());
    state.counters["writes"] = double(program.file().writesCompleted());
}
// A fixed number of iterations, because each one rewrites the whole file and the library would
// otherwise choose the count itself.
BENCHMARK(BM_SaveOneChange_FullRewrite)->Unit(benchmark::kMillisecond)->Iterations(40);

// The GUI-thread part of a settings change: action, envelope, set, snapshot, start of the write.
void BM_SettingsChange_GuiThread(benchmark::State& state) {
    Program program;
    int i = 0;
    for (auto _ : state) {
        // Two clock readings enclose the change alone, and their difference is reported as the
        // iteration's time.
        const auto start = std::chrono::steady_clock::now();
        program.settings.setAccentColor((i++ % 2) ? QStringLiteral("red") : QStringLiteral("mint"));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Outside the measured span, but still needed: it lets the write finish, so the next
        // change starts with none pending and does not merge with this one.
        program.file().flush();
    }
}
// UseManualTime makes the library take the time set in the loop; without it the flush would be
// counted as well.
BENCHMARK(BM_SettingsChange_GuiThread)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

// The GUI-thread part of an archives change: partialize + serialise the 25 x 300 posts envelope.
void BM_ArchivesChange_GuiThread(benchmark::State& state) {
    Program program;
    ArchivesStore archives(&program.adapter);
    // Until loading is finished the store has an empty snapshot list, and a change would serialise
    // almost nothing.
    spinUntil([&] { return archives.isLoadFinished(); });
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        archives.touch(i++);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        program.file().flush();
    }
    // Serialised once more after the loop just to learn its size, so this does not affect the
    // timing.
    state.counters["envelope_bytes"] =
        double(storeenvelope::serialize(archives.savedState(), 0).toUtf8().size());
}
BENCHMARK(BM_ArchivesChange_GuiThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One archives change written through: the 2.7 MB envelope is serialised and re-encoded.
void BM_ArchivesChange_FullRewrite(benchmark::State& state) {
    Program program;
    ArchivesStore archives(&program.adapter);
    spinUntil([&] { return archives.isLoadFinished(); });
    int i = 0;
    for (auto _ : state) {
        archives.touch(i++);
        // Here the flush is part of the time, unlike in the GUI-thread benchmark above: the figure
        // includes serialising, encoding the file and writing it to disk.
        program.file().flush();
    }
    state.counters["bytes_per_write"] = double(program.file().lastWriteBytes());
}
BENCHMARK(BM_ArchivesChange_FullRewrite)->Unit(benchmark::kMillisecond)->Iterations(20);

// A burst of 100 settings changes in one event-loop turn: the writes coalesce.
void BM_BurstOf100Changes(benchmark::State& state) {
    Program program;
    double bytesPerChange = 0;
    double writesPerBurst = 0;
    for (auto _ : state) {
        // The counter runs on for the life of the file object, so the writes of one burst are the
        // difference between two readings.
        const int writesBefore = program.file().writesCompleted();
        // The values cycle through 1.0 to 1.9, so neighbouring calls differ. No events are
        // processed between them, so all 100 fall into one turn of the event loop.
        for (int i = 0; i < 100; ++i)
            program.settings.setLineHeight(1.0 + (i % 10) / 10.0);
        program.file().flush();
        const int writes = program.file().writesCompleted() - writesBefore;
        writesPerBurst = writes;
        // Spreads the bytes written over the 100 changes: one write of 3,000,000 bytes comes to
        // 30,000 per change, two such writes to 60,000. Both figures are overwritten in each
        // iteration, so the counters show the last burst.
        bytesPerChange = double(writes) * double(program.file().lastWriteBytes()) / 100.0;
    }
    state.counters["writes_per_100_changes"] = writesPerBurst;
    state.counters["bytes_per_change"] = bytesPerChange;
}
BENCHMARK(BM_BurstOf100Changes)->Unit(benchmark::kMillisecond)->Iterations(5);

// Start: Host + bridge + adapter + settings store created, until hasHydrated (the worker reads and
// parses the whole app-data file).
void BM_StartToHydrated(benchmark::State& state) {
    // Makes sure the data file exists before the first measurement, so that generating it is not
    // taken for start-up time.
    fixture();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The same chain as in Program, but built in the loop, since here construction and loading
        // are what is timed. Heap objects allow the teardown to be placed after the second clock
        // reading.
        auto host = std::make_unique<Host>(EndpointConfig::buildDefaults(), fixture().dir.path());
        auto bridge = std::make_unique<HostBridge>(*host);
        auto adapter = std::make_unique<PersistenceAdapter>(bridge.get());
        auto settings = std::make_unique<SettingsStore>(adapter.get());
        spinUntil([&] { return settings->hasHydrated(); });
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Taken down in reverse order of creation, since each object was given a pointer or
        // reference to the one before. It happens after the time is set and so is not counted.
        settings.reset();
        adapter.reset();
        bridge.reset();
        host.reset();
    }
}
BENCHMARK(BM_StartToHydrated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    // The event loop that spinUntil() turns needs an application object, so it is created before
    // any Host.
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "ostrivane.*.info=false");
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program here, before the large fixture is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the data now, ahead of the benchmarks, and prints the sizes the timings should be
    // read against.
    Fixture& f = fixture();
    std::printf("app-data.json: %lld bytes\n", static_cast<long long>(f.fileBytes));
    for (const auto& [name, bytes] : f.envelopeBytes)
        std::printf("  %-30s %9zu bytes\n", name.c_str(), bytes);
    // Pushes the sizes out before the benchmark library starts printing, so they appear above its
    // table even when the output goes to a file.
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
