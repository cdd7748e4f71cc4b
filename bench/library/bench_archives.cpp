// The local archive's cost to the rest of the program, over a real app-data file in a temporary
// directory: (a) one unrelated store change (a history entry) until the app-data file is on disk,
// with 25 archived 1,500-post threads present against none; (b) saving a 10,000-post thread as a
// snapshot: the time on the GUI thread, and until its posts are on disk.
//
//   bench_archives [--rounds N]
#include "../reading/benchsupport.h"
#include "../reading/framestats.h"

#include "host/host.h"
#include "host/hostbridge.h"
#include "host/keyvaluefile.h"
#include "sampledata/sampledata.h"
#include "sites/documents.h"
#include "storage/persistenceadapter.h"
#include "ui/library/archives/archivestore.h"
#include "ui/library/history/historystore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

QList<Post> sampleThread(int postCount, qint64 threadNo) {
    QList<Post> posts = documents::decodeThreadPosts(SampleData::largeThreadJson(postCount)).value;
    // Each snapshot is its own thread: renumber the copy.
    QList<Post> renumbered;
    renumbered.reserve(posts.size());
    for (const Post& post : posts) {
        boost::json::object object(post.json(), boost::json::storage_ptr());
        object["no"] = threadNo + (post.no() - posts.first().no());
        object["resto"] = post.resto() == 0 ? 0 : threadNo;
        renumbered.append(Post(std::move(object)));
    }
    return renumbered;
}

// The program's storage over one data directory.
struct Storage {
    QTemporaryDir dir;
    std::unique_ptr<Host> host = std::make_unique<Host>(EndpointConfig::buildDefaults(), dir.path());
    std::unique_ptr<HostBridge> bridge = std::make_unique<HostBridge>(*host);
    std::unique_ptr<PersistenceAdapter> adapter = std::make_unique<PersistenceAdapter>(bridge.get());
    std::unique_ptr<HistoryStore> history = std::make_unique<HistoryStore>(adapter.get());
    std::unique_ptr<ArchiveStore> archives = std::make_unique<ArchiveStore>(adapter.get());

    [[nodiscard]] KeyValueFile& appData() const {
        return *host->keyValueFile(PersistenceAdapter::appDataFileName);
    }
    [[nodiscard]] qint64 appDataBytes() const {
        return QFileInfo(dir.filePath(PersistenceAdapter::appDataFileName)).size();
    }
    bool ready() {
        archives->ensureLoaded();
        return waitFor([this] { return history->isLoadFinished() && archives->isLoadFinished(); });
    }
    // Waits until no posts write runs and every file is on disk.
    void settle() {
        waitFor([this] { return archives->pendingPostWrites() == 0; }, 60000);
        host->flushFiles();
    }
};

// Milliseconds from one history entry to its app-data write having finished.
double historyChangeMs(Storage& storage, int round) {
    KeyValueFile& file = storage.appData();
    const int before = file.writesCompleted();
    QElapsedTimer clock;
    clock.start();
    storage.history->addEntry(boost::json::object{{"boardId", "g"},
                                                  {"threadNo", 1000 + round},
                                                  {"title", "A thread read once"},
                                                  {"lastVisited", 1'700'000'000'000 + round}});
    if (!waitFor([&] { return file.writesCompleted() > before; }, 20000))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

QList<double> historyChanges(Storage& storage, int rounds) {
    QList<double> times;
    for (int i = 0; i < rounds; ++i)
        times << historyChangeMs(storage, i);
    return times;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 40;
    const QStringList args = app.arguments();
    if (const auto at = args.indexOf("--rounds"); at > 0 && at + 1 < args.size())
        rounds = args.at(at + 1).toInt();

    // (a) The same history changes with no snapshots and with 25 of 1,500 posts.
    Storage empty;
    Storage full;
    if (!empty.ready() || !full.ready())
        return 1;
    for (int i = 0; i < ArchiveStore::defaultMaxSnapshots; ++i)
        full.archives->saveSnapshot(QStringLiteral("g"), 100000 + i * 10000,
                                    sampleThread(1500, 100000 + i * 10000), 300);
    full.settle();
    QList<double> withNone = historyChanges(empty, rounds);
    QList<double> withFull = historyChanges(full, rounds);
    const double none = percentile(withNone, 0.5);
    const double some = percentile(withFull, 0.5);
    std::printf("(a) one history entry until the app-data file is on disk, %d rounds each\n", rounds);
    std::printf("    no snapshots:            median %.2f ms, slowest 10%% %.2f ms, file %lld bytes\n", none,
                percentile(withNone, 0.9), empty.appDataBytes());
    std::printf("    25 x 1,500-post threads: median %.2f ms, slowest 10%% %.2f ms, file %lld bytes\n", some,
                percentile(withFull, 0.9), full.appDataBytes());
    std::printf("    median with / without: %.2fx (goal under 1.5x)\n", none > 0 ? some / none : 0.0);

    // (b) A 10,000-post thread saved as a snapshot.
    const QList<Post> large = sampleThread(10000, 10000);
    QList<double> onGui;
    QList<double> toDisk;
    for (int i = 0; i < 5; ++i) {
        Storage storage;
        if (!storage.ready())
            return 1;
        bool written = false;
        QObject::connect(storage.archives.get(), &ArchiveStore::postsWritten, storage.archives.get(),
                         [&](const QString&, bool ok) { written = ok; });
        QElapsedTimer clock;
        clock.start();
        storage.archives->saveSnapshot(QStringLiteral("bench"), 10000, large, 300);
        onGui << double(clock.nsecsElapsed()) / 1e6;
        waitFor([&] { return written; }, 60000);
        storage.host->flushFiles();
        toDisk << double(clock.nsecsElapsed()) / 1e6;
    }
    std::printf("(b) saveSnapshot of a 10,000-post thread, 5 rounds\n");
    std::printf("    on the GUI thread: median %.2f ms, slowest %.2f ms (goal under 100 ms)\n",
                percentile(onGui, 0.5), percentile(onGui, 1.0));
    std::printf("    until the posts file is on disk: median %.1f ms\n", percentile(toDisk, 0.5));
    return 0;
}
