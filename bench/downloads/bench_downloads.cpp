// bench_downloads: the download service saving large bodies from a loopback server.
//
// The server runs on its own thread and makes the body while it sends it. Printed:
// - throughput of one 20 MB and one 200 MB transfer (time from downloads_start to
//   "downloads://completed", file flushed and renamed), with the peak resident memory of the process
//   (VmHWM) after each: the peak should not grow with the file size;
// - two 200 MB transfers at once, with the longest gap of a 10 ms timer on the GUI thread (what a
//   window would feel) and the number of progress events delivered.
#include "downloads/downloadtestserver.h"

#include "host/downloadmanager.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

constexpr qint64 mb = 1024 * 1024;

// "VmHWM" or "VmRSS" of /proc/self/status, in MB.
double statusMb(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The file server on a thread of its own, so its work does not run on the measured GUI thread.
class ServerThread : public QThread {
public:
    ~ServerThread() override {
        quit();
        wait();
    }
    QString url(const QString& pathAndQuery) {
        m_ready.acquire();
        m_ready.release();
        return m_url.arg(pathAndQuery);
    }

protected:
    void run() override {
        DownloadTestServer server;
        m_url = server.url(QStringLiteral("%1"));
        m_ready.release();
        exec();
    }

private:
    QSemaphore m_ready;
    QString m_url;
};

struct Run {
    double seconds = 0;
    int progressEvents = 0;
    qint64 longestGapMs = 0;
    bool ok = true;
};

// Starts the transfers and spins the GUI thread's loop until every one has ended.
Run transfer(HostBridge& bridge, const QList<QPair<QString, QString>>& urlsAndPaths) {
    Run run;
    int pending = int(urlsAndPaths.size());
    QList<std::function<void()>> unlisten;
    unlisten << bridge.listen(QStringLiteral("downloads://progress"),
                              [&](const boost::json::value&) { ++run.progressEvents; });
    for (const char* name : {"downloads://completed", "downloads://failed", "downloads://cancelled"}) {
        const bool completed = QLatin1String(name) == QLatin1String("downloads://completed");
        unlisten << bridge.listen(
            QString::fromLatin1(name), [&, completed](const boost::json::value& payload) {
                if (!completed) {
                    std::fprintf(stderr, "transfer ended: %s\n", json::serialize(payload).constData());
                    run.ok = false;
                }
                --pending;
            });
    }
    QElapsedTimer gapClock;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { run.longestGapMs = std::max(run.longestGapMs, gapClock.restart()); });
    QElapsedTimer clock;
    clock.start();
    gapClock.start();
    ticker.start();
    for (const auto& [url, path] : urlsAndPaths)
        bridge.host().downloads().start(url, path);
    while (pending > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    for (const auto& stop : unlisten)
        stop();
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-downloads-XXXXXX"));
    ServerThread server;
    server.start();
    Host host(EndpointConfig::buildDefaults(), dir.filePath(QStringLiteral("data")));
    HostBridge bridge(host);

    std::printf("download service, loopback server, files in %s\n", qPrintable(dir.path()));
    std::printf("at start: VmRSS %.1f MB, VmHWM %.1f MB\n", statusMb("VmRSS"), statusMb("VmHWM"));
    for (const qint64 size : {20 * mb, 200 * mb}) {
        const QString path = dir.filePath(QStringLiteral("one-%1.bin").arg(size));
        const QString url = server.url(QStringLiteral("/file?size=%1&chunk=262144").arg(size));
        const Run run = transfer(bridge, {{url, path}});
        std::printf("%4lld MB: %6.1f MB/s (%.2f s, %d progress events), file %lld bytes; VmRSS %.1f MB, "
                    "VmHWM %.1f MB%s\n",
                    size / mb, double(size) / mb / run.seconds, run.seconds, run.progressEvents,
                    QFileInfo(path).size(), statusMb("VmRSS"), statusMb("VmHWM"), run.ok ? "" : " (FAILED)");
        QFile::remove(path);
    }

    const QString url = server.url(QStringLiteral("/file?size=%1&chunk=262144").arg(200 * mb));
    const Run both = transfer(
        bridge, {{url, dir.filePath(QStringLiteral("a.bin"))}, {url, dir.filePath(QStringLiteral("b.bin"))}});
    std::printf("2 x 200 MB at once: %6.1f MB/s together (%.2f s), %d progress events, longest GUI-thread "
                "timer gap %lld ms (10 ms timer); VmHWM %.1f MB%s\n",
                400.0 / both.seconds, both.seconds, both.progressEvents, both.longestGapMs, statusMb("VmHWM"),
                both.ok ? "" : " (FAILED)");
    return both.ok ? 0 : 1;
}
