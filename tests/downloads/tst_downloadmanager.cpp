#include "downloadevents.h"
#include "downloadtestserver.h"

#include "host/downloadmanager.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

constexpr int finishMs = 20000;

QStringList keysOf(const boost::json::object& object) {
    QStringList keys;
    for (const auto& entry : object)
        keys << json::toQString(entry.key());
    return keys;
}

} // namespace

// The download service through the host bridge, against a loopback server, writing into a
// temporary directory.
class TstDownloadManager : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void transfers_data();
    void transfers();
    void failures_data();
    void failures();
    void commandArguments();
    void cancelMidBody();
    void sameDestinationInSequenceReplacesTheFile();
    void sameDestinationAtOnceWaitsItsTurn();
    void cancelWhileWaitingLeavesTheRunningTransfer();
    void sameIdTakesTheTransferOver();

private:
    QString start(const QString& url, const QString& destPath, const QString& id = {});
    QString waitForFinal(const QString& id);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DownloadTestServer> m_server;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<HostBridge> m_bridge;
    std::unique_ptr<DownloadEvents> m_events;
};

void TstDownloadManager::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<DownloadTestServer>();
    m_host = std::make_unique<Host>(EndpointConfig::buildDefaults(), m_dir->filePath("data"));
    m_bridge = std::make_unique<HostBridge>(*m_host);
    m_events = std::make_unique<DownloadEvents>(*m_bridge);
}

void TstDownloadManager::cleanup() {
    m_events.reset();
    m_bridge.reset();
    m_host.reset();
    m_server.reset();
    m_dir.reset();
}

QString TstDownloadManager::start(const QString& url, const QString& destPath, const QString& id) {
    boost::json::object args{{"url", json::fromQString(url)}, {"destPath", json::fromQString(destPath)}};
    if (!id.isEmpty())
        args["id"] = json::fromQString(id);
    const CommandResult result = QCoro::waitFor(m_bridge->invoke(QStringLiteral("downloads_start"), args));
    return result.ok() ? json::stringOf(&*result.value) : QString();
}

QString TstDownloadManager::waitForFinal(const QString& id) {
    (void)QTest::qWaitFor([&] { return m_events->final(id).has_value(); }, finishMs);
    const auto event = m_events->final(id);
    return event ? event->name : QStringLiteral("(none)");
}

void TstDownloadManager::transfers_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced");
    QTest::newRow("with Content-Length") << "/file?size=300000" << qint64(300000) << true;
    QTest::newRow("without Content-Length") << "/file?size=300000&length=0" << qint64(300000) << false;
    QTest::newRow("slow pieces") << "/file?size=40000&chunk=4000&interval=40" << qint64(40000) << true;
    QTest::newRow("redirect") << "/redirect" << qint64(3000) << true;
    QTest::newRow("empty body") << "/file?size=0" << qint64(0) << true;
}

// A transfer lands at its destination (folders made on the way), reports progress with the
// announced size or null, a final progress with every byte, and the path as it was passed.
void TstDownloadManager::transfers() {
    QFETCH(QString, query);
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    const QString dest = m_dir->filePath("new/folders/file.bin");
    const QString id = start(m_server->url(query), dest, "t1");
    QCOMPARE(id, QStringLiteral("t1"));
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));

    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, size));
    QVERIFY(!QFile::exists(dest + ".part"));
    const auto completed = m_events->final(id)->payload;
    QCOMPARE(keysOf(completed), QStringList({"id", "path", "total_bytes"}));
    QCOMPARE(json::stringAt(completed, "path"), dest);
    QCOMPARE(completed.at("total_bytes").is_null(), !announced);
    if (announced)
        QCOMPARE(completed.at("total_bytes").to_number<qint64>(), size);

    const auto progress = m_events->named(id, "progress");
    QVERIFY(!progress.isEmpty());
    QCOMPARE(keysOf(progress.last().payload), QStringList({"id", "downloaded_bytes", "total_bytes"}));
    QCOMPARE(progress.last().payload.at("downloaded_bytes").to_number<qint64>(), size);
    QCOMPARE(progress.last().payload.at("total_bytes").is_null(), !announced);
    QCOMPARE(m_events->finals(id), 1);
    QTRY_VERIFY(!m_host->downloads().isRegistered(id));
    // The service adds no Referer and no program User-Agent of its own.
    for (const auto& [name, value] : m_server->lastHeaders()) {
        QVERIFY2(name.compare("referer", Qt::CaseInsensitive) != 0, value.constData());
        QVERIFY2(!value.contains("Ostrivane"), name.constData());
    }
}

void TstDownloadManager::failures_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("partialKept");
    QTest::newRow("404") << "/missing"
                         << "a.bin"
                         << "download failed: HTTP 404 Not Found" << false;
    QTest::newRow("dropped mid-body") << "/file?size=400000&chunk=50000&drop=100000"
                                      << "a.bin"
                                      << "stream error: " << true;
    QTest::newRow("empty destination") << "/file"
                                       << "  "
                                       << "dest_path is required" << false;
    QTest::newRow("empty url") << " "
                               << "a.bin"
                               << "url is required" << false;
    QTest::newRow("destination tested first") << ""
                                              << ""
                                              << "dest_path is required" << false;
    QTest::newRow("not a network URL") << "file:///etc/passwd"
                                       << "a.bin"
                                       << "request failed: " << false;
    QTest::newRow("not a URL") << "http://exa mple.com/x"
                               << "a.bin"
                               << "request failed: " << false;
    QTest::newRow("nobody listening") << "http://127.0.0.1:1/x"
                                      << "a.bin"
                                      << "request failed: " << false;
    QTest::newRow("folder is a file") << "/file"
                                      << "blocker/a.bin"
                                      << "failed to create directory: " << false;
    QTest::newRow("partial path is a folder") << "/file"
                                              << "taken.bin"
                                              << "failed to create file: " << true;
    QTest::newRow("destination is a folder") << "/file"
                                             << "occupied"
                                             << "rename failed: " << true;
}

// Each failure arrives as "downloads://failed" with its text; only a body cut short leaves a
// partial file, and nothing reaches the destination.
void TstDownloadManager::failures() {
    QFETCH(QString, url);
    QFETCH(QString, dest);
    QFETCH(QString, error);
    QFETCH(bool, partialKept);
    QFile blocker(m_dir->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(m_dir->path()).mkpath("taken.bin.part/inside"));
    QVERIFY(QDir(m_dir->path()).mkpath("occupied/inside"));
    const QString fullUrl = url.startsWith('/') ? m_server->url(url) : url;
    const QString destPath = dest.trimmed().isEmpty() ? dest : m_dir->filePath(dest);
    const QString id = start(fullUrl, destPath, "f1");
    QCOMPARE(waitForFinal(id), QStringLiteral("failed"));
    const auto payload = m_events->final(id)->payload;
    QCOMPARE(keysOf(payload), QStringList({"id", "error"}));
    const QString text = json::stringAt(payload, "error");
    if (error.endsWith(' '))
        QVERIFY2(text.startsWith(error) && text.size() > error.size(), qPrintable(text));
    else
        QCOMPARE(text, error);
    if (!destPath.trimmed().isEmpty()) {
        QVERIFY(!QFileInfo(destPath).isFile());
        QCOMPARE(QFileInfo::exists(destPath + ".part"), partialKept);
    }
    QCOMPARE(m_events->finals(id), 1);
}

// Arguments in lower camel case; only unreadable ones fail the command itself, and it answers
// before anything reaches the network.
void TstDownloadManager::commandArguments() {
    const auto invoke = [this](const QString& command, boost::json::object args) {
        return QCoro::waitFor(m_bridge->invoke(command, std::move(args)));
    };
    const CommandResult noUrl = invoke("downloads_start", {{"destPath", "x"}});
    QVERIFY(noUrl.error.contains("missing required key url"));
    const CommandResult numberDest =
        invoke("downloads_start", {{"url", "http://127.0.0.1/"}, {"destPath", 5}});
    QVERIFY(numberDest.error.contains("destPath"));
    QCOMPARE(m_server->requests(), 0);

    const CommandResult made =
        invoke("downloads_start", {{"url", json::fromQString(m_server->url("/file"))},
                                   {"destPath", json::fromQString(m_dir->filePath("made.bin"))}});
    QVERIFY(made.ok());
    const QString id = json::stringOf(&*made.value);
    QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                 .match(id)
                 .hasMatch(),
             qPrintable(id));
    QCOMPARE(m_server->requests(), 0);
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));

    const CommandResult unknown = invoke("downloads_cancel", {{"id", "never-started"}});
    QCOMPARE(unknown.error, QStringLiteral("unknown download id"));
    QVERIFY(!invoke("downloads_cancel", {}).ok());
}

// A cancel while the body arrives removes the partial file, leaves the destination alone and
// answers "unknown download id" the second time.
void TstDownloadManager::cancelMidBody() {
    const QString dest = m_dir->filePath("slow.bin");
    const QString id = start(m_server->url("/file?size=400000&chunk=4000&interval=30"), dest);
    QTRY_VERIFY_WITH_TIMEOUT(!m_events->named(id, "progress").isEmpty(), finishMs);
    QVERIFY(QFile::exists(dest + ".part"));
    const CommandResult cancel =
        QCoro::waitFor(m_bridge->invoke("downloads_cancel", {{"id", json::fromQString(id)}}));
    QVERIFY(cancel.ok());
    QCOMPARE(waitForFinal(id), QStringLiteral("cancelled"));
    QCOMPARE(keysOf(m_events->final(id)->payload), QStringList({"id"}));
    QVERIFY(!QFile::exists(dest + ".part"));
    QVERIFY(!QFile::exists(dest));
    const CommandResult again =
        QCoro::waitFor(m_bridge->invoke("downloads_cancel", {{"id", json::fromQString(id)}}));
    QCOMPARE(again.error, QStringLiteral("unknown download id"));
    QCOMPARE(m_events->finals(id), 1);
}

void TstDownloadManager::sameDestinationInSequenceReplacesTheFile() {
    const QString dest = m_dir->filePath("same.bin");
    const QString first = start(m_server->url("/file?size=5000"), dest);
    QCOMPARE(waitForFinal(first), QStringLiteral("completed"));
    const QString second = start(m_server->url("/file?size=7000"), dest);
    QCOMPARE(waitForFinal(second), QStringLiteral("completed"));
    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, 7000));
}

// Two transfers to one destination never write one partial file together: the later waits, then
// its completion replaces the earlier file.
void TstDownloadManager::sameDestinationAtOnceWaitsItsTurn() {
    const QString dest = m_dir->filePath("shared.bin");
    const QString first = start(m_server->url("/file?size=60000&chunk=6000&interval=20"), dest);
    const QString second = start(m_server->url("/file?size=9000"), dest);
    QCOMPARE(waitForFinal(first), QStringLiteral("completed"));
    QCOMPARE(waitForFinal(second), QStringLiteral("completed"));
    // The second started only after the first had ended.
    QVERIFY(m_events->named(second, "progress").size() >= 1);
    QCOMPARE(m_server->requests(), 2);
    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, 9000));
    QVERIFY(!QFile::exists(dest + ".part"));
}

void TstDownloadManager::cancelWhileWaitingLeavesTheRunningTransfer() {
    const QString dest = m_dir->filePath("shared.bin");
    const QString running = start(m_server->url("/file?size=40000&chunk=4000&interval=20"), dest);
    const QString waiting = start(m_server->url("/file?size=9000"), dest);
    QVERIFY(m_host->downloads().cancel(waiting).isEmpty());
    QCOMPARE(waitForFinal(waiting), QStringLiteral("cancelled"));
    QCOMPARE(waitForFinal(running), QStringLiteral("completed"));
    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, 40000));
    QCOMPARE(m_server->requests(), 1);
}

// A start under a running id takes it over: the earlier attempt stops without a word and its
// partial file goes; the id then reports only the new attempt.
void TstDownloadManager::sameIdTakesTheTransferOver() {
    const QString slowDest = m_dir->filePath("slow.bin");
    const QString fastDest = m_dir->filePath("fast.bin");
    start(m_server->url("/file?size=400000&chunk=4000&interval=30"), slowDest, "same");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(slowDest + ".part"), finishMs);
    start(m_server->url("/file?size=5000"), fastDest, "same");
    QCOMPARE(waitForFinal("same"), QStringLiteral("completed"));
    QCOMPARE(json::stringAt(m_events->final("same")->payload, "path"), fastDest);
    QTRY_VERIFY(!QFile::exists(slowDest + ".part"));
    QTest::qWait(200);
    QCOMPARE(m_events->finals("same"), 1);
    QVERIFY(!QFile::exists(slowDest));
    QVERIFY(!m_host->downloads().isRegistered("same"));
}

QTEST_GUILESS_MAIN(TstDownloadManager)
#include "tst_downloadmanager.moc"
