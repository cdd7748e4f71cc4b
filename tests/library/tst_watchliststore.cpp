// The watchlist store on a real app-data file, checking against a loopback proxy: records made by
// addThread, unseen counts and markSeen, checks in batches of five, dead (404) and archived
// threads, the site of the settings, and a check cut short by the end of the UI layer.
#include "../sitesnet/proxyfixture.h"
#include "librarytesthelpers.h"

#include "host/json.h"

#include "sites/apiclient.h"
#include "sites/commentmarkup.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "ui/library/watchlist/watchlistlistmodel.h"
#include "ui/library/watchlist/watchliststore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <qcoro/qcorotask.h>

using namespace librarytest;

namespace {

// A thread document of `posts` posts numbered from `threadNo`; the opening post carries the
// subject, comment, media id and archived flag given.
QByteArray threadDocument(qint64 threadNo, int posts, bool archived = false) {
    // threadDocument(100, 3) gives posts 100, 101 and 102: the first with "resto" 0, which marks
    // the opening post, the others with "resto" 100. The closing brace is added last so that the
    // archived fields can still go into the first post.
    QStringList items;
    for (int i = 0; i < posts; ++i) {
        const qint64 no = threadNo + i;
        QString item =
            QStringLiteral(R"({"no":%1,"resto":%2,"com":"post %1")").arg(no).arg(i == 0 ? 0 : threadNo);
        if (i == 0 && archived)
            item += QStringLiteral(R"(,"archived":1,"archived_on":1717200000)");
        items << item + QLatin1Char('}');
    }
    return QStringLiteral(R"({"posts":[%1]})").arg(items.join(QLatin1Char(','))).toUtf8();
}

// The proxy fixture keeps its answers and hit counts under this path. The query is not part of it,
// so requests for two sites with the same board and number share one path.
QString threadPath(const QString& boardId, qint64 threadNo) {
    return QStringLiteral("/api/%1/thread/%2.json").arg(boardId).arg(threadNo);
}

// Posts as the thread view holds them: the opening post first.
QList<Post> loadedPosts(qint64 threadNo, int count, boost::json::object op = {}) {
    // `op` is a copy and can be completed here; its "no" and "resto" are overwritten, whatever the
    // caller put there. The opening post is always added, so even a count of 0 gives one post. The
    // length of the list is what a new record takes as its number of posts.
    QList<Post> posts;
    op["no"] = threadNo;
    op["resto"] = 0;
    posts.append(Post(op));
    for (int i = 1; i < count; ++i)
        posts.append(Post(boost::json::object{{"no", threadNo + i}, {"resto", threadNo}}));
    return posts;
}

// The ids in the order of the list, front first, so a comparison checks the order along with the
// contents.
QStringList ids(const WatchlistStore& store) {
    QStringList list;
    for (const auto& record : store.threadRecords())
        list << QString::fromStdString(std::string(record.at("id").as_string()));
    return list;
}

// Hands out a reference into the store's list, so fetch it again after a call that changes the
// list. A missing id ends the program, as there is no record to return.
const boost::json::object& recordOf(const WatchlistStore& store, const QString& id) {
    for (const auto& record : store.threadRecords())
        if (record.at("id").as_string() == id.toStdString())
            return record;
    qFatal("no record %s", qPrintable(id));
}

} // namespace

// The tests share the members below, and init() renews them before each test. A test opens one or
// more Watchlists over the same directory, which plays restarts of the program, sets the answers
// of the proxy, runs a check and compares the records, the model and the saved file.
class TestWatchlistStore : public QObject {
    Q_OBJECT

private:
    // The store over its own run of the program in `dir`, checking against the fixture's proxy.
    struct Watchlist {
        // Members are set up in the order of their declaration, and each needs earlier ones: `api`
        // the router and the sites, `store` the adapter of `run` as well as both. The settings go
        // in as a function that reads *source when it is called, so a test can change m_source
        // later and the next check sees it.
        Watchlist(const QTemporaryDir& dir, ProxyFixture& proxy, FakeClock& clock, ContentSource* source)
            : run(std::make_unique<Run>(dir.path()))
            , sites(proxy.host().config())
            , router(proxy.bridge())
            , api(router, sites.apiBaseUrl(), std::make_shared<CommentParser>(proxy.host().config()))
            , store(std::make_unique<WatchlistStore>(
                  run->adapter.get(), api, sites, [source] { return *source; }, nullptr, clock.function())) {}
        // The program ends: the store goes, pending writes are flushed.
        void close() {
            // The store holds a plain pointer to the adapter of `run`, so it has to go first. The
            // destructor calls close() once more after a test has done so; resetting an empty
            // pointer does nothing.
            store.reset();
            run.reset();
        }
        ~Watchlist() { close(); }
        WatchlistStore* operator->() const { return store.get(); }
        WatchlistStore& operator*() const { return *store; }

        // Keep this order of members: the constructor's initialisers rely on it.
        std::unique_ptr<Run> run;
        SiteConfig sites;
        RequestRouter router;
        ApiClient api;
        std::unique_ptr<WatchlistStore> store;
    };

    // These outlive the Watchlist objects, which are local to the tests. That is what lets a
    // second open() find the file that the first one wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProxyFixture> m_proxy;
    FakeClock m_clock;
    ContentSource m_source;

    // Returns only once the saved records have been read, so tests can use the store at once. It
    // ends the program on failure because QVERIFY cannot be used in a function that returns a
    // value.
    std::unique_ptr<Watchlist> open() {
        auto watchlist = std::make_unique<Watchlist>(*m_dir, *m_proxy, m_clock, &m_source);
        if (!waitLoaded(**watchlist))
            qFatal("the store did not load");
        return watchlist;
    }
    // Runs the event loop until the check is done, which also lets the proxy answer. Tests that
    // hold answers back must start the task themselves, as this call would wait for answers that
    // are not released.
    void check(Watchlist& watchlist) {
        auto task = watchlist->checkForUpdatesTask();
        QCoro::waitFor(task);
    }
    // Watches threads board/first, board/first+1, ... each with `posts` posts; the last one
    // ends at the front.
    static void watch(Watchlist& watchlist, const QString& boardId, qint64 first, int count, int posts = 1) {
        // Each new record goes to the front, so watch(w, "g", 1, 3) leaves g/3, g/2, g/1. Batch
        // tests depend on this reversed order.
        for (int i = 0; i < count; ++i)
            watchlist->addThread(boardId, first + i, loadedPosts(first + i, posts));
    }

private slots:
    // A fresh data directory and proxy per test.
    void init() {
        // QTest uses one object for all tests, so the clock and the settings are put back to their
        // defaults here; otherwise a time or a site set by one test would leak into the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_proxy = std::make_unique<ProxyFixture>();
        m_clock = {};
        m_source = {};
    }
    void cleanup() {
        m_proxy.reset();
        m_dir.reset();
    }

    void addThreadMakesARecordAtTheFront() {
        auto w = open();
        // Watches the model for the rest of the test and reports wrong signals or indexes as
        // failures while records are added.
        QAbstractItemModelTester tester((*w)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        boost::json::object op{
            {"sub", "Keyboards &amp; mice"}, {"com", "ignored"}, {"tim", 1717171717171}, {"ext", ".jpg"}};
        (*w)->addThread("g", 123456, loadedPosts(123456, 120, op));
        // The clock moves on before the second thread is added, so the times expected for the
        // first record show that adding another one leaves it alone.
        m_clock.now += 1000;
        (*w)->addThread("v", 7, loadedPosts(7, 3));
        QCOMPARE(ids(**w), (QStringList{"v/7", "g/123456"}));

        const auto& record = recordOf(**w, "g/123456");
        // Compared as text, so the order of the fields counts too. The subject wins over the
        // comment and has its entity decoded, the thumbnail address is built from "tim", and both
        // counts start at the 120 posts seen, which makes nothing unread.
        QCOMPARE(dump(record),
                 dump(boost::json::object{
                     {"id", "g/123456"},
                     {"boardId", "g"},
                     {"threadNo", 123456},
                     {"title", "Keyboards & mice"},
                     {"thumbnail", (w->sites.imageBaseUrl() + "/g/1717171717171s.jpg").toStdString()},
                     {"lastSeenReplyCount", 120},
                     {"currentReplyCount", 120},
                     {"addedAt", 1'700'000'000'000},
                     {"lastCheckedAt", 1'700'000'000'000},
                     {"site", "4chan"}}));
        // No media: no thumbnail; the saved list is the list in memory.
        QVERIFY(!recordOf(**w, "v/7").contains("thumbnail"));
        // The file must hold the same records in the same order as the store, not merely as many.
        QCOMPARE(dump(w->run->storedList(WatchlistStore::storeName, "threads")),
                 dump(recordArray((*w)->threadRecords())));
        QCOMPARE((*w)->totalUnread(), 0);
        QVERIFY((*w)->isWatching("g", 123456));
        // The number may come as text, as it does from a route. Board and number count together: 7
        // is watched on v, which does not make g/7 watched.
        QVERIFY((*w)->isWatching("g", "123456"));
        QVERIFY(!(*w)->isWatching("g", 7));
    }

    void titles_data() {
        // "title" is what the record stores, "shown" what the model gives out. They differ only in
        // the last row: the record keeps an empty title, and the model makes "Thread No.42" from
        // the number.
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("subject, entities decoded") << "A &lt;b&gt; &quot;c&quot;"
                                                   << "x"
                                                   << "A <b> \"c\""
                                                   << "A <b> \"c\"";
        QTest::newRow("comment as plain text") << ""
                                               << "line one<br>&gt;line two"
                                               << "line one\n>line two"
                                               << "line one\n>line two";
        // 70 characters go in and 60 are kept, with no dots to mark the cut.
        QTest::newRow("comment cut to 60 characters")
            << "" << QString(70, 'a') << QString(60, 'a') << QString(60, 'a');
        QTest::newRow("neither: Thread No.") << ""
                                             << ""
                                             << ""
                                             << "Thread No.42";
    }
    void titles() {
        QFETCH(QString, sub);
        QFETCH(QString, com);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        auto w = open();
        (*w)->addThread("g", 42,
                        loadedPosts(42, 1, {{"sub", sub.toStdString()}, {"com", com.toStdString()}}));
        QCOMPARE(QString::fromStdString(std::string(recordOf(**w, "g/42").at("title").as_string())), title);
        QCOMPARE((*w)->model()->index(0).data(WatchlistListModel::TitleRole).toString(), shown);
    }

    void watchingTwiceChangesNothing() {
        auto w = open();
        (*w)->addThread("g", 1, loadedPosts(1, 120));
        const std::string before = dump(recordOf(**w, "g/1"));
        const int saves = (*w)->savesIssued();
        // The time and the number of posts both differ the second time, so any rewriting of the
        // record would show in its text. New posts are not taken over by watching again, and
        // nothing is saved.
        m_clock.now += 60'000;
        (*w)->addThread("g", 1, loadedPosts(1, 131));
        QCOMPARE(dump(recordOf(**w, "g/1")), before);
        QCOMPARE((*w)->count(), 1);
        QCOMPARE((*w)->savesIssued(), saves);
    }

    void addThreadFromQml() {
        auto w = open();
        // QML passes plain maps and the number as text. The record still stores the number 9 and
        // not the text "9", and the two posts give a count of 2.
        QVariantList posts{QVariantMap{{"no", 9}, {"resto", 0}, {"sub", "From QML"}},
                           QVariantMap{{"no", 10}, {"resto", 9}}};
        (*w)->addThread("tv", QVariant("9"), QVariant(posts));
        QCOMPARE(ids(**w), QStringList{"tv/9"});
        QCOMPARE(json::integerAt(recordOf(**w, "tv/9"), "currentReplyCount"), 2);
        QCOMPARE(recordOf(**w, "tv/9").at("threadNo"), boost::json::value(9));
        // A text that is no number makes the call do nothing except warn. The warning has to be
        // announced before the call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("addThread ignored.*"));
        (*w)->addThread("tv", QVariant("nine"), QVariant(posts));
        QCOMPARE((*w)->count(), 1);
    }

    void removeThread() {
        auto w = open();
        QAbstractItemModelTester tester((*w)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        watch(*w, "g", 1, 3);
        // Created after the threads were added, so it counts only the removal. `w` is a pointer to
        // a Watchlist, whose own operator* gives the store, hence the two stars.
        QSignalSpy changes(&**w, &WatchlistStore::threadsChanged);
        (*w)->removeThread("g/2");
        QCOMPARE(ids(**w), (QStringList{"g/3", "g/1"}));
        QCOMPARE((*w)->model()->rowCount(), 2);
        QCOMPARE(changes.size(), 1);
        (*w)->removeThread("g/2"); // gone already: nothing happens
        QCOMPARE(changes.size(), 1);
        QVERIFY(!(*w)->isWatching("g", 2));
        QCOMPARE(w->run->storedList(WatchlistStore::storeName, "threads").as_array().size(), 2u);
    }

    // 120 posts when watched, 131 at the check: 11 unseen; opening it sets them to 0.
    void unseenPostsAndMarkSeen() {
        auto w = open();
        QAbstractItemModelTester tester((*w)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        (*w)->addThread("g", 100, loadedPosts(100, 120));
        (*w)->addThread("g", 500, loadedPosts(500, 10));
        // 131 posts against 120 seen leave 11, and 14 against 10 leave 4, together the 15 expected
        // below.
        m_proxy->setAnswer(threadPath("g", 100), {200, threadDocument(100, 131)});
        m_proxy->setAnswer(threadPath("g", 500), {200, threadDocument(500, 14)});
        m_clock.now += 300'000;
        QSignalSpy changes(&**w, &WatchlistStore::threadsChanged);
        check(*w);
        QCOMPARE(changes.size(), 1); // one batch, one change

        const auto& record = recordOf(**w, "g/100");
        QCOMPARE(json::integerAt(record, "currentReplyCount"), 131);
        QCOMPARE(json::integerAt(record, "lastSeenReplyCount"), 120);
        QCOMPARE(json::integerAt(record, "lastCheckedAt"), m_clock.now);
        // A new record has no such field; a check that succeeds writes it, false as well as true.
        QCOMPARE(record.at("archived"), boost::json::value(false));
        QCOMPARE(unseenPostsOf(record), 11);
        QCOMPARE((*w)->totalUnread(), 15);
        // g/500 was added later and stands in row 0.
        const QModelIndex row = (*w)->model()->index(1);
        QCOMPARE(row.data(WatchlistListModel::ThreadIdRole).toString(), QStringLiteral("g/100"));
        QCOMPARE(row.data(WatchlistListModel::UnseenRole).toLongLong(), 11);
        QCOMPARE(row.data(WatchlistListModel::PostsTextRole).toString(), QStringLiteral("131 posts"));
        QCOMPARE(row.data(WatchlistListModel::CheckedTextRole).toString(),
                 QStringLiteral("Checked just now"));

        (*w)->markSeen("g/100");
        // Seen is raised to the current count, 131, so this thread drops out of the total: 15 - 11
        // = 4, all from g/500.
        QCOMPARE(json::integerAt(recordOf(**w, "g/100"), "lastSeenReplyCount"), 131);
        QCOMPARE((*w)->model()->index(1).data(WatchlistListModel::UnseenRole).toLongLong(), 0);
        QCOMPARE((*w)->totalUnread(), 4);
        QCOMPARE(changes.size(), 2);
        (*w)->markSeen("g/100"); // seen already: no change, no save
        (*w)->markSeen("g/404"); // no such record
        QCOMPARE(changes.size(), 2);

        // Saved and read back after a restart.
        w->close();
        // The first store has been closed and its writes flushed before the same file is opened
        // again.
        auto again = open();
        QCOMPARE((*again)->totalUnread(), 4);
        QCOMPARE(json::integerAt(recordOf(**again, "g/100"), "lastSeenReplyCount"), 131);
    }

    // Posts deleted since the user looked: no negative counts.
    void fewerPostsThanSeenCountAsNone() {
        auto w = open();
        (*w)->addThread("g", 100, loadedPosts(100, 50));
        // 45 posts against 50 seen would be minus 5. The record takes the lower count, but the
        // unseen number stops at 0, so one thread cannot reduce what others add to the total.
        m_proxy->setAnswer(threadPath("g", 100), {200, threadDocument(100, 45)});
        check(*w);
        QCOMPARE(json::integerAt(recordOf(**w, "g/100"), "currentReplyCount"), 45);
        QCOMPARE(unseenPostsOf(recordOf(**w, "g/100")), 0);
        QCOMPARE((*w)->totalUnread(), 0);
        QCOMPARE((*w)->model()->index(0).data(WatchlistListModel::UnseenRole).toLongLong(), 0);
    }

    // A thread that answers 404 (or fails otherwise) keeps its record exactly, "Checked" time too,
    // check after check; the others of its batch are updated.
    void deadThreadsKeepTheirRecord_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("{}");
        QTest::newRow("server error") << 500 << QByteArray("{}");
        // The answer counts as a failure when its body cannot be read as a thread, even with
        // status 200.
        QTest::newRow("not a thread document") << 200 << QByteArray("<html>");
    }
    void deadThreadsKeepTheirRecord() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        auto w = open();
        (*w)->addThread("g", 100, loadedPosts(100, 20));
        (*w)->addThread("g", 200, loadedPosts(200, 5));
        m_proxy->setAnswer(threadPath("g", 100), {status, body});
        m_proxy->setAnswer(threadPath("g", 200), {200, threadDocument(200, 9)});
        const std::string dead = dump(recordOf(**w, "g/100"));
        // Two rounds, because a failed thread must be asked again at the next check: the proxy
        // counts 2 requests for it. The hour added each time would show if the failure touched
        // "lastCheckedAt", which has to stay at the time of adding.
        for (int round = 0; round < 2; ++round) {
            m_clock.now += 3'600'000;
            check(*w);
            QCOMPARE(dump(recordOf(**w, "g/100")), dead);
            QCOMPARE(json::integerAt(recordOf(**w, "g/200"), "lastCheckedAt"), m_clock.now);
        }
        QCOMPARE(m_proxy->hits(threadPath("g", 100)), 2);
        QCOMPARE((*w)->model()->index(1).data(WatchlistListModel::LastCheckedAtRole).toLongLong(),
                 1'700'000'000'000);
        QCOMPARE(ids(**w), (QStringList{"g/200", "g/100"})); // nothing removed
    }

    void everyRequestFailingChangesNothing() {
        auto w = open();
        watch(*w, "g", 1, 2, 3); // the fixture answers 404 for every thread
        const std::string before = dump(recordArray((*w)->threadRecords()));
        const int saves = (*w)->savesIssued();
        QSignalSpy changes(&**w, &WatchlistStore::threadsChanged);
        check(*w);
        // Shows that the requests really went out, so the unchanged records are not due to a check
        // that did nothing. A batch without a single usable answer sends no signal and saves
        // nothing.
        QCOMPARE(m_proxy->hits(threadPath("g", 1)), 1);
        QCOMPARE(dump(recordArray((*w)->threadRecords())), before);
        QCOMPARE(changes.size(), 0);
        QCOMPARE((*w)->savesIssued(), saves);
    }

    void archivedThreadsAreTaggedAndSkipped() {
        auto w = open();
        (*w)->addThread("g", 400, loadedPosts(400, 10));
        (*w)->addThread("g", 500, loadedPosts(500, 10));
        // The last answer is still taken over, 12 posts against 10 seen, and the record is marked
        // in the same step. From then on it is left out of checks.
        m_proxy->setAnswer(threadPath("g", 400), {200, threadDocument(400, 12, true)});
        m_proxy->setAnswer(threadPath("g", 500), {200, threadDocument(500, 10)});
        check(*w);
        QCOMPARE(recordOf(**w, "g/400").at("archived"), boost::json::value(true));
        QCOMPARE((*w)->model()->index(1).data(WatchlistListModel::ArchivedRole).toBool(), true);
        QCOMPARE((*w)->totalUnread(), 2); // archived threads still count

        // Later checks skip it, even when the proxy would now answer otherwise.
        m_proxy->setAnswer(threadPath("g", 400), {200, threadDocument(400, 30)});
        // If the archived thread were asked again, it would now report 30 posts and not be
        // archived. Its single hit and the count of 12 show that it was skipped, while g/500 was
        // asked a second time.
        check(*w);
        QCOMPARE(m_proxy->hits(threadPath("g", 400)), 1);
        QCOMPARE(m_proxy->hits(threadPath("g", 500)), 2);
        QCOMPARE(json::integerAt(recordOf(**w, "g/400"), "currentReplyCount"), 12);
        QCOMPARE(recordOf(**w, "g/400").at("archived"), boost::json::value(true));
    }

    void allArchivedSendsNoRequest() {
        QVERIFY(seed(*m_dir, WatchlistStore::storeName,
                     R"({"threads":[{"id":"g/1","boardId":"g","threadNo":1,"lastSeenReplyCount":3,)"
                     R"("currentReplyCount":5,"addedAt":1,"lastCheckedAt":2,"archived":true}]})"));
        auto w = open();
        QCOMPARE((*w)->totalUnread(), 2);
        check(*w);
        QCOMPARE(m_proxy->hits(threadPath("g", 1)), 0);
        // With no thread left to ask for, the check does not even fetch a token.
        QCOMPARE(m_proxy->hits("/api/auth/token"), 0);
    }

    // 12 records: batches of 5, 5 and 2, one after another, in list order.
    void checksRunInBatchesOfFive() {
        auto w = open();
        watch(*w, "g", 1, 12); // list order: g/12 ... g/1
        for (int no = 1; no <= 12; ++no)
            m_proxy->setAnswer(threadPath("g", no), {200, threadDocument(no, 2)});
        // Adds up the requests for a range of numbers. The list runs downwards from g/12, so the
        // batches are 12 to 8, 7 to 3, and 2 to 1.
        auto hitsOf = [this](int from, int to) {
            int total = 0;
            for (int no = from; no <= to; ++no)
                total += m_proxy->hits(threadPath("g", no));
            return total;
        };
        QSignalSpy changes(&**w, &WatchlistStore::threadsChanged);
        // Held requests are counted but get no answer, which freezes the check in the middle of a
        // batch so that it can be looked at.
        m_proxy->holdAnswers(true);
        auto task = (*w)->checkForUpdatesTask();
        QTRY_COMPARE(hitsOf(8, 12), 5); // the first five records
        // Leaves time for a second batch that starts too early to reach the proxy; without the
        // pause the zero below could come from looking too soon.
        QTest::qWait(100);
        QCOMPARE(hitsOf(1, 7), 0); // the next batch waits for the first
        QCOMPARE(changes.size(), 0);

        m_proxy->release();
        // Set again before the event loop runs, so the release answers the first five requests and
        // the next batch is held in its turn. Otherwise it could be answered before the
        // comparisons below.
        m_proxy->holdAnswers(true);
        QTRY_COMPARE(hitsOf(3, 7), 5);
        QCOMPARE(changes.size(), 1); // the first batch is applied before the second starts
        QCOMPARE(json::integerAt(recordOf(**w, "g/12"), "currentReplyCount"), 2);
        // g/7 belongs to the batch that is still held, so it keeps the one post it was added with.
        QCOMPARE(json::integerAt(recordOf(**w, "g/7"), "currentReplyCount"), 1);
        QTest::qWait(100);
        QCOMPARE(hitsOf(1, 2), 0);

        m_proxy->release();
        m_proxy->holdAnswers(true);
        QTRY_COMPARE(hitsOf(1, 2), 2);
        QCOMPARE(changes.size(), 2);
        m_proxy->release();
        QCoro::waitFor(task);
        // One signal for each of the three batches. Each of the 12 threads went from 1 post to 2,
        // which gives 12 unread.
        QCOMPARE(changes.size(), 3);
        QCOMPARE((*w)->totalUnread(), 12);
    }

    // A thread is kept with its site and checked there, whatever site is being read; the same
    // board and number on two sites are two records. A record saved without a site is 4chan's.
    // The content mode is read from the settings at each check.
    void threadsAreKeptAndCheckedOnTheirOwnSite() {
        QVERIFY(seed(*m_dir, WatchlistStore::storeName,
                     R"({"threads":[{"id":"tech/5","boardId":"tech","threadNo":5,"lastSeenReplyCount":1,)"
                     R"("currentReplyCount":1,"addedAt":1,"lastCheckedAt":2}]})"));
        QStringList asked;
        // Both sites use the same path, so the answer goes by the "source" in the query: 7 posts
        // for 8kun, 4 when there is no such source.
        m_proxy->setAnswering(threadPath("tech", 5), [&asked](const QUrlQuery& query) {
            asked << query.toString();
            const bool on8kun = query.queryItemValue("source") == "8kun";
            return ProxyFixture::Answer{200, threadDocument(5, on8kun ? 7 : 4)};
        });
        m_source = {true, QStringLiteral("8kun")};
        auto w = open();
        QVERIFY(!(*w)->isWatching("tech", 5)); // the site being read is 8kun
        QVERIFY((*w)->isWatching("tech", 5, "4chan"));
        (*w)->addThread("tech", 5, loadedPosts(5, 3));
        QCOMPARE((*w)->count(), 2);
        QVERIFY((*w)->isWatching("tech", 5));
        QVERIFY(!(*w)->isWatching("tech", 5, "2chan"));
        const QAbstractItemModel& model = *(*w)->model();
        QCOMPARE(model.index(0, 0).data(WatchlistListModel::ThreadIdRole).toString(),
                 QStringLiteral("8kun:tech/5"));
        QCOMPARE(model.index(0, 0).data(WatchlistListModel::SiteRole).toString(), QStringLiteral("8kun"));
        QCOMPARE(model.index(1, 0).data(WatchlistListModel::ThreadIdRole).toString(),
                 QStringLiteral("tech/5"));
        QCOMPARE(model.index(1, 0).data(WatchlistListModel::SiteRole).toString(), QStringLiteral("4chan"));

        check(*w);
        // Both requests belong to one batch and may arrive in either order, so they are sorted
        // before comparing.
        asked.sort();
        QCOMPARE(asked, (QStringList{"mode=minimal", "mode=minimal&source=8kun"}));
        QCOMPARE((*w)->totalUnread(), (4 - 1) + (7 - 3));
        (*w)->markSeen("8kun:tech/5");
        QCOMPARE((*w)->totalUnread(), 4 - 1);
        (*w)->removeThread("tech/5");
        QCOMPARE((*w)->count(), 1);
        QCOMPARE((*w)->totalUnread(), 0);
        QVERIFY(!(*w)->isWatching("tech", 5, "4chan"));

        // Safe mode again: the check keeps asking 8kun for its thread.
        m_source = {};
        // The default settings change the mode in the query to "appstore", while the source still
        // comes from the record.
        check(*w);
        QCOMPARE(asked.last(), QStringLiteral("mode=appstore&source=8kun"));
        w->close();
        auto again = open();
        QCOMPARE(json::textOf((*again)->threadRecords().first().if_contains("site")), QStringLiteral("8kun"));
    }

    // A record removed while its request runs is not updated (nor brought back).
    void recordRemovedDuringItsCheck() {
        auto w = open();
        (*w)->addThread("g", 1, loadedPosts(1, 1));
        (*w)->addThread("g", 2, loadedPosts(2, 1));
        m_proxy->setAnswer(threadPath("g", 1), {200, threadDocument(1, 7)});
        m_proxy->setAnswer(threadPath("g", 2), {200, threadDocument(2, 7)});
        m_proxy->holdAnswers(true);
        auto task = (*w)->checkForUpdatesTask();
        QTRY_COMPARE(m_proxy->hits(threadPath("g", 1)), 1);
        (*w)->removeThread("g/1");
        m_proxy->release();
        QCoro::waitFor(task);
        QCOMPARE(ids(**w), QStringList{"g/2"});
        QCOMPARE(json::integerAt(recordOf(**w, "g/2"), "currentReplyCount"), 7);
    }

    // Two checks at once each make their own pass; the later answers win.
    void concurrentChecksEachMakeAPass() {
        auto w = open();
        (*w)->addThread("g", 1, loadedPosts(1, 1));
        m_proxy->setAnswer(threadPath("g", 1), {200, threadDocument(1, 4)});
        // Both are started before either is waited for. The second neither joins the first nor is
        // refused, so the proxy sees two requests.
        auto first = (*w)->checkForUpdatesTask();
        auto second = (*w)->checkForUpdatesTask();
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QCOMPARE(m_proxy->hits(threadPath("g", 1)), 2);
        QCOMPARE(json::integerAt(recordOf(**w, "g/1"), "currentReplyCount"), 4);
    }

    // The program ends during a check: the batches applied are in the file, the rest keep what
    // they had; nothing is lost.
    void closingDuringACheckLosesNothing() {
        auto w = open();
        watch(*w, "g", 1, 7, 2); // list order g/7 ... g/1; batches g/7..g/3, then g/2, g/1
        for (int no = 1; no <= 7; ++no)
            m_proxy->setAnswer(threadPath("g", no), {200, threadDocument(no, 10)});
        m_proxy->holdAnswers(true);
        (*w)->checkForUpdates();
        QTRY_COMPARE(m_proxy->hits(threadPath("g", 3)), 1);
        m_proxy->release();
        m_proxy->holdAnswers(true);
        QTRY_COMPARE(m_proxy->hits(threadPath("g", 1)), 1); // the second batch is in flight
        // Closed with g/2 and g/1 still unanswered. Releasing them only afterwards makes the
        // answers arrive when there is no store to take them.
        w->close();
        m_proxy->release();
        QTest::qWait(100); // late answers find the store gone

        auto again = open();
        QCOMPARE(ids(**again), (QStringList{"g/7", "g/6", "g/5", "g/4", "g/3", "g/2", "g/1"}));
        for (int no = 3; no <= 7; ++no)
            QCOMPARE(json::integerAt(recordOf(**again, QStringLiteral("g/%1").arg(no)), "currentReplyCount"),
                     10);
        // These two were asked but not answered in time: they keep their 2 posts, and the missing
        // "archived" shows that no check has written to them. The five others went from 2 to 10
        // posts, so 5 x 8 = 40 are unread.
        for (int no = 1; no <= 2; ++no) {
            const auto& record = recordOf(**again, QStringLiteral("g/%1").arg(no));
            QCOMPARE(json::integerAt(record, "currentReplyCount"), 2);
            QVERIFY(!record.contains("archived"));
        }
        QCOMPARE((*again)->totalUnread(), 40);
    }

    // Called before the saved records are read (a view opened at start), the check waits for them.
    void checkBeforeTheLoadWaitsForIt() {
        QVERIFY(seed(*m_dir, WatchlistStore::storeName,
                     R"({"threads":[{"id":"g/1","boardId":"g","threadNo":1,"lastSeenReplyCount":3,)"
                     R"("currentReplyCount":3,"addedAt":1,"lastCheckedAt":2}]})"));
        m_proxy->setAnswer(threadPath("g", 1), {200, threadDocument(1, 8)});
        // Built directly because open() would wait for the load, and the check has to be started
        // before it.
        auto w = std::make_unique<Watchlist>(*m_dir, *m_proxy, m_clock, &m_source);
        QVERIFY(!(*w)->isLoadFinished());
        auto task = (*w)->checkForUpdatesTask();
        QCoro::waitFor(task);
        // One request shows that the check waited and then found the saved record; on the list as
        // it was before the load it would have had nothing to ask. 8 posts against 3 seen leave 5.
        QCOMPARE(m_proxy->hits(threadPath("g", 1)), 1);
        QCOMPARE((*w)->totalUnread(), 5);
    }

    // Stored records are read leniently: counts as text, no archived field, unknown fields kept.
    void storedRecordsAreReadLeniently() {
        QVERIFY(seed(*m_dir, WatchlistStore::storeName,
                     R"({"threads":[{"id":"a/5","boardId":"a","threadNo":"5","lastSeenReplyCount":"3",)"
                     R"("currentReplyCount":"9","addedAt":1,"lastCheckedAt":2,"extra":[1]},"junk"]})"));
        // Announced before open(), since the warning comes during the load. Only the entry that is
        // no object is dropped; it does not cost the good record next to it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*dropped 1 stored threads.*"));
        auto w = open();
        QCOMPARE((*w)->count(), 1);
        // The counts are the texts "9" and "3", read as numbers: 9 - 3 = 6. The number "5" is read
        // the same way and is found as 5.
        QCOMPARE((*w)->totalUnread(), 6);
        QVERIFY((*w)->isWatching("a", 5));
        QCOMPARE((*w)->model()->index(0).data(WatchlistListModel::LinkPathRole).toString(),
                 QStringLiteral("/board/a/thread/5"));
        QCOMPARE((*w)->model()->index(0).data(WatchlistListModel::TitleRole).toString(),
                 QStringLiteral("Thread No.5"));
        // A field the store does not know stays in the record, so it is not lost by loading.
        QVERIFY(recordOf(**w, "a/5").contains("extra"));
    }
};

// The tests need an event loop for the network and the timers but no window, so the application
// object is one without a GUI.
QTEST_GUILESS_MAIN(TestWatchlistStore)
#include "tst_watchliststore.moc"
