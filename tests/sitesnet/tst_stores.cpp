/*
 * Drives the catalog and thread stores through the real router and API client against a loopback
 * proxy, checking what they show, what they keep and how many requests reach the proxy. A test
 * usually sets the answer for a path, starts a load, then compares the store's state with the
 * proxy's hit count. Awaited task calls finish before the next line. The plain fetch calls return
 * at once, so those tests hold the answers, check the state in between, release, and poll with the
 * QTRY macros. Each test builds its own Fixture, so no cache entry or clock step carries over to
 * the next.
 */
#include "proxyfixture.h"

#include "host/httpservice.h"
#include "sites/apiclient.h"
#include "sites/boardlistmodel.h"
#include "sites/catalogstore.h"
#include "sites/catalogthreadlistmodel.h"
#include "sites/commentmarkup.h"
#include "sites/postlistmodel.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "sites/threadstore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Puts the given thread objects on a single page. An empty list gives an empty threads array,
// which is still a valid catalog and not an error.
QByteArray catalogOf(const QList<QByteArray>& threads) {
    return "[{\"page\":1,\"threads\":[" + threads.join(',') + "]}]";
}

// Numbers posts from 1 whatever thread number the URL has. Every post quotes post 1, the first one
// included, so threadOf(3) gives post 1 the replies 1, 2 and 3.
QByteArray threadOf(int posts) {
    QList<QByteArray> items;
    // The first arg fills both %1 places, because QString::arg replaces every occurrence of the
    // lowest marker. The second arg then fills %2, which is 0 for the opening post and 1 for the
    // rest.
    for (int no = 1; no <= posts; ++no)
        items << QString::fromUtf8(R"({"no":%1,"resto":%2,"com":"&gt;&gt;1 post %1"})")
                     .arg(no)
                     .arg(no == 1 ? 0 : 1)
                     .toUtf8();
    return "{\"posts\":[" + items.join(',') + "]}";
}

// The store and everything it needs, over a loopback proxy, with a clock the test moves.
struct Fixture {
    // Members are built in this order and destroyed in reverse. The proxy comes first because the
    // router, the config and the parser are all made from it, and the model testers come last so
    // that they go before the models they watch.
    ProxyFixture proxy;
    RequestRouter router{proxy.bridge()};
    SiteConfig sites{proxy.host().config()};
    ApiClient api{router, sites.apiBaseUrl(), std::make_shared<CommentParser>(proxy.host().config())};
    // Milliseconds. Both stores read it through the lambdas set in the constructor, so adding to
    // it ages cached entries without real waiting.
    qint64 now = 1'700'000'000'000;
    CatalogStore catalog{api, sites};
    ThreadStore thread{api, sites};
    // The testers check their model whenever it signals a change and report an inconsistency as a
    // test failure. Every test therefore also checks the row signals of these four models, even
    // when it only compares lists.
    QAbstractItemModelTester boardsTester{catalog.boards(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester threadsTester{catalog.threads(),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester filteredTester{catalog.filteredThreads(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester postsTester{thread.posts(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};

    // The lambdas capture this, so a Fixture must stay where it was built: a copied or moved one
    // would still read the clock of the old object.
    Fixture() {
        catalog.setClock([this] { return now; });
        thread.setClock([this] { return now; });
    }
};

// Keeps the order of the list, so comparing the result checks the sorting as well as which threads
// are present.
QList<qint64> threadNumbers(const QList<CatalogThread>& threads) {
    QList<qint64> numbers;
    for (const auto& thread : threads)
        numbers << thread.op.no();
    return numbers;
}

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data fills a table first, and
// its test then runs once for each row.
class TstStores : public QObject {
    Q_OBJECT

private slots:
    void freshCatalogNeedsNoRequest();
    void staleCatalogShowsAtOnceThenRefreshes();
    void forcedFetchOnFreshEntryRefreshes();
    void lateAnswerForAnotherBoardIsDropped();
    void contentModesAreSeparateEntries();
    void identicalLoadsShareOneRequest();
    void catalogFailureKeepsThreads();
    void filteredThreads_data();
    void filteredThreads();
    void boardsLoadOncePerSite();
    void boardListErrorEndsWithASuccess_data();
    void boardListErrorEndsWithASuccess();
    void threadFreshnessAndRefresh();
    void failedRefreshKeepsPosts();
    void refreshWithoutThreadDoesNothing();
    void refreshAppendsRows();
    void refreshDuringFirstLoadEndsLoading();
    void slowCatalogThenCachedCatalog();
    void slowThreadThenCachedThread();
    void forcedLoadAndAStalledOne_data();
    void forcedLoadAndAStalledOne();
    void timeOutThenRetrySends();
};

void TstStores::freshCatalogNeedsNoRequest() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    QCOMPARE(f.catalog.threadList().size(), 1);
    // Ten seconds is still inside the time a catalog counts as fresh. The next test uses fifty,
    // which is past it.
    f.now += 10'000;
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    QCOMPARE(f.proxy.hits("/api/g/catalog.json"), 1);
    QVERIFY(!f.catalog.isRefreshing());
    // The key joins site, content mode and board. The false passed as second argument gives the
    // middle part seen here.
    QCOMPARE(f.catalog.lastLoadedBoardKey(), QStringLiteral("4chan:appstore:g"));
}

void TstStores::staleCatalogShowsAtOnceThenRefreshes() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    f.now += 50'000;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})", R"({"no":2})"})});
    // Holding the answer keeps the refresh open long enough to look at the state in the middle of
    // it.
    f.proxy.holdAnswers(true);
    f.catalog.fetchCatalog("g");
    // A plain check, not a polled one: the flag must be up by the time fetchCatalog returns.
    // Refreshing means old threads stay on show, while loading is kept for when there is nothing
    // to show yet, so only one of the two is set.
    QVERIFY(f.catalog.isRefreshing());
    QVERIFY(!f.catalog.isLoading());
    QCOMPARE(f.catalog.threadList().size(), 1); // the cached copy, at once
    // Waits until the request has arrived before releasing, so that there is an answer to let go.
    QTRY_COMPARE(f.proxy.hits("/api/g/catalog.json"), 2);
    f.proxy.release();
    QTRY_COMPARE(f.catalog.threadList().size(), 2);
    QVERIFY(!f.catalog.isRefreshing());
}

void TstStores::forcedFetchOnFreshEntryRefreshes() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    f.proxy.holdAnswers(true);
    // The clock has not moved since the first load, so the last argument, the force flag, is the
    // only reason for a second request.
    f.catalog.fetchCatalog("g", false, "4chan", true);
    QVERIFY(f.catalog.isRefreshing());
    QCOMPARE(f.catalog.threadList().size(), 1);
    QTRY_COMPARE(f.proxy.hits("/api/g/catalog.json"), 2);
    f.proxy.release();
    QTRY_VERIFY(!f.catalog.isRefreshing());
}

void TstStores::lateAnswerForAnotherBoardIsDropped() {
    Fixture f;
    f.proxy.setAnswer("/api/a/catalog.json", {200, catalogOf({R"({"no":10})"})});
    f.proxy.setAnswer("/api/b/catalog.json", {200, catalogOf({R"({"no":20})"})});
    f.proxy.holdAnswers(true);
    f.catalog.fetchCatalog("a");
    // Makes sure a's request is really on its way before b takes its place.
    QTRY_COMPARE(f.proxy.hits("/api/a/catalog.json"), 1);
    // The request for b is sent after this call and still gets its answer, so release also ends
    // the holding.
    f.proxy.release(); // nothing to release yet for b
    QCoro::waitFor(f.catalog.fetchCatalogTask("b", false, "4chan", false));
    // a's answer may have come first or last: either way b stays shown.
    QTRY_COMPARE(threadNumbers(f.catalog.threadList()), QList<qint64>({20}));
    QCOMPARE(f.catalog.currentBoardId(), QStringLiteral("b"));
    // a's answer was still cached: showing a needs no new request.
    QTRY_VERIFY(!f.catalog.isLoading());
    // Not forced, and the clock stands still. If a's answer were still on its way this call would
    // join that load, so the hit count stays at 1 in either case.
    QCoro::waitFor(f.catalog.fetchCatalogTask("a", false, "4chan", false));
    QCOMPARE(f.proxy.hits("/api/a/catalog.json"), 1);
    QCOMPARE(threadNumbers(f.catalog.threadList()), QList<qint64>({10}));
}

void TstStores::contentModesAreSeparateEntries() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    // Same board, same path and same clock reading as the call before. Only the content mode
    // differs, and that alone must cause a second request, or one mode would show threads fetched
    // for the other.
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", true, "4chan", false));
    QCOMPARE(f.proxy.hits("/api/g/catalog.json"), 2);
    QCOMPARE(f.catalog.lastLoadedBoardKey(), QStringLiteral("4chan:minimal:g"));
}

void TstStores::identicalLoadsShareOneRequest() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    f.proxy.setAnswer("/api/g/thread/1.json", {200, threadOf(3)});
    f.proxy.holdAnswers(true);
    // The prefetch goes first, so the visible load has to join a request that was started without
    // showing anything.
    f.catalog.prefetchCatalog("g");
    f.catalog.fetchCatalog("g");
    f.catalog.fetchCatalog("g", false, "4chan", true); // a forced load joins the one running
    f.thread.prefetchThread("g", 1);
    f.thread.fetchThread("g", 1);
    QTRY_COMPARE(f.proxy.hits("/api/g/thread/1.json"), 1);
    QTRY_COMPARE(f.proxy.hits("/api/g/catalog.json"), 1);
    f.proxy.release();
    QTRY_COMPARE(f.catalog.threadList().size(), 1);
    QTRY_COMPARE(f.thread.postList().size(), 3);
    // Counted again after the answers are in, since a duplicate request could have arrived later
    // than the first check.
    QCOMPARE(f.proxy.hits("/api/g/catalog.json"), 1);
    QCOMPARE(f.proxy.hits("/api/g/thread/1.json"), 1);
}

void TstStores::catalogFailureKeepsThreads() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    f.proxy.setAnswer("/api/g/catalog.json", {502, ""});
    // Forced, because the entry is still fresh: an ordinary fetch would be served from the cache
    // and never meet the 502.
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", true));
    QCOMPARE(f.catalog.error(), QStringLiteral("Failed to fetch catalog: 502"));
    // The old thread stays on show beside the error text, and both busy flags must be down again.
    QCOMPARE(f.catalog.threadList().size(), 1);
    QVERIFY(!f.catalog.isLoading() && !f.catalog.isRefreshing());
}

// Each row gives a sort option, a search text and the thread numbers expected in order. The rows
// without a search text also check that stickies stay ahead of the rest under every sort.
void TstStores::filteredThreads_data() {
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<qint64>>("expected");
    // Catalog order: 1 (sticky, t=50), 2 (t=10, 5 replies), 3 (sticky, t=20), 4 (t=30, 9 replies), 5 (t
    // absent)
    QTest::newRow("bump order keeps catalog order, stickies first") << "bumpOrder"
                                                                    << "" << QList<qint64>{1, 3, 2, 4, 5};
    // A missing time counts as the lowest. The stickies come as 3 (20) and 1 (50), then the others
    // as 5 (none), 2 (10) and 4 (30).
    QTest::newRow("oldest: stickies first, oldest first") << "oldest"
                                                          << "" << QList<qint64>{3, 1, 5, 2, 4};
    QTest::newRow("newest") << "newest"
                            << "" << QList<qint64>{1, 3, 4, 2, 5};
    // Neither sticky has a reply count, so the tie leaves 1 and 3 in catalog order. The others
    // follow with 9, 5 and no replies.
    QTest::newRow("reply count") << "replyCount"
                                 << "" << QList<qint64>{1, 3, 4, 2, 5};
    // Thread 2 matches by its subject whatever the case of the letters. Thread 4 matches only if
    // the break tag inside the word is dropped before searching.
    QTest::newRow("search subject and word-broken comment") << "bumpOrder"
                                                            << "cat" << QList<qint64>{2, 4};
    QTest::newRow("unknown sort is catalog order") << "sideways"
                                                   << "" << QList<qint64>{1, 3, 2, 4, 5};
}

void TstStores::filteredThreads() {
    QFETCH(QString, sort);
    QFETCH(QString, search);
    QFETCH(QList<qint64>, expected);
    Fixture f;
    // Thread 3 sends its time as text where the others send a number, and thread 5 sends nothing
    // but its number.
    f.proxy.setAnswer(
        "/api/g/catalog.json",
        {200,
         catalogOf({R"({"no":1,"sticky":1,"time":50})", R"({"no":2,"time":10,"replies":5,"sub":"My Cat"})",
                    R"({"no":3,"sticky":1,"time":"20"})",
                    R"({"no":4,"time":30,"replies":9,"com":"a ca<wbr>t here"})", R"({"no":5})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    // Sort and search are set after the load, so they must act on the threads already held.
    f.catalog.setSortOption(sort);
    f.catalog.setSearchText(search);
    QCOMPARE(threadNumbers(f.catalog.getFilteredThreads()), expected);
    // The list and the filtered model are two views of one result, so their sizes must agree.
    QCOMPARE(f.catalog.filteredThreads()->rowCount(), expected.size());
}

void TstStores::boardsLoadOncePerSite() {
    Fixture f;
    f.proxy.setAnswer(
        "/api/boards.json",
        {200, R"({"boards":[{"board":"g","title":"Tech"},{"board":"b","title":"Random","ws_board":0}]})"});
    // The arguments are force, showNsfw and site. Both boards get a row although showNsfw is
    // false, so the flag does not narrow this model.
    QCoro::waitFor(f.catalog.fetchBoardsTask(false, false, "4chan"));
    QVERIFY(f.catalog.boardsLoaded());
    QCOMPARE(f.catalog.boards()->rowCount(), 2);
    QCoro::waitFor(f.catalog.fetchBoardsTask(false, true, "4chan")); // showNsfw alone: no reload
    QCOMPARE(f.proxy.hits("/api/boards.json"), 1);

    // Loads a catalog as well, so that the switch of site below has threads and a current board to
    // clear.
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    f.proxy.setAnswer("/api/boards.json", {500, ""});
    f.proxy.holdAnswers(true);
    // The other site is asked for through the same proxy path, which is why the count for that
    // path goes to 2. With the answer held, the checks that follow see only what the switch itself
    // did.
    f.catalog.fetchBoards(false, true, "8kun");
    // Switching site empties the boards, the catalog and the current board before the answer.
    QCOMPARE(f.catalog.boards()->rowCount(), 0);
    QVERIFY(!f.catalog.boardsLoaded());
    QCOMPARE(f.catalog.threadList().size(), 0);
    QVERIFY(f.catalog.currentBoardId().isEmpty());
    QCOMPARE(f.catalog.boardsSource(), QStringLiteral("8kun"));
    QTRY_COMPARE(f.proxy.hits("/api/boards.json"), 2);
    f.proxy.release();
    QTRY_VERIFY(f.catalog.boardsLoaded()); // a failure still ends the wait
    QCOMPARE(f.catalog.error(), QStringLiteral("Failed to fetch boards: 500"));
    QCOMPARE(f.catalog.boards()->rowCount(), 0);
}

void TstStores::boardListErrorEndsWithASuccess_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("bad gateway") << 502 << QByteArray() << "Failed to fetch boards: 502";
    // An empty error column means that the test asks only for some error text, without fixing the
    // wording for broken JSON.
    QTest::newRow("cut short") << 200 << QByteArray(R"({"boards":[{"board":"g","tit)") << "";
}

void TstStores::boardListErrorEndsWithASuccess() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    Fixture f;
    f.proxy.setAnswer("/api/boards.json", {status, body});
    QCoro::waitFor(f.catalog.fetchBoardsTask(false, false, "4chan"));
    QVERIFY(!f.catalog.boardsError().isEmpty());
    // With no other failure around, the general error must carry the same text as the one kept for
    // boards.
    QCOMPARE(f.catalog.error(), f.catalog.boardsError());
    if (!error.isEmpty())
        QCOMPARE(f.catalog.boardsError(), error);
    f.proxy.setAnswer("/api/boards.json", {200, R"({"boards":[{"board":"g","title":"Tech"}]})"});
    // A forced load of the same site. Its success has to clear both error texts as well as fill
    // the rows, or the old message would stay beside a good list.
    QCoro::waitFor(f.catalog.fetchBoardsTask(true, false, "4chan"));
    QCOMPARE(f.catalog.boards()->rowCount(), 1);
    QVERIFY(f.catalog.boardsError().isEmpty());
    QVERIFY(f.catalog.error().isEmpty());
}

void TstStores::threadFreshnessAndRefresh() {
    Fixture f;
    f.proxy.setAnswer("/api/g/thread/1.json", {200, threadOf(3)});
    QCoro::waitFor(f.thread.fetchThreadTask("g", 1, false, "4chan"));
    QCOMPARE(f.thread.postList().size(), 3);
    // Post 1 is in its own reply list because threadOf makes it quote itself.
    QCOMPARE(f.thread.replyMap().value(1), QList<qint64>({1, 2, 3}));
    QCOMPARE(f.thread.repliesTo(1).size(), 3);
    f.now += 20'000;
    QCoro::waitFor(f.thread.fetchThreadTask("g", 1, false, "4chan"));
    QCOMPARE(f.proxy.hits("/api/g/thread/1.json"), 1);
    // The clock stands where the cached answer was just used, so this shows that a refresh asks
    // the server however fresh the entry is.
    QCoro::waitFor(f.thread.refreshThreadTask()); // past the window
    QCOMPARE(f.proxy.hits("/api/g/thread/1.json"), 2);
    // Twenty seconds was still fresh for a thread, and thirty-one after the refresh is not. An
    // ordinary fetch now shows the old posts and refreshes behind them.
    f.now += 31'000;
    f.proxy.holdAnswers(true);
    f.thread.fetchThread("g", 1);
    QVERIFY(f.thread.isRefreshing());
    QCOMPARE(f.thread.postList().size(), 3);
    f.proxy.release();
    QTRY_VERIFY(!f.thread.isRefreshing());
    QCOMPARE(f.thread.lastLoadedThreadKey(), QStringLiteral("4chan:appstore:g:1"));
}

void TstStores::failedRefreshKeepsPosts() {
    Fixture f;
    f.proxy.setAnswer("/api/g/thread/1.json", {200, threadOf(4)});
    QCoro::waitFor(f.thread.fetchThreadTask("g", 1, false, "4chan"));
    // The body is valid JSON, so it is the status that makes this a failure.
    f.proxy.setAnswer("/api/g/thread/1.json", {404, "{}"});
    QCoro::waitFor(f.thread.refreshThreadTask());
    QCOMPARE(f.thread.error(), QStringLiteral("Failed to fetch thread: 404"));
    QCOMPARE(f.thread.postList().size(), 4);
    // The reply map must survive together with the posts. All four posts quote post 1, so it still
    // lists four.
    QCOMPARE(f.thread.replyMap().value(1).size(), 4);
    QVERIFY(!f.thread.isRefreshing());
}

void TstStores::refreshWithoutThreadDoesNothing() {
    Fixture f;
    QCoro::waitFor(f.thread.refreshThreadTask());
    QVERIFY(!f.thread.isRefreshing());
    // There is no thread whose path could be counted, so the test checks that not even a token was
    // asked for.
    QCOMPARE(f.proxy.hits("/api/auth/token"), 0);
}

void TstStores::refreshAppendsRows() {
    Fixture f;
    f.proxy.setAnswer("/api/g/thread/1.json", {200, threadOf(3)});
    QCoro::waitFor(f.thread.fetchThreadTask("g", 1, false, "4chan"));
    // The spies are attached after the first load, so the filling of the empty model is not
    // counted.
    QSignalSpy inserted(f.thread.posts(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(f.thread.posts(), &QAbstractItemModel::modelReset);
    f.proxy.setAnswer("/api/g/thread/1.json", {200, threadOf(5)});
    QCoro::waitFor(f.thread.refreshThreadTask());
    QCOMPARE(f.thread.posts()->rowCount(), 5);
    // Posts 4 and 5 must arrive in one insertion. A reset would make an attached view rebuild
    // itself and lose its place.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(reset.size(), 0);
    // The first row was there before the refresh, yet its reply count has to go from 3 to 5, so
    // old rows must be updated too.
    QCOMPARE(f.thread.posts()->data(f.thread.posts()->index(0), PostListModel::ReplyCountRole).toInt(), 5);
}

void TstStores::refreshDuringFirstLoadEndsLoading() {
    Fixture f;
    f.proxy.setAnswer("/api/g/thread/1.json", {200, threadOf(2)});
    f.proxy.holdAnswers(true);
    f.thread.fetchThread("g", 1);
    QVERIFY(f.thread.isLoading());
    f.thread.refreshThread(); // the timer fires before the first answer: it joins the same request
    QTRY_COMPARE(f.proxy.hits("/api/g/thread/1.json"), 1);
    f.proxy.release();
    QTRY_COMPARE(f.thread.postList().size(), 2);
    // Plain checks again: both flags must already be down when the posts are seen. A refresh that
    // joins the first load must not leave its loading state behind.
    QVERIFY(!f.thread.isLoading());
    QVERIFY(!f.thread.isRefreshing());
    QCOMPARE(f.proxy.hits("/api/g/thread/1.json"), 1);
}

void TstStores::slowCatalogThenCachedCatalog() {
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})", R"({"no":2})"})});
    // An empty catalog makes a mix-up visible: if the late answer were shown, the list would be
    // empty and not 1 and 2.
    f.proxy.setAnswer("/api/slow/catalog.json", {200, catalogOf({})});
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    f.proxy.holdAnswers(true);
    f.catalog.fetchCatalog("slow");
    QTRY_COMPARE(f.proxy.hits("/api/slow/catalog.json"), 1);
    // Answers are still held, so this can only finish promptly because it needs no request.
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false)); // fresh: from the cache
    f.proxy.release();
    // Joins the slow load, so it returns once the store has had the late answer.
    QVERIFY(QCoro::waitFor(f.catalog.loadCatalog("slow", false, "4chan", false)).ok());
    // loadCatalog hands back a result without changing the board on show, so g must still be
    // current after the late answer.
    QCOMPARE(f.catalog.currentBoardId(), QStringLiteral("g"));
    QCOMPARE(threadNumbers(f.catalog.threadList()), QList<qint64>({1, 2}));
    QCOMPARE(f.catalog.lastLoadedBoardKey(), QStringLiteral("4chan:appstore:g"));
    QVERIFY(!f.catalog.isLoading());
    QVERIFY(f.catalog.error().isEmpty());
}

void TstStores::slowThreadThenCachedThread() {
    Fixture f;
    // Both threads number their posts from 1, so the sizes, 2 and 5, are what tells whose posts
    // are on show.
    f.proxy.setAnswer("/api/b/thread/9001.json", {200, threadOf(2)});
    f.proxy.setAnswer("/api/g/thread/5000.json", {200, threadOf(5)});
    QCoro::waitFor(f.thread.fetchThreadTask("b", 9001, false, "4chan"));
    f.proxy.holdAnswers(true);
    f.thread.fetchThread("g", 5000);
    QTRY_COMPARE(f.proxy.hits("/api/g/thread/5000.json"), 1);
    QCoro::waitFor(f.thread.fetchThreadTask("b", 9001, false, "4chan")); // fresh: from the cache
    f.proxy.release();
    // Joins the held load as the catalog test does, and likewise leaves the shown thread alone.
    QVERIFY(QCoro::waitFor(f.thread.loadThread("g", 5000, false, "4chan", false)).ok());
    QCOMPARE(f.thread.boardId(), QStringLiteral("b"));
    QCOMPARE(f.thread.threadNo(), 9001);
    QCOMPARE(f.thread.postList().size(), 2);
    QCOMPARE(f.thread.posts()->rowCount(), 2);
    QCOMPARE(f.thread.lastLoadedThreadKey(), QStringLiteral("4chan:appstore:b:9001"));
    QVERIFY(!f.thread.isLoading());
}

// The two rows enclose the age at which a running load counts as stalled: five seconds is too
// young, and exactly ten is already enough.
void TstStores::forcedLoadAndAStalledOne_data() {
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("requests");
    QTest::newRow("a young load is joined") << qint64(5'000) << 1;
    QTest::newRow("a stalled load is replaced") << qint64(10'000) << 2;
}

void TstStores::forcedLoadAndAStalledOne() {
    QFETCH(qint64, elapsedMs);
    QFETCH(int, requests);
    Fixture f;
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    f.proxy.holdAnswers(true);
    f.catalog.fetchCatalog("g");
    // The clock is moved only once the first request is at the proxy, so the load is known to be
    // running while it ages.
    QTRY_COMPARE(f.proxy.hits("/api/g/catalog.json"), 1);
    f.now += elapsedMs;
    f.catalog.fetchCatalog("g", false, "4chan", true); // Retry
    // In the row that expects 1 this passes at once. The same check at the end of the test catches
    // an extra request that comes late.
    QTRY_COMPARE(f.proxy.hits("/api/g/catalog.json"), requests);
    f.proxy.release();
    // In the stalled case two requests for one board are released. The list must still hold one
    // thread, and the loading state must end.
    QTRY_COMPARE(f.catalog.threadList().size(), 1);
    QTRY_VERIFY(!f.catalog.isLoading());
    QCOMPARE(f.proxy.hits("/api/g/catalog.json"), requests);
}

void TstStores::timeOutThenRetrySends() {
    Fixture f;
    // This limit runs in real time and not on the clock of the fixture. It is set before the first
    // request and comes back in the error text.
    f.proxy.host().http().setTimeoutMs(300);
    f.proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1})"})});
    f.proxy.holdAnswers(true); // accepts the request and never answers
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", false));
    QCOMPARE(f.catalog.error(), QStringLiteral("Request timed out: the server sent nothing for 300 ms"));
    QVERIFY(!f.catalog.isLoading());
    f.proxy.holdAnswers(false);
    // The fixture clock has not moved, so the first load is not old enough to be replaced as
    // stalled. It must have been dropped when it timed out, or this call would join it and send
    // nothing.
    QCoro::waitFor(f.catalog.fetchCatalogTask("g", false, "4chan", true)); // Retry
    // The proxy counts a request when it arrives, so the one it never answered is included.
    QCOMPARE(f.proxy.hits("/api/g/catalog.json"), 2);
    QCOMPARE(f.catalog.threadList().size(), 1);
    QVERIFY(f.catalog.error().isEmpty());
}

// The stores need an event loop for the network but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TstStores)
#include "tst_stores.moc"
