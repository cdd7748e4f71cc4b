/*
 * Runs real transfers through the host bridge against a loopback server and checks the files on
 * disk, the events and the command answers. For each test or data row, init() builds a new
 * directory, server, host, bridge and event recorder. start() then returns a transfer's id, and
 * waitForFinal() runs the event loop until that id has an ending. The server's query keys set the
 * size, pace and cut of the body, so a test can step in while bytes are still arriving.
 */
#include "downloadevents.h"
#include "downloadtestserver.h"

#include "host/downloadmanager.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Upper bound of a wait in milliseconds, not a delay: the waits end as soon as their condition
// holds. The longest paced body here, 400000 bytes in pieces of 4000 every 30 ms, needs about 3
// seconds.
constexpr int finishMs = 20000;

// Boost.JSON iterates an object in insertion order, so comparing this list with an expected one
// checks the order of the keys as well as their names, and an extra key fails too.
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
    void continuesAPartialFile_data();
    void continuesAPartialFile();
    void nothingOnTheDiskIsReplaced_data();
    void nothingOnTheDiskIsReplaced();
    void sameNameAtOnceEndsAsSeparateFiles();
    void aFileAppearingMeanwhileIsKept();
    void sameIdTakesTheTransferOver();
    void openOnlyWhatCannotRunCode_data();
    void openOnlyWhatCannotRunCode();

private:
    QString start(const QString& url, const QString& destPath, const QString& id = {},
                  const QString& partialPath = {}, qint64 partialTotal = 0);
    QString waitForFinal(const QString& id);
    // Dereferences the optional, so an ending must have arrived before the call. It is meant for
    // completed transfers: the payload of a cancelled one holds only "id".
    [[nodiscard]] QString savedPath(const QString& id) const {
        return json::stringAt(m_events->final(id)->payload, "path");
    }

    // Declared in the order they depend on each other, so even plain member destruction, which
    // runs backwards, takes the recorder down first and the directory last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DownloadTestServer> m_server;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<HostBridge> m_bridge;
    std::unique_ptr<DownloadEvents> m_events;
};

void TstDownloadManager::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<DownloadTestServer>();
    // The host's data folder lies inside the temporary directory too, so every test starts with an
    // empty one.
    m_host = std::make_unique<Host>(EndpointConfig::buildDefaults(), m_dir->filePath("data"));
    m_bridge = std::make_unique<HostBridge>(*m_host);
    m_events = std::make_unique<DownloadEvents>(*m_bridge);
}

// The reverse of init(): the recorder unsubscribes while the bridge still exists, the bridge goes
// before the host it was built on, and the directory is removed last, when the host that writes
// into it is gone.
void TstDownloadManager::cleanup() {
    m_events.reset();
    m_bridge.reset();
    m_host.reset();
    m_server.reset();
    m_dir.reset();
}

// Empty or zero arguments are left out of the command instead of being sent as empty values. That
// way a test without an id gets one made by the service, and a partialTotal of 0 stands for "size
// not known".
QString TstDownloadManager::start(const QString& url, const QString& destPath, const QString& id,
                                  const QString& partialPath, qint64 partialTotal) {
    boost::json::object args{{"url", json::fromQString(url)}, {"destPath", json::fromQString(destPath)}};
    if (!id.isEmpty())
        args["id"] = json::fromQString(id);
    if (!partialPath.isEmpty())
        args["partialPath"] = json::fromQString(partialPath);
    if (partialTotal > 0)
        args["partialTotal"] = partialTotal;
    // Waits for the command's answer only; the transfer itself runs on afterwards in the event
    // loop. A command that fails gives an empty id here, so tests of command errors call the
    // bridge directly.
    const CommandResult result = QCoro::waitFor(m_bridge->invoke(QStringLiteral("downloads_start"), args));
    return result.ok() ? json::stringOf(&*result.value) : QString();
}

// A timeout is not reported by itself. The lookup after the wait then finds no ending, and
// "(none)" makes the caller's comparison fail with a readable text instead of reading an empty
// optional.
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
    // Without a length the body ends when the connection closes, so the service has no total to
    // announce and must report null, not a guess or 0.
    QTest::newRow("without Content-Length") << "/file?size=300000&length=0" << qint64(300000) << false;
    // Ten pieces of 4000 bytes, 40 ms apart, spread the body over more than 300 ms, so it cannot
    // arrive in one read.
    QTest::newRow("slow pieces") << "/file?size=40000&chunk=4000&interval=40" << qint64(40000) << true;
    QTest::newRow("redirect") << "/redirect" << qint64(3000) << true;
    // Zero bytes is still a success: an empty file must appear, along with a progress event that
    // counts 0 bytes.
    QTest::newRow("empty body") << "/file?size=0" << qint64(0) << true;
}

// A transfer lands at its destination (folders made on the way), reports progress with the
// announced size or null, a final progress with every byte, and the path as it was passed.
void TstDownloadManager::transfers() {
    QFETCH(QString, query);
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    // Neither "new" nor "folders" exists yet, so the service has to make both.
    const QString dest = m_dir->filePath("new/folders/file.bin");
    const QString id = start(m_server->url(query), dest, "t1");
    QCOMPARE(id, QStringLiteral("t1"));
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));

    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, size));
    QVERIFY(!QFile::exists(dest + ".part"));
    const auto completed = m_events->final(id)->payload;
    QCOMPARE(keysOf(completed), QStringList({"id", "path", "total_bytes"}));
    QCOMPARE(json::stringAt(completed, "path"), dest);
    // The key is present either way, as the key list above requires; only its value turns to null
    // when the server gave no length.
    QCOMPARE(completed.at("total_bytes").is_null(), !announced);
    if (announced)
        QCOMPARE(completed.at("total_bytes").to_number<qint64>(), size);

    const auto progress = m_events->named(id, "progress");
    QVERIFY(!progress.isEmpty());
    QCOMPARE(keysOf(progress.last().payload),
             QStringList({"id", "downloaded_bytes", "total_bytes", "partial_path"}));
    QCOMPARE(json::stringAt(progress.last().payload, "partial_path"), dest + ".part");
    QCOMPARE(progress.last().payload.at("downloaded_bytes").to_number<qint64>(), size);
    QCOMPARE(progress.last().payload.at("total_bytes").is_null(), !announced);
    QCOMPARE(m_events->finals(id), 1);
    // Retried because the service may drop the id a moment after the event that announces the
    // ending.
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
    // A text that ends in a space is only a prefix: the rest comes from the network or file layer
    // and varies, so the test just requires that something follows it. Other texts must match
    // exactly.
    QTest::addColumn<QString>("error");
    QTest::newRow("404") << "/missing"
                         << "a.bin"
                         << "download failed: HTTP 404 Not Found";
    // The server cuts the connection after five pieces of 20000 bytes, well before the announced
    // 400000. This is the row in which bytes reach the disk before the failure.
    QTest::newRow("dropped mid-body") << "/file?size=400000&chunk=20000&interval=20&drop=100000"
                                      << "a.bin"
                                      << "stream error: ";
    QTest::newRow("empty destination") << "/file"
                                       << "  "
                                       << "dest_path is required";
    QTest::newRow("empty url") << " "
                               << "a.bin"
                               << "url is required";
    // Both arguments are empty, so the error text shows which check comes first.
    QTest::newRow("destination tested first") << ""
                                              << ""
                                              << "dest_path is required";
    QTest::newRow("not a network URL") << "file:///etc/passwd"
                                       << "a.bin"
                                       << "request failed: ";
    QTest::newRow("not a URL") << "http://exa mple.com/x"
                               << "a.bin"
                               << "request failed: ";
    QTest::newRow("nobody listening") << "http://127.0.0.1:1/x"
                                      << "a.bin"
                                      << "request failed: ";
    // "blocker" is made as a regular file at the start of the test, so no folder can be created in
    // its place.
    QTest::newRow("folder is a file") << "/file"
                                      << "blocker/a.bin"
                                      << "failed to create directory: ";
    // /proc exists, so making the folder succeeds and the failure moves on to creating the file,
    // which that file system refuses even to root.
    QTest::newRow("folder refuses new files") << "/file"
                                              << "/proc/a.bin"
                                              << "failed to create file: ";
    QTest::newRow("no file name, a folder") << "/file"
                                            << "inner/"
                                            << "failed to create file: not a plain file name";
    // The last path part is "..", which names a folder and not a file. It has to be refused by its
    // text, before it is resolved to a place outside "inner".
    QTest::newRow("parent folder as the name") << "/file"
                                               << "inner/.."
                                               << "failed to create file: not a plain file name";
    QTest::newRow("control character in the name") << "/file"
                                                   << "a\x01.png"
                                                   << "failed to create file: not a plain file name";
}

// Each failure arrives as "downloads://failed" with its text; nothing reaches the destination. A
// partial file stays only when it holds bytes, and the event names it with their count.
void TstDownloadManager::failures() {
    QFETCH(QString, url);
    QFETCH(QString, dest);
    QFETCH(QString, error);
    QFile blocker(m_dir->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A leading slash marks a path on the test server. Other addresses, blank and malformed ones
    // included, go to the service unchanged.
    const QString fullUrl = url.startsWith('/') ? m_server->url(url) : url;
    // Blank destinations must stay as they are: joined to the temporary directory they would no
    // longer be blank, and the "dest_path is required" check would not be reached.
    const QString destPath = dest.trimmed().isEmpty() || dest.startsWith('/') ? dest : m_dir->filePath(dest);
    const QString id = start(fullUrl, destPath, "f1");
    QCOMPARE(waitForFinal(id), QStringLiteral("failed"));
    const auto payload = m_events->final(id)->payload;
    QCOMPARE(keysOf(payload), QStringList({"id", "error", "partial_path", "downloaded_bytes"}));
    const QString text = json::stringAt(payload, "error");
    if (error.endsWith(' '))
        QVERIFY2(text.startsWith(error) && text.size() > error.size(), qPrintable(text));
    else
        QCOMPARE(text, error);
    // Asks for a file, not for mere existence, because a destination such as "inner/.." can name a
    // folder that is rightly there.
    if (!destPath.trimmed().isEmpty())
        QVERIFY(!QFileInfo(destPath).isFile());
    const QString kept = json::stringAt(payload, "partial_path");
    const qint64 keptBytes = payload.at("downloaded_bytes").to_number<qint64>();
    if (QTest::currentDataTag() == QLatin1String("dropped mid-body")) {
        QCOMPARE(kept, destPath + ".part");
        // A range, not an exact number: the server's abort throws away what its socket has not
        // sent yet, so fewer than the 100000 bytes it wrote may arrive.
        QVERIFY(keptBytes > 0 && keptBytes <= 100000);
        // The kept bytes must be an unbroken start of the body, since a later attempt appends the
        // rest at their end.
        QCOMPARE(DownloadTestServer::readFile(kept), DownloadTestServer::body(0, keptBytes));
    } else {
        QVERIFY(payload.at("partial_path").is_null());
        QCOMPARE(keptBytes, 0);
    }
    // Searches the whole tree, hidden files included, for partial files the event did not name.
    // next() steps first, so filePath() then gives the same entry.
    QDirIterator files(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        QVERIFY2(!files.next().endsWith(".part") || files.filePath() == kept, qPrintable(files.filePath()));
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
    // The key is there but holds a number. The error has to name the key, so that the caller can
    // tell which argument was unreadable.
    const CommandResult numberDest =
        invoke("downloads_start", {{"url", "http://127.0.0.1/"}, {"destPath", 5}});
    QVERIFY(numberDest.error.contains("destPath"));
    QCOMPARE(m_server->requests(), 0);

    const CommandResult made =
        invoke("downloads_start", {{"url", json::fromQString(m_server->url("/file"))},
                                   {"destPath", json::fromQString(m_dir->filePath("made.bin"))}});
    QVERIFY(made.ok());
    const QString id = json::stringOf(&*made.value);
    // No id was passed, so the service makes a random UUID: the 4 that opens the third group is
    // the version, and 8, 9, a or b at the start of the fourth is the variant.
    QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                 .match(id)
                 .hasMatch(),
             qPrintable(id));
    QCOMPARE(m_server->requests(), 0);
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));

    // A readable id that no transfer has is answered with a fixed text; leaving the id out
    // altogether fails as well.
    const CommandResult unknown = invoke("downloads_cancel", {{"id", "never-started"}});
    QCOMPARE(unknown.error, QStringLiteral("unknown download id"));
    QVERIFY(!invoke("downloads_cancel", {}).ok());
}

// A cancel while the body arrives removes the partial file, leaves the destination alone and
// answers "unknown download id" the second time.
void TstDownloadManager::cancelMidBody() {
    const QString dest = m_dir->filePath("slow.bin");
    // One hundred pieces 30 ms apart take about 3 seconds, so the cancel after the first progress
    // event falls well inside the body.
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
    // The first cancel already removed the id, so a second one finds nothing to stop and sends no
    // further event.
    QCOMPARE(again.error, QStringLiteral("unknown download id"));
    QCOMPARE(m_events->finals(id), 1);
}

void TstDownloadManager::continuesAPartialFile_data() {
    QTest::addColumn<QString>("ranges");          // how the server answers a range
    QTest::addColumn<QString>("partialFolder");   // where the earlier partial file lies
    QTest::addColumn<qint64>("partialTotal");     // the whole size the earlier attempt was told
    QTest::addColumn<QList<QByteArray>>("asked"); // the Range header of each request
    QTest::addColumn<QString>("savedAs");
    // Every row starts with bytes 0 to 29999 on disk, so the rest begins at byte 30000. An empty
    // entry in "asked" is a request without a Range header, which fetches the whole file.
    const QByteArray range = "bytes=30000-";
    QTest::newRow("206 from the partial file's end")
        << "yes"
        << "dl" << qint64(0) << QList<QByteArray>{range} << "a.bin";
    // The server's Content-Range ends in "/100000", which equals the size told earlier, so the old
    // and new bytes belong together and one request is enough.
    QTest::newRow("206 of the same size as before")
        << "yes"
        << "dl" << qint64(100000) << QList<QByteArray>{range} << "a.bin";
    // The file at the address changed since: its bytes are not joined to the old ones.
    QTest::newRow("206 of another size than before")
        << "yes"
        << "dl" << qint64(90000) << QList<QByteArray>{range, ""} << "a.bin";
    // A 200 already carries the whole body, so the service takes it from byte 0 and needs no
    // second request, unlike the rows where the range answer is of no use.
    QTest::newRow("200: the whole file again") << "no"
                                               << "dl" << qint64(0) << QList<QByteArray>{range} << "a.bin";
    // The answer starts at byte 30001. Appending it would lose byte 30000 and move all that
    // follows, so it is dropped and the file is requested again without a range.
    QTest::newRow("206 from another byte") << "shifted"
                                           << "dl" << qint64(0) << QList<QByteArray>{range, ""} << "a.bin";
    QTest::newRow("416") << "refused"
                         << "dl" << qint64(0) << QList<QByteArray>{range, ""} << "a.bin";
    // Not this destination's partial file: started afresh, and that file is left alone.
    QTest::newRow("partial file of another folder")
        << "yes"
        << "elsewhere" << qint64(0) << QList<QByteArray>{""} << "a.bin";
}

// Given an earlier attempt's partial file, a transfer asks for the rest and appends it; whatever
// else the server answers, the file is fetched whole. Either way the file arrives complete under
// the partial file's name and the partial file is gone.
void TstDownloadManager::continuesAPartialFile() {
    QFETCH(QString, ranges);
    QFETCH(QString, partialFolder);
    QFETCH(qint64, partialTotal);
    QFETCH(QList<QByteArray>, asked);
    QFETCH(QString, savedAs);
    const QDir folder(m_dir->filePath("dl"));
    QVERIFY(folder.mkpath(".") && QDir(m_dir->path()).mkpath(partialFolder));
    const QString partial = m_dir->filePath(partialFolder + "/a.bin.part");
    QFile file(partial);
    // Holds the true start of the server's body, so a correct continuation gives exactly the same
    // file as a full download.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(DownloadTestServer::body(0, 30000)) == 30000);
    file.close();

    const QString id = start(m_server->url("/file?size=100000&chunk=8000&ranges=" + ranges),
                             folder.filePath("a.bin"), {}, partial, partialTotal);
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));
    QCOMPARE(m_server->ranges(), asked);
    QCOMPARE(savedPath(id), folder.filePath(savedAs));
    // Detects a wrong join: byte 30000 of the body is 215 while byte 0 is 7, so a whole body
    // appended after the old bytes would differ right there, and in length.
    QCOMPARE(DownloadTestServer::readFile(savedPath(id)), DownloadTestServer::body(0, 100000));
    const auto progress = m_events->named(id, "progress");
    // The count covers the file, not the traffic: a continued transfer receives 70000 bytes but
    // ends at 100000, because the 30000 already on disk are included.
    QCOMPARE(progress.last().payload.at("downloaded_bytes").to_number<qint64>(), 100000);
    QCOMPARE(progress.last().payload.at("total_bytes").to_number<qint64>(), 100000);
    // Hidden files are listed too, so this also proves that no partial file is left beside the
    // finished one.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{savedAs});
    QCOMPARE(QFile::exists(partial), partialFolder != QLatin1String("dl"));
}

void TstDownloadManager::nothingOnTheDiskIsReplaced_data() {
    // In the download folder before the transfer: "name" a file holding its own name, "name/" a
    // folder, "name -> target" a symbolic link.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("free name") << QStringList() << "a.bin"
                               << "a.bin";
    // The number goes before the extension, so the saved file keeps its type.
    QTest::newRow("file already there") << QStringList{"a.bin"} << "a.bin"
                                        << "a (1).bin";
    QTest::newRow("numbered names taken too") << QStringList{"a.bin", "a (1).bin"} << "a.bin"
                                              << "a (2).bin";
    // "a.bin" itself is free, but its partial name is not. Both names are chosen as a pair, so the
    // transfer moves on to "a (1).bin" instead of writing into another transfer's file.
    QTest::newRow("another transfer's partial file") << QStringList{"a.bin.part"} << "a.bin"
                                                     << "a (1).bin";
    // A leading dot does not start an extension here, so the number goes at the end: ".bashrc
    // (1)", not " (1).bashrc".
    QTest::newRow("shell start-up file") << QStringList{".bashrc"} << ".bashrc"
                                         << ".bashrc (1)";
    QTest::newRow("folder of that name") << QStringList{"occupied/"} << "occupied"
                                         << "occupied (1)";
    QTest::newRow("link to a file elsewhere") << QStringList{"a.bin -> ../outside"} << "a.bin"
                                              << "a (1).bin";
    // Qt's existence test follows links and answers false for one that points nowhere, so a check
    // by existence alone would take this name for free.
    QTest::newRow("dangling link") << QStringList{"a.bin -> ../nowhere"} << "a.bin"
                                   << "a (1).bin";
    QTest::newRow("link at the partial name") << QStringList{"a.bin.part -> ../outside"} << "a.bin"
                                              << "a (1).bin";
}

// A name that is taken, by a file, a folder, a link (even one pointing nowhere) or another
// transfer's partial file, is numbered: nothing there is replaced or written through.
void TstDownloadManager::nothingOnTheDiskIsReplaced() {
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, savedAs);
    const QDir folder(m_dir->filePath("dl"));
    QVERIFY(folder.mkpath("."));
    // The target of the links, one level above the download folder. Writing through a link would
    // change its seven bytes.
    QFile outside(m_dir->filePath("outside"));
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write("outside") == 7);
    outside.close();
    for (const QString& entry : std::as_const(existing)) {
        if (entry.endsWith('/')) {
            QVERIFY(folder.mkpath(entry));
        } else if (entry.contains(" -> ")) {
            // The link keeps its target as written, relative to its own folder, so "../outside"
            // leads from "dl" up to the file made above.
            QVERIFY(QFile::link(entry.section(" -> ", 1), folder.filePath(entry.section(" -> ", 0, 0))));
        } else {
            QFile file(folder.filePath(entry));
            // Each file holds its own name as content, so the later comparison shows whether it
            // was overwritten.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) == entry.toUtf8().size());
        }
    }

    const QString id = start(m_server->url("/file?size=3000"), folder.filePath(name));
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));
    QCOMPARE(savedPath(id), folder.filePath(savedAs));
    QCOMPARE(DownloadTestServer::readFile(folder.filePath(savedAs)), DownloadTestServer::body(0, 3000));
    for (const QString& entry : std::as_const(existing)) {
        const QString path = folder.filePath(entry.section(" -> ", 0, 0));
        // symLinkTarget() gives an absolute path, so the relative text is joined to the folder and
        // cleaned first: "dl/../outside" becomes "outside" in the temporary directory.
        if (entry.contains(" -> "))
            QCOMPARE(QFileInfo(path).symLinkTarget(),
                     QDir::cleanPath(folder.filePath(entry.section(" -> ", 1))));
        else if (!entry.endsWith('/'))
            QCOMPARE(DownloadTestServer::readFile(path), entry.toUtf8());
    }
    QCOMPARE(DownloadTestServer::readFile(outside.fileName()), QByteArray("outside"));
    // Creating a file through the dangling link would have made its target appear here.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("nowhere")));
    QStringList entries = existing;
    for (QString& entry : entries)
        entry = entry.section(" -> ", 0, 0).remove('/');
    entries << savedAs;
    entries.sort();
    // System is needed for the listing to include the dangling link. Both lists are sorted by
    // name; a space comes before a dot, so "a (1).bin" stands before "a.bin".
    QCOMPARE(
        folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        entries);
}

// Transfers of one name started together each write a partial file of their own and end as files
// of their own; cancelling one leaves the others alone.
void TstDownloadManager::sameNameAtOnceEndsAsSeparateFiles() {
    const QDir folder(m_dir->filePath("dl"));
    const QString dest = folder.filePath("same.bin");
    // The three take about 200 ms, 3 s and 40 ms, so the third ends before the first. Their names
    // follow the order of the starts: "same.bin", "same (1).bin" and "same (2).bin".
    const QString first = start(m_server->url("/file?size=60000&chunk=6000&interval=20"), dest);
    const QString cancelled = start(m_server->url("/file?size=400000&chunk=4000&interval=30"), dest);
    const QString third = start(m_server->url("/file?size=9000&chunk=3000&interval=20"), dest);
    QTRY_VERIFY_WITH_TIMEOUT(!m_events->named(cancelled, "progress").isEmpty(), finishMs);
    // cancel() answers with an error text, so an empty one means the transfer was found and
    // stopped.
    QVERIFY(m_host->downloads().cancel(cancelled).isEmpty());
    QCOMPARE(waitForFinal(cancelled), QStringLiteral("cancelled"));
    QCOMPARE(waitForFinal(first), QStringLiteral("completed"));
    QCOMPARE(waitForFinal(third), QStringLiteral("completed"));

    // Each keeps the number its partial file got when it started, whichever ends first.
    QCOMPARE(savedPath(first), folder.filePath("same.bin"));
    // Still number 2, although the cancelled transfer gave up number 1: the name is not worked out
    // again at the end.
    QCOMPARE(savedPath(third), folder.filePath("same (2).bin"));
    QCOMPARE(DownloadTestServer::readFile(savedPath(first)), DownloadTestServer::body(0, 60000));
    QCOMPARE(DownloadTestServer::readFile(savedPath(third)), DownloadTestServer::body(0, 9000));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"same (2).bin", "same.bin"}));
}

// The destination is taken only once the file is complete, and never over a file that was made
// there while the body arrived.
void TstDownloadManager::aFileAppearingMeanwhileIsKept() {
    const QString dest = m_dir->filePath("late.bin");
    // Fifty pieces 25 ms apart give more than a second in which to create the rival file.
    const QString id = start(m_server->url("/file?size=200000&chunk=4000&interval=25"), dest);
    QTRY_VERIFY_WITH_TIMEOUT(!m_events->named(id, "progress").isEmpty(), finishMs);
    // Guards the test itself: had the transfer ended already, the file made next would not be
    // appearing in the middle of it.
    QVERIFY(!m_events->final(id));
    QFile mine(dest);
    // NewOnly fails if the file exists, so this open also proves that the service has not yet put
    // anything at the destination.
    QVERIFY(mine.open(QIODevice::NewOnly) && mine.write("mine") == 4);
    mine.close();
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));
    QCOMPARE(DownloadTestServer::readFile(dest), QByteArray("mine"));
    QCOMPARE(savedPath(id), m_dir->filePath("late (1).bin"));
    QCOMPARE(DownloadTestServer::readFile(savedPath(id)), DownloadTestServer::body(0, 200000));
}

// A start under a running id takes it over: the earlier attempt stops without a word and its
// partial file goes; the id then reports only the new attempt.
void TstDownloadManager::sameIdTakesTheTransferOver() {
    const QString slowDest = m_dir->filePath("slow.bin");
    const QString fastDest = m_dir->filePath("fast.bin");
    start(m_server->url("/file?size=400000&chunk=4000&interval=30"), slowDest, "same");
    // Waits until the first attempt has a partial file; otherwise the takeover would have nothing
    // to clean up and the later check would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(slowDest + ".part"), finishMs);
    start(m_server->url("/file?size=5000"), fastDest, "same");
    QCOMPARE(waitForFinal("same"), QStringLiteral("completed"));
    QCOMPARE(json::stringAt(m_events->final("same")->payload, "path"), fastDest);
    QTRY_VERIFY(!QFile::exists(slowDest + ".part"));
    // That something does not happen can only be checked by waiting: a late ending from the
    // replaced attempt would arrive in this time and raise the count to 2.
    QTest::qWait(200);
    QCOMPARE(m_events->finals("same"), 1);
    QVERIFY(!QFile::exists(slowDest));
    QVERIFY(!m_host->downloads().isRegistered("same"));
}

void TstDownloadManager::openOnlyWhatCannotRunCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("notice"); // empty: opened
    const auto runs = [](const QString& name) {
        return QStringLiteral("Not opened: \u201c%1\u201d could run code. Shown in its folder instead.")
            .arg(name);
    };
    // A hidden character is written out as its code point, such as <U+202E>, so the notice itself
    // cannot be made to display wrongly.
    const auto hidden = [](const QString& shown) {
        return QStringLiteral("Not opened: \u201c%1\u201d has hidden characters in its name. Shown in its "
                              "folder instead.")
            .arg(shown);
    };
    // With an empty head the body is generated bytes, not a real picture. It is still opened, so
    // content need not match the extension; it only must not look like something that runs.
    QTest::newRow("picture") << "1700000000000.jpg" << QByteArray() << false << QString();
    QTest::newRow("capital extension") << "cat.PNG" << QByteArray() << false << QString();
    QTest::newRow("video") << "clip.webm" << QByteArray() << false << QString();
    QTest::newRow("audio") << "song.opus" << QByteArray() << false << QString();
    QTest::newRow("PDF") << "paper.pdf" << QByteArray("%PDF-1.4") << false << QString();
    QTest::newRow("Markdown export") << "g-100.md" << QByteArray("# Thread") << false << QString();
    QTest::newRow("JSON export") << "g-100-archive.json" << QByteArray("{") << false << QString();
    QTest::newRow("desktop entry") << "a.desktop" << QByteArray() << false << runs("a.desktop");
    QTest::newRow("shell script") << "a.sh" << QByteArray() << false << runs("a.sh");
    QTest::newRow("Python") << "a.py" << QByteArray() << false << runs("a.py");
    QTest::newRow("Java archive") << "a.jar" << QByteArray() << false << runs("a.jar");
    QTest::newRow("AppImage") << "a.AppImage" << QByteArray() << false << runs("a.AppImage");
    QTest::newRow("Windows program") << "a.exe" << QByteArray() << false << runs("a.exe");
    QTest::newRow("package") << "a.deb" << QByteArray() << false << runs("a.deb");
    QTest::newRow("Flatpak reference") << "a.flatpakref" << QByteArray() << false << runs("a.flatpakref");
    QTest::newRow("web page") << "a.html" << QByteArray() << false << runs("a.html");
    // An unlisted kind gets the same refusal as a program: the check lets known kinds through
    // instead of looking for known dangerous ones.
    QTest::newRow("kind this program never saves") << "a.zip" << QByteArray() << false << runs("a.zip");
    QTest::newRow("script behind a picture's extension")
        << "cat.jpg.sh" << QByteArray() << false << runs("cat.jpg.sh");
    QTest::newRow("no extension") << "README" << QByteArray() << false << runs("README");
    // The name is one leading dot and no base name, so "jpg" does not count as its extension.
    QTest::newRow("only an extension") << ".jpg" << QByteArray() << false << runs(".jpg");
    QTest::newRow("marked executable") << "cat.jpg" << QByteArray() << true << runs("cat.jpg");
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    QTest::newRow("program named as a picture") << "cat.png"
                                                << QByteArray("\x7f"
                                                              "ELF\x02\x01\x01")
                                                << false << runs("cat.png");
    QTest::newRow("script named as text")
        << "notes.txt" << QByteArray("#!/bin/sh\nid\n") << false << runs("notes.txt");
    // A Markdown file opens in the export row above, so here the first bytes decide, not the name.
    QTest::newRow("launcher named as Markdown")
        << "notes.md" << QByteArray("[Desktop Entry]\nExec=id\n") << false << runs("notes.md");
    // U+202E makes the text after it display from right to left: this .jpg would be shown as
    // "photogpj.png", an extension it does not have.
    QTest::newRow("right-to-left override")
        << "photo\u202Egnp.jpg" << QByteArray() << false << hidden("photo<U+202E>gnp.jpg");
    QTest::newRow("isolate and zero-width space")
        << "a\u2066b\u200B.png" << QByteArray() << false << hidden("a<U+2066>b<U+200B>.png");
    QTest::newRow("Arabic letter mark") << "a\u061C.png" << QByteArray() << false << hidden("a<U+061C>.png");
    // QStringLiteral keeps the leading mark, whereas converting a plain literal from UTF-8 would
    // drop it and leave an ordinary "a.png".
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFa.png") << QByteArray() << false
                                     << hidden("<U+FEFF>a.png");
}

// The host hands a downloaded file to its default application only when it cannot run code;
// otherwise it shows it in its folder and answers the notice that says why.
void TstDownloadManager::openOnlyWhatCannotRunCode() {
    QFETCH(QString, name);
    QFETCH(QByteArray, head);
    QFETCH(bool, executable);
    QFETCH(QString, notice);
    QStringList asked;
    // Takes the place of the real opener, so no application is launched, and records which of the
    // two actions was asked for. Returning true reports success.
    m_host->setPathOpener([&asked](const QString& path, bool reveal) {
        asked << (reveal ? "reveal " : "open ") + path;
        return true;
    });
    // Percent-encoding carries line breaks, "#" and bytes above 127 through the query unchanged.
    const QString url =
        m_server->url("/file?size=2000&head=" + QString::fromLatin1(head.toPercentEncoding()));
    const QString id = start(url, m_dir->filePath(name));
    QCOMPARE(waitForFinal(id), QStringLiteral("completed"));
    const QString path = savedPath(id);
    // The name is saved as given, hidden characters included; the decision is made when the file
    // is opened, not when it is stored.
    QCOMPARE(path, m_dir->filePath(name));
    // The permission is added after the download, so the opening check has to read the file's
    // current state.
    if (executable)
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));

    QCOMPARE(m_bridge->openPath(path), notice);
    // One entry exactly: the path is either opened or revealed, never both, and a refusal still
    // shows the user where the file is.
    QCOMPARE(asked, QStringList{(notice.isEmpty() ? "open " : "reveal ") + path});
}

// Runs the tests with a QCoreApplication, which supplies the event loop without needing a display.
// The .moc include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstDownloadManager)
#include "tst_downloadmanager.moc"
