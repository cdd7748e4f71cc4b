/*
 * Drives the downloads queue from end to end: a store item goes through the bridge to the host,
 * the host fetches from a loopback server, and its events come back to change the item. Each test
 * gets a new temporary folder, server, host, settings and store from init, and cleanup takes them
 * down in reverse. Tests enqueue, let the event loop run until a status is reached, and then
 * compare three views: the store's item, the files on disk and the requests the server saw. Some
 * send host events by hand to reach timings and errors that a real transfer gives too rarely.
 */
#include "downloadtestserver.h"

#include "../storage/hostrun.h"
#include "host/downloadmanager.h"
#include "host/json.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An upper bound for slow machines; waits return as soon as their condition holds.
constexpr int finishMs = 20000;
const QString slowFile = QStringLiteral("/file?size=200000&chunk=4000&interval=25");

} // namespace

// The downloads queue over the real host service and a loopback server, saving into a temporary
// folder.
class TstDownloadsStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test and each data row, so no row sees the files
    // or items of another.
    void init();
    void cleanup();
    void downloadsIntoTheTypeFolder();
    void defaultFolderUnderTheDownloadDirectory_data();
    void defaultFolderUnderTheDownloadDirectory();
    void twoRunAndTheNewestWaitingStartsNext();
    void overlappingPassesStartEachItemOnce();
    void cancelQueuedNeverCallsTheHost();
    void cancelRunningThenRetry();
    void lateCompletionAfterCancel();
    void failuresShowTheHostText();
    void failureTexts_data();
    void failureTexts();
    void retryContinuesThePartialFile();
    void removeDeletesThePartialFile();
    void keptAcrossARestart();
    void namesFromStrangersStayInTheFolder_data();
    void namesFromStrangersStayInTheFolder();
    void sameNameAtOnceEndsAsTwoFiles();
    void removeAndClearCompleted();
    void openOnlyDownloadedFiles();
    void chosenFolders();

private:
    void startStore();
    // Returns the status the item ended with, not a bool, so that a failed comparison prints where
    // the item got stuck.
    QString wait(const QString& id, const QString& status);
    [[nodiscard]] QString folder() const { return m_dir->filePath("saved"); }
    // Counts exact matches, so the text must be the whole request as enqueued, path and query. A
    // count of 1 shows an item was fetched once, and 0 that it never reached the server.
    [[nodiscard]] int requestsFor(const QString& query) const {
        return int(m_server->requested().count(query));
    }

    // Declared in the order they are built: each later member works on earlier ones, and the
    // folder that holds the data and the downloads outlives them all.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DownloadTestServer> m_server;
    std::unique_ptr<HostRun> m_run;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Notices> m_notices;
    std::unique_ptr<DownloadsStore> m_store;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TstDownloadsStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<DownloadTestServer>();
    m_run = std::make_unique<HostRun>(m_dir->filePath("data"));
    // Stands in for the user's own downloads folder, so that the default destination also lies
    // inside the temporary folder.
    m_run->host->setDownloadDirectory(m_dir->filePath("Downloads"));
    m_settings = std::make_unique<SettingsStore>(m_run->adapter.get());
    // The folder is set only after the stored settings have been read, so that loading cannot come
    // later and put another value in its place.
    QTRY_VERIFY(m_settings->hasHydrated());
    m_settings->setDownloadsDirectory(folder());
    m_notices = std::make_unique<Notices>();
    startStore();
}

// Also used for a restart within a test. An earlier tester and store must be reset before the
// call: assigning alone would build the new store while the old one still works on the same data.
void TstDownloadsStore::startStore() {
    m_store = std::make_unique<DownloadsStore>(m_run->adapter.get(), *m_run->bridge, *m_settings, *m_notices);
    // Checks the model's rules on each change it signals, such as row counts that fit the inserts
    // and removals, and reports a breach as a failure of the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_store->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Stored items arrive later than the constructor returns; without this wait a test could look
    // at the list before they are in it.
    QTRY_VERIFY(m_store->isLoadFinished());
}

// Takes things down from the top: the tester before the model it watches, the store before the
// settings and notices it was given, and the host before the folder it writes to. The test object
// lives through all tests, so without this the next init would delete the old folder under a store
// still in use.
void TstDownloadsStore::cleanup() {
    m_tester.reset();
    m_store.reset();
    m_notices.reset();
    m_settings.reset();
    m_run.reset();
    m_server.reset();
    m_dir.reset();
}

QString TstDownloadsStore::wait(const QString& id, const QString& status) {
    (void)QTest::qWaitFor(
        [&] {
            // Looks the item up again on each poll, because a pointer from an earlier look may not
            // survive a change to the list while events run.
            const DownloadItem* item = m_store->item(id);
            return item != nullptr && item->status == status;
        },
        finishMs);
    // The result of the wait is dropped and the status read once more: after a timeout this gives
    // the status reached, or "(gone)" if the item was removed.
    const DownloadItem* item = m_store->item(id);
    return item != nullptr ? item->status : QStringLiteral("(gone)");
}

void TstDownloadsStore::downloadsIntoTheTypeFolder() {
    const QString id = m_store->enqueue(m_server->url("/file?size=3000"), "  a/b:c.png ");
    const DownloadItem* item = m_store->item(id);
    // The shown name is only trimmed. The cleaned form is used for the path, where "a/b:c.png"
    // becomes "a_b_c.png".
    QCOMPARE(item->filename, QStringLiteral("a/b:c.png"));
    QCOMPARE(item->destPath, folder() + "/Images/a_b_c.png");
    QCOMPARE(item->status, QStringLiteral("downloading")); // the pass ran at once
    QVERIFY(item->startedAt.has_value());
    QCOMPARE(wait(id, "completed"), QStringLiteral("completed"));
    // Fetched again, since events ran during the wait and the earlier pointer may no longer hold.
    item = m_store->item(id);
    QCOMPARE(item->downloadedBytes, quint64(3000));
    QCOMPARE(item->totalBytes, std::optional<quint64>(3000));
    QVERIFY(item->finishedAt.has_value());
    QCOMPARE(DownloadTestServer::readFile(item->destPath), DownloadTestServer::body(0, 3000));
    QCOMPARE(m_store->summaryText(), QStringLiteral("0 active · 0 queued · 0 failed"));

    // A name from the URL, and the kind from it.
    const QString fromUrl = m_store->enqueue(m_server->url("/file?size=10&n=/clip.webm"));
    // The name comes from the URL's path, "/file"; the "/clip.webm" in the query does not count
    // for it.
    QCOMPARE(m_store->item(fromUrl)->filename, QStringLiteral("file"));
    // No kind from the name: the URL's text after its last "." decides.
    QCOMPARE(m_store->item(fromUrl)->destPath, folder() + "/Videos/file");
    // The name "x" has no dot and so gives no kind; the kind passed by the caller picks the Videos
    // folder.
    const QString hinted = m_store->enqueue(m_server->url("/file?size=10"), "x", "video");
    QCOMPARE(m_store->item(hinted)->destPath, folder() + "/Videos/x");
    QCOMPARE(wait(hinted, "completed"), QStringLiteral("completed"));
}

void TstDownloadsStore::defaultFolderUnderTheDownloadDirectory_data() {
    QTest::addColumn<QVariant>("directory");
    QTest::newRow("null") << QVariant();
    QTest::newRow("empty") << QVariant(QString(""));
    QTest::newRow("white space") << QVariant(QString("  "));
}

// Missing folders are made on the way.
void TstDownloadsStore::defaultFolderUnderTheDownloadDirectory() {
    QFETCH(QVariant, directory);
    m_settings->setDownloadsDirectory(directory);
    // The blank folder name must fall back to "Images", which the expected path shows.
    m_settings->setDownloadsImagesFolder("   ");
    const QString id = m_store->enqueue(m_server->url("/file?size=100"), "cat.jpg");
    const QString expected = m_dir->filePath("Downloads/Ostrivane/Images/cat.jpg");
    QCOMPARE(m_store->item(id)->destPath, expected);
    QCOMPARE(wait(id, "completed"), QStringLiteral("completed"));
    QVERIFY(QFile::exists(expected));
}

// Two run; later files wait; when one ends the newest waiting item starts next.
void TstDownloadsStore::twoRunAndTheNewestWaitingStartsNext() {
    // Traced: a and b take both slots while c and d wait. a ends after about 1.25 seconds and d
    // takes its slot; d ends and c follows. b needs 150 chunks, about 3.75 seconds, and holds the
    // other slot throughout.
    const QString a = m_store->enqueue(m_server->url(slowFile + "&n=a"), "a.bin");
    // b ends well after a, so d has started and ended before the second free slot.
    const QString b =
        m_store->enqueue(m_server->url("/file?size=600000&chunk=4000&interval=25&n=b"), "b.bin");
    const QString c = m_store->enqueue(m_server->url("/file?size=100&n=c"), "c.bin");
    const QString d = m_store->enqueue(m_server->url("/file?size=100&n=d"), "d.bin");
    QCOMPARE(m_store->item(c)->status, QStringLiteral("queued"));
    QCOMPARE(m_store->item(d)->status, QStringLiteral("queued"));
    QCOMPARE(m_store->summaryText(), QStringLiteral("2 active · 2 queued · 0 failed"));
    QCOMPARE(wait(c, "completed"), QStringLiteral("completed"));
    QCOMPARE(wait(a, "completed"), QStringLiteral("completed"));
    QCOMPARE(wait(b, "completed"), QStringLiteral("completed"));
    // No wait here: c could start only once d had ended, so c being complete means d is too.
    QCOMPARE(m_store->item(d)->status, QStringLiteral("completed"));
    const QStringList order = m_server->requested();
    QCOMPARE(order.size(), 4);
    // Only the last two places are checked. a and b start together, so which of them reaches the
    // server first is not part of the rule.
    QVERIFY(order.at(2).endsWith("n=d")); // newest waiting first
    QVERIFY(order.at(3).endsWith("n=c"));
}

// Passes that overlap (one waiting for a start answer when another runs) start each item once.
void TstDownloadsStore::overlappingPassesStartEachItemOnce() {
    const QString a = m_store->enqueue(m_server->url(slowFile + "&n=a"), "a.bin");
    const QString b = m_store->enqueue(m_server->url(slowFile + "&n=b"), "b.bin");
    const QString c = m_store->enqueue(m_server->url("/file?size=100&n=c"), "c.bin");
    const QString d = m_store->enqueue(m_server->url("/file?size=100&n=d"), "d.bin");
    // Removing the running items leaves two queued and none running, with no pass run.
    m_store->remove(a);
    m_store->remove(b);
    auto first = m_store->startQueued();
    // Called before the event loop has run again, so no answer from the host can have reached the
    // first pass. Both passes see c and d waiting, with both slots free.
    auto second = m_store->startQueued();
    QCOMPARE(wait(c, "completed"), QStringLiteral("completed"));
    QCOMPARE(wait(d, "completed"), QStringLiteral("completed"));
    // An item started by both passes would be counted twice here, even if its final status looked
    // right.
    QCOMPARE(requestsFor("/file?size=100&n=c"), 1);
    QCOMPARE(requestsFor("/file?size=100&n=d"), 1);
    // The removed items' transfers went on in the host and their files arrived.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(folder() + "/Other/a.bin") && QFile::exists(folder() + "/Other/b.bin"), finishMs);
    QCOMPARE(m_store->count(), 2);
}

void TstDownloadsStore::cancelQueuedNeverCallsTheHost() {
    // These two fill both slots, so the third item has to wait.
    m_store->enqueue(m_server->url(slowFile + "&n=a"), "a.bin");
    m_store->enqueue(m_server->url(slowFile + "&n=b"), "b.bin");
    const QString queued = m_store->enqueue(m_server->url("/file?size=100&n=q"), "q.bin");
    auto cancel = m_store->cancelItem(queued);
    // Compared without running the event loop: canceling a waiting item takes effect within the
    // call, as there is no transfer to stop.
    QCOMPARE(m_store->item(queued)->status, QStringLiteral("canceled"));
    QVERIFY(m_store->item(queued)->finishedAt.has_value());
    // Both slots are free after this. That is the moment when a canceled item still in the queue
    // would be started.
    QTRY_COMPARE_WITH_TIMEOUT(m_store->countOf("completed"), 2, finishMs);
    // A request that must not come cannot be waited for, so this gives a wrong one some time to
    // show up.
    QTest::qWait(100);
    QCOMPARE(m_store->item(queued)->status, QStringLiteral("canceled"));
    QCOMPARE(requestsFor("/file?size=100&n=q"), 0);
    QVERIFY(!m_run->host->downloads().isRegistered(queued));
}

// Cancel a transfer mid-body, then retry it under the same id and destination.
void TstDownloadsStore::cancelRunningThenRetry() {
    const QString id = m_store->enqueue(m_server->url(slowFile), "slow.bin");
    const QString dest = m_store->item(id)->destPath;
    // Bytes must have arrived first; otherwise the cancel could come before the transfer has a
    // body or a partial file.
    QTRY_VERIFY_WITH_TIMEOUT(m_store->item(id)->downloadedBytes > 0, finishMs);
    m_store->cancel(id);
    QCOMPARE(wait(id, "canceled"), QStringLiteral("canceled"));
    // The status may change before the host has deleted the partial file, so its removal is
    // polled.
    QTRY_VERIFY(!QFile::exists(dest + ".part"));
    QVERIFY(!QFile::exists(dest));

    m_store->retry(id);
    QCOMPARE(m_store->item(id)->status, QStringLiteral("downloading"));
    // The partial file is gone, so the retry starts from nothing: the count returns to 0 and the
    // total is unknown until the server answers again.
    QCOMPARE(m_store->item(id)->downloadedBytes, quint64(0));
    QVERIFY(!m_store->item(id)->totalBytes.has_value());
    QCOMPARE(wait(id, "completed"), QStringLiteral("completed"));
    // The same path, with no number added, since the canceled attempt left nothing behind under
    // that name.
    QCOMPARE(m_store->item(id)->destPath, dest);
    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, 200000));
}

// A completion that the host reports after the cancel was answered wins.
void TstDownloadsStore::lateCompletionAfterCancel() {
    const QString id = m_store->enqueue(m_server->url(slowFile), "late.bin");
    QTRY_VERIFY_WITH_TIMEOUT(m_store->item(id)->downloadedBytes > 0, finishMs);
    m_store->cancel(id);
    QCOMPARE(wait(id, "canceled"), QStringLiteral("canceled"));
    // Sent by hand, because a real transfer that ends just as it is canceled cannot be timed. The
    // path differs from the item's own, which shows that the item takes over the path the host
    // reports.
    m_run->host->emitEvent("downloads://completed", boost::json::object{{"id", json::fromQString(id)},
                                                                        {"path", "/elsewhere/late.bin"},
                                                                        {"total_bytes", 200000}});
    QCOMPARE(wait(id, "completed"), QStringLiteral("completed"));
    QCOMPARE(m_store->item(id)->destPath, QStringLiteral("/elsewhere/late.bin"));
    // An event for an unknown id changes nothing.
    m_run->host->emitEvent("downloads://failed", boost::json::object{{"id", "nobody"}, {"error", "x"}});
    // Lets the event be delivered; as it should change nothing, there is no condition to wait for.
    QTest::qWait(50);
    QCOMPARE(m_store->count(), 1);
}

void TstDownloadsStore::failuresShowTheHostText() {
    const QString missing = m_store->enqueue(m_server->url("/missing"), "gone.png");
    QCOMPARE(wait(missing, "failed"), QStringLiteral("failed"));
    QCOMPARE(m_store->item(missing)->error, std::optional<QString>("download failed: HTTP 404 Not Found"));
    QVERIFY(!QFile::exists(m_store->item(missing)->destPath + ".part"));
    QCOMPARE(m_store->summaryText(), QStringLiteral("0 active · 0 queued · 1 failed"));
    m_store->retry(missing);
    // Retry clears the old error at once, so a running item does not go on showing why it failed
    // before.
    QVERIFY(!m_store->item(missing)->error.has_value());
    QCOMPARE(wait(missing, "failed"), QStringLiteral("failed"));
}

// The resumable column decides whether the event carries a partial path. The promise that Retry
// continues stands in the three rows where it is true, and in none of the others.
void TstDownloadsStore::failureTexts_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("resumable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("404") << "download failed: HTTP 404 Not Found" << false
                         << "The file is no longer on the server.";
    // The status number is carried over into the shown text, so that it can be quoted when asking
    // for help.
    QTest::newRow("503") << "download failed: HTTP 503 Service Unavailable" << false
                         << "The server had a problem (error 503). Try again later.";
    QTest::newRow("connection closed") << "stream error: Connection closed" << true
                                       << "The connection broke off before the file was complete. Retry "
                                          "continues where it stopped.";
    QTest::newRow("nobody listening")
        << "request failed: Connection refused" << false
        << "The server could not be reached. Check the connection and try again.";
    QTest::newRow("not a network address")
        << "request failed: URL scheme is not allowed" << false << "This address cannot be downloaded.";
    QTest::newRow("read-only folder") << "failed to create file: Permission denied" << false
                                      << "The file could not be created in the download folder.";
    QTest::newRow("disk full") << "write failed: No space left on device" << true
                               << "The file could not be written. Is the disk full? Retry continues where "
                                  "it stopped.";
    QTest::newRow("closed mid-way") << "interrupted" << true
                                    << "Stopped when the program closed. Retry continues where it stopped.";
}

// The list shows a failure in plain words; the item keeps the host's own text.
void TstDownloadsStore::failureTexts() {
    QFETCH(QString, host);
    QFETCH(bool, resumable);
    QFETCH(QString, shown);
    const QString id = m_store->enqueue(m_server->url("/missing"), "x.png");
    // The real failure has to be over first. Otherwise the host's own 404 could arrive after the
    // event sent below and replace its text.
    QCOMPARE(wait(id, "failed"), QStringLiteral("failed"));
    m_run->host->emitEvent(
        "downloads://failed",
        boost::json::object{
            {"id", json::fromQString(id)},
            {"error", json::fromQString(host)},
            {"partial_path", resumable ? boost::json::value("/x/x.png.part") : boost::json::value(nullptr)}});
    QTRY_COMPARE(m_store->item(id)->error, std::optional<QString>(host));
    // The item is the only one in the list, so it is row 0.
    const QModelIndex row = m_store->model()->index(0);
    QCOMPARE(row.data(DownloadListModel::ErrorRole).toString(), shown);
}

// A transfer cut off mid-body keeps its partial file with the item; Retry asks for the rest with
// a range and the file arrives whole, with no partial file left.
void TstDownloadsStore::retryContinuesThePartialFile() {
    const QString id =
        m_store->enqueue(m_server->url("/file?size=400000&chunk=20000&interval=20&drop=100000"), "cut.bin");
    // The server breaks off after about 100000 of 400000 bytes. How much of that reached the disk
    // can vary, so the test reads the size of the partial file and does not assume it.
    QCOMPARE(wait(id, "failed"), QStringLiteral("failed"));
    const QString dest = m_store->item(id)->destPath;
    QCOMPARE(m_store->item(id)->partialPath, dest + ".part");
    const qint64 kept = QFileInfo(dest + ".part").size();
    QVERIFY(kept > 0);
    // The count must match the bytes on disk, because the retry asks for the rest from that point.
    QCOMPARE(m_store->item(id)->downloadedBytes, quint64(kept));
    QVERIFY(m_store->model()->index(0).data(DownloadListModel::CanRetryRole).toBool());

    m_store->retry(id);
    QCOMPARE(wait(id, "completed"), QStringLiteral("completed"));
    // With 100000 bytes kept, the header is "bytes=100000-": offsets start at 0, so the first
    // missing byte has the number of bytes already there.
    QCOMPARE(m_server->ranges().last(), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(m_store->item(id)->destPath, dest);
    // Comparing the whole content finds a gap, an overlap or a second copy of the start at the
    // join, which a check of the size alone could miss.
    QCOMPARE(DownloadTestServer::readFile(dest), DownloadTestServer::body(0, 400000));
    QCOMPARE(QFileInfo(dest).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"cut.bin"});
    QVERIFY(m_store->item(id)->partialPath.isEmpty());
}

void TstDownloadsStore::removeDeletesThePartialFile() {
    const QString id =
        m_store->enqueue(m_server->url("/file?size=400000&chunk=20000&interval=20&drop=100000"), "cut.bin");
    QCOMPARE(wait(id, "failed"), QStringLiteral("failed"));
    // Copied out before the removal, as the item cannot be asked afterwards.
    const QString partial = m_store->item(id)->partialPath;
    QVERIFY(QFile::exists(partial));
    m_store->remove(id);
    QCOMPARE(m_store->count(), 0);
    // The item leaves the list within the call, but the file is deleted later, so this one is
    // polled.
    QTRY_VERIFY(!QFile::exists(partial));
}

// Finished and failed items come back after a restart; one still running then comes back failed
// and its Retry continues the partial file the closing program left.
void TstDownloadsStore::keptAcrossARestart() {
    const QString done = m_store->enqueue(m_server->url("/file?size=10"), "done.png");
    QCOMPARE(wait(done, "completed"), QStringLiteral("completed"));
    const QString missing = m_store->enqueue(m_server->url("/missing"), "gone.png");
    QCOMPARE(wait(missing, "failed"), QStringLiteral("failed"));
    const QString running =
        m_store->enqueue(m_server->url("/file?size=600000&chunk=4000&interval=20"), "run.bin");
    QTRY_VERIFY_WITH_TIMEOUT(m_store->item(running)->downloadedBytes > 0, finishMs);
    const QString partial = m_store->item(running)->partialPath;
    QVERIFY(!partial.isEmpty());
    // A copy, not a pointer: the store that owns the item is destroyed below.
    const DownloadItem before = *m_store->item(done);

    // Plays the closing of the program, from the store down to the host. The server stays up, so
    // the URLs saved with the items still work after the restart.
    m_tester.reset();
    m_store.reset();
    m_settings.reset();
    m_run.reset();
    // Measured only after the host is gone, when nothing adds to the file any more. The range
    // requested later is compared with this size.
    const qint64 kept = QFileInfo(partial).size();
    QVERIFY(kept > 0);
    // The same data folder as before; this is what makes it a restart and not a fresh start.
    m_run = std::make_unique<HostRun>(m_dir->filePath("data"));
    QStringList opened;
    // Records the calls and launches nothing. It returns true so that the host takes each one as a
    // success.
    m_run->host->setPathOpener([&](const QString& path, bool reveal) {
        opened << (reveal ? "reveal " : "open ") + path;
        return true;
    });
    m_settings = std::make_unique<SettingsStore>(m_run->adapter.get());
    QTRY_VERIFY(m_settings->hasHydrated());
    startStore();

    QCOMPARE(m_store->count(), 3);
    // The list runs from newest to oldest, and the order has to survive: the item added last is at
    // 0 and the first at 2.
    QCOMPARE(m_store->items().at(0).id, running);
    QCOMPARE(m_store->items().at(2).id, done);
    const DownloadItem* after = m_store->item(done);
    QCOMPARE(after->status, QStringLiteral("completed"));
    QCOMPARE(after->destPath, before.destPath);
    QCOMPARE(after->totalBytes, before.totalBytes);
    QCOMPARE(after->finishedAt, before.finishedAt);
    // Works on a file downloaded before the restart, so the new host must still know it as one of
    // its downloads.
    m_store->open(done);
    QCOMPARE(opened, QStringList{"open " + before.destPath});
    QCOMPARE(m_store->item(missing)->status, QStringLiteral("failed"));
    QCOMPARE(m_store->item(missing)->error, std::optional<QString>("download failed: HTTP 404 Not Found"));
    QCOMPARE(m_store->item(running)->status, QStringLiteral("failed"));
    QCOMPARE(m_store->item(running)->partialPath, partial);
    // The two are the missing file and the transfer that was cut off by the closing.
    QCOMPARE(m_store->summaryText(), QStringLiteral("0 active · 0 queued · 2 failed"));
    QCOMPARE(m_store->model()->index(0).data(DownloadListModel::ErrorRole).toString(),
             QStringLiteral("Stopped when the program closed. Retry continues where it stopped."));

    m_store->retry(running);
    QCOMPARE(wait(running, "completed"), QStringLiteral("completed"));
    QCOMPARE(m_server->ranges().last(), "bytes=" + QByteArray::number(kept) + '-');
    QCOMPARE(DownloadTestServer::readFile(m_store->item(running)->destPath),
             DownloadTestServer::body(0, 600000));
    QVERIFY(!QFile::exists(partial));
}

void TstDownloadsStore::namesFromStrangersStayInTheFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("existing"); // files already in the folder, each holding its name
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("shell start-up file, folder is home")
        << ".bashrc" << QStringList{".bashrc"} << "download.bashrc";
    // The number goes before the extension, so "cat (1).jpg" still opens as a picture. Neither the
    // file nor the partial file already there may be taken over.
    QTest::newRow("file and partial file already there")
        << "cat.jpg" << QStringList{"cat.jpg", "cat.jpg.part"} << "cat (1).jpg";
    QTest::newRow("dot and space") << ". ." << QStringList() << "download";
    // The name is cleaned first and then made unique: "..." becomes "download", which is taken,
    // and so "download (1)".
    QTest::newRow("three dots, name taken") << "..." << QStringList{"download"} << "download (1)";
    QTest::newRow("parent folders") << "../../x" << QStringList() << "download._.._x";
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b.png", 7) << QStringList() << "a_b.png";
    QTest::newRow("right-to-left override") << "photo\u202Egpj.exe" << QStringList() << "photo_gpj.exe";
    // 238 letters and the 5 bytes of ".webm" make the 243 bytes that a name may have.
    QTest::newRow("very long") << QString(400, u'a') + ".webm" << QStringList()
                               << QString(243 - 5, u'a') + ".webm";
    // A blank name counts as none given, so the URL is asked before the "download" fallback is
    // used.
    QTest::newRow("blank: the URL names it") << " " << QStringList() << "file";
}

// With the type folders off and the folder set to the home directory, a name sent by a stranger
// lands in that folder as one new file: nothing there is replaced and nothing is made elsewhere.
void TstDownloadsStore::namesFromStrangersStayInTheFolder() {
    QFETCH(QString, name);
    QFETCH(QStringList, existing);
    QFETCH(QString, savedAs);
    const QDir home(m_dir->filePath("home"));
    QVERIFY(home.mkpath("."));
    for (const QString& entry : std::as_const(existing)) {
        QFile file(home.filePath(entry));
        // Each file holds its own name as content, so a replaced or emptied file is noticed below.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) == entry.toUtf8().size());
    }
    m_settings->setDownloadsDirectory(home.path());
    // Puts files straight into the chosen folder, where they meet the names already there.
    m_settings->setDownloadsSortByType(false);

    const QString id = m_store->enqueue(m_server->url("/file?size=3000"), name);
    QCOMPARE(wait(id, "completed"), QStringLiteral("completed"));
    QCOMPARE(m_store->item(id)->destPath, home.filePath(savedAs));
    QCOMPARE(DownloadTestServer::readFile(home.filePath(savedAs)), DownloadTestServer::body(0, 3000));
    for (const QString& entry : std::as_const(existing))
        QCOMPARE(DownloadTestServer::readFile(home.filePath(entry)), entry.toUtf8());
    // This also appends to the existing list itself, so it has to come after the loop above; that
    // loop would otherwise expect the new download to hold its own name as content.
    QStringList entries = existing << savedAs;
    entries.sort();
    // The full listing, hidden files included, shows that exactly one file was added and that no
    // partial file stayed behind.
    QCOMPARE(
        home.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        entries);
    // One level up, only the data folder and the home folder may exist. A name that climbed out,
    // or a default folder made by mistake, would show here.
    QCOMPARE(
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({"data", "home"}));
}

// Two items with one name share the destination path: both complete as files of their own, and
// each item points at its own file.
void TstDownloadsStore::sameNameAtOnceEndsAsTwoFiles() {
    const QString first =
        m_store->enqueue(m_server->url("/file?size=60000&chunk=6000&interval=20"), "same.bin");
    const QString second = m_store->enqueue(m_server->url("/file?size=9000"), "same.bin");
    // While both are under way they carry the same path; the second one's true path is known only
    // when the host reports it.
    QCOMPARE(m_store->item(first)->destPath, m_store->item(second)->destPath);
    QCOMPARE(wait(first, "completed"), QStringLiteral("completed"));
    QCOMPARE(wait(second, "completed"), QStringLiteral("completed"));
    // The first item keeps the plain name although it has more to fetch, 60000 bytes in ten chunks
    // against 9000. The second gets the number.
    QCOMPARE(m_store->item(first)->destPath, folder() + "/Other/same.bin");
    QCOMPARE(m_store->item(second)->destPath, folder() + "/Other/same (1).bin");
    QCOMPARE(DownloadTestServer::readFile(m_store->item(first)->destPath),
             DownloadTestServer::body(0, 60000));
    QCOMPARE(DownloadTestServer::readFile(m_store->item(second)->destPath),
             DownloadTestServer::body(0, 9000));
    QCOMPARE(QDir(folder() + "/Other").entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"same (1).bin", "same.bin"}));
}

void TstDownloadsStore::removeAndClearCompleted() {
    const QString done = m_store->enqueue(m_server->url("/file?size=10"), "done.bin");
    QCOMPARE(wait(done, "completed"), QStringLiteral("completed"));
    const QString failed = m_store->enqueue(m_server->url("/missing"), "failed.bin");
    QCOMPARE(wait(failed, "failed"), QStringLiteral("failed"));
    QCOMPARE(m_store->completedCount(), 1);
    // Takes away completed items only; the failed one stays, so that it can still be retried.
    m_store->clearCompleted();
    QCOMPARE(m_store->count(), 1);
    QCOMPARE(m_store->items().first().id, failed);
    m_store->remove(failed);
    QCOMPARE(m_store->count(), 0);
    m_store->remove("unknown"); // nothing happens
}

// Reveal and open reach the host only for completed items, and the host opens only files that
// were downloaded; one it will not open is shown in its folder, and the notice says why.
void TstDownloadsStore::openOnlyDownloadedFiles() {
    QStringList opened;
    m_run->host->setPathOpener([&](const QString& path, bool reveal) {
        opened << (reveal ? "reveal " : "open ") + path;
        return true;
    });
    const QString slow = m_store->enqueue(m_server->url(slowFile), "running.bin");
    // The item is not complete, so neither call may reach the opener.
    m_store->open(slow);
    m_store->reveal(slow);
    QVERIFY(opened.isEmpty());
    const QString done = m_store->enqueue(m_server->url("/file?size=10"), "done.png");
    QCOMPARE(wait(done, "completed"), QStringLiteral("completed"));
    const QString path = m_store->item(done)->destPath;
    m_store->open(done);
    m_store->reveal(done);
    QCOMPARE(opened, QStringList({"open " + path, "reveal " + path}));
    QVERIFY(!m_notices->shown());

    const QString script = m_store->enqueue(m_server->url("/file?size=10"), "run.sh");
    QCOMPARE(wait(script, "completed"), QStringLiteral("completed"));
    m_store->open(script);
    // The request to open became a reveal: the file name ends in ".sh", and such a file is shown
    // but not started.
    QCOMPARE(opened.last(), "reveal " + m_store->item(script)->destPath);
    QVERIFY(m_notices->shown() && m_notices->isError());
    QCOMPARE(m_notices->text(),
             QStringLiteral("Not opened: \u201crun.sh\u201d could run code. Shown in its folder instead."));
    // Emptied so that the check below sees only what the refused calls did.
    opened.clear();

    // A text that is not empty is the reason for a refusal. The host's own data file and the
    // folder are inside the test's tree, but neither is a downloaded file, so being nearby is not
    // enough.
    QVERIFY(!m_run->bridge->openPath(m_dir->filePath("data/app-data.json")).isEmpty());
    QVERIFY(!m_run->bridge->openPath(folder()).isEmpty());
    QVERIFY(!m_run->bridge->revealPath(m_dir->filePath("data/app-data.json")).isEmpty());
    QVERIFY(opened.isEmpty());
    // The chosen folder has a call of its own: the path just refused to openPath is shown here
    // without being a download.
    m_store->revealFolder();
    QCOMPARE(opened.last(), "reveal " + folder());
    // Ends the slow transfer if it is still running, before the host is taken down.
    m_store->cancel(slow);
}

// The folder dialog's answer: a local folder is stored as a path; anything else changes nothing.
void TstDownloadsStore::chosenFolders() {
    // The trailing slash is dropped, so joining a file name later does not double it.
    m_store->chooseFolder(QUrl::fromLocalFile("/media/pictures/"));
    QCOMPARE(m_settings->downloadsDirectory().toString(), QStringLiteral("/media/pictures"));
    QCOMPARE(m_store->folderText(), QStringLiteral("/media/pictures"));
    // A web address and an empty URL, as a closed dialog may give, must both leave the earlier
    // choice alone; the next check covers the two together.
    m_store->chooseFolder(QUrl("https://example.com/folder"));
    m_store->chooseFolder(QUrl());
    QCOMPARE(m_settings->downloadsDirectory().toString(), QStringLiteral("/media/pictures"));
    m_store->useDefaultFolder();
    // The default is stored as null and not as a path, so it goes on following the host's download
    // directory.
    QVERIFY(m_settings->downloadsDirectory().isNull());
    QCOMPARE(m_store->folderText(), QStringLiteral("(Default: Downloads/Ostrivane)"));
}

// Needs an event loop for the transfers but no GUI, and so runs without a display.
QTEST_GUILESS_MAIN(TstDownloadsStore)
#include "tst_downloadsstore.moc"
