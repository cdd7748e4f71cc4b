// The watchlist view offscreen with its store, checking against a loopback proxy: the empty state,
// rows loaded from the app-data file, the check when the view opens and on "Check for Updates",
// opening a thread, stopping to watch one, and the window closing in the middle of a check.
#include "../sitesnet/proxyfixture.h"
#include "../storage/filetesthelpers.h"

#include "app/uiroot.h"
#include "host/json.h"
#include "host/keyvaluefile.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/shell/router.h"

#include "support/viewtesthelpers.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// Midday of 14 November 2023 (UTC): the same calendar day in every usual time zone.
constexpr qint64 kPast = 1699963200000;

QString threadPath(const QString& boardId, qint64 threadNo) {
    return QStringLiteral("/api/%1/thread/%2.json").arg(boardId).arg(threadNo);
}

QByteArray threadDocument(qint64 threadNo, int posts) {
    QStringList items;
    for (int i = 0; i < posts; ++i)
        items << QStringLiteral(R"({"no":%1,"resto":%2})").arg(threadNo + i).arg(i == 0 ? 0 : threadNo);
    return QStringLiteral(R"({"posts":[%1]})").arg(items.join(QLatin1Char(','))).toUtf8();
}

QString record(const QString& boardId, qint64 threadNo, const QString& title, int lastSeen, int current,
               const QString& more = {}) {
    return QStringLiteral(
               R"({"id":"%1/%2","boardId":"%1","threadNo":%2,"title":"%3",)"
               R"("lastSeenReplyCount":%4,"currentReplyCount":%5,"addedAt":%6,"lastCheckedAt":%6%7})")
        .arg(boardId)
        .arg(threadNo)
        .arg(title)
        .arg(lastSeen)
        .arg(current)
        .arg(kPast)
        .arg(more);
}

// A watched thread with 131 posts of which the user saw 120, and an archived one without title.
const QString kTwoThreads = QStringLiteral(R"({"threads":[%1,%2]})")
                                .arg(record("g", 100, "A thread about keyboards", 120, 131),
                                     record("a", 5, "", 7, 7, R"(,"archived":true)"));

} // namespace

class TestWatchlistView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void emptyState();
    void rowsFromTheAppDataFile();
    void openingTheViewChecks();
    void checkForUpdatesRefreshesTheRows();
    void openingARowMarksItSeen();
    void stopWatching();
    void closingTheWindowDuringACheckLosesNothing();

private:
    struct Ui {
        ProxyFixture proxy;
        bool seeded;
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;
        // watchlist: the saved state of the watchlist store, written before the start.
        explicit Ui(const QString& watchlist = {}, const std::function<void(ProxyFixture&)>& answers = {})
            : seeded(seed(proxy, watchlist)) {
            if (answers)
                answers(proxy);
            root = std::make_unique<UiRoot>(proxy.host(), &window, QStringLiteral("/watchlist"));
            window.resize(1200, 800);
            QVERIFY(root->start());
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        static bool seed(ProxyFixture& proxy, const QString& watchlist) {
            if (watchlist.isEmpty())
                return true;
            const QString envelope = QStringLiteral(R"({"state":%1,"version":0})").arg(watchlist);
            return filetest::writeAll(QDir(proxy.host().dataDirectory()).filePath("app-data.json"),
                                      filetest::appData({{WatchlistStore::storeName, envelope}}));
        }
        [[nodiscard]] WatchlistStore* store() const { return root->store<WatchlistStore>(); }
        [[nodiscard]] QStringList texts() const { return visibleTexts(root->rootItem()); }
        [[nodiscard]] QList<QQuickItem*> named(const QString& name) const {
            return visibleNamed(root->rootItem(), name);
        }
        // The saved threads as written in the app-data file.
        boost::json::array savedThreads() {
            proxy.host().keyValueFile(QStringLiteral("app-data.json"))->flush();
            const auto file = filetest::parseObject(
                filetest::readAll(QDir(proxy.host().dataDirectory()).filePath("app-data.json")));
            const auto* entry = file.if_contains(WatchlistStore::storeName.toStdString());
            if (entry == nullptr || !entry->is_string())
                return {};
            const auto envelope =
                filetest::parseObject(QByteArray::fromStdString(std::string(entry->get_string())));
            return envelope.at("state").at("threads").as_array();
        }
        void hover(QQuickItem* item) {
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseMove(&window, centreOf(item));
        }
        void click(QQuickItem* item) {
            hover(item);
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
    };
};

void TestWatchlistView::emptyState() {
    Ui ui;
    QTRY_VERIFY(ui.texts().contains("No watched threads"));
    QVERIFY(ui.texts().contains(
        "Watch a thread by clicking the eye icon in the thread header. You'll be notified of new replies."));
    QVERIFY(!ui.texts().contains("Not built yet\n/watchlist"));
    QVERIFY(ui.named("pageTitle").isEmpty()); // only the panel
    QVERIFY(ui.named("checkForUpdates").isEmpty());
    QVERIFY(ui.named("rowAction").isEmpty());
    QTest::qWait(50);
    // Nothing to check: the only request is the sidebar's board list.
    QStringList paths = ui.proxy.requestedPaths();
    paths.removeAll("/api/auth/token");
    QCOMPARE(paths, QStringList({"/api/boards.json"}));
}

void TestWatchlistView::rowsFromTheAppDataFile() {
    Ui ui(kTwoThreads);
    QTRY_COMPARE(ui.named("rowAction").size(), 2);
    const QStringList texts = ui.texts();
    for (const char* text : {"Watchlist", "Check for Updates", "A thread about keyboards", "/g/", "131 posts",
                             "·", "Checked Nov 14, 2023", "11", "Thread No.5", "ARCHIVED", "/a/", "7 posts"})
        QVERIFY2(texts.contains(text), text);
    QCOMPARE(texts.count("ARCHIVED"), 1);
    QCOMPARE(ui.named("unseenBadge").size(), 1); // none for a thread without unseen posts
    QCOMPARE(ui.named("thumbnailPlaceholder").size(), 2);
    QVERIFY(ui.named("emptyState").isEmpty());
    // Remove buttons show while the pointer is over their row.
    QCOMPARE(ui.named("rowAction").first()->opacity(), 0.0);
}

// The view checks once when it opens; archived threads are not asked for; a thread that is gone
// (404) keeps its row as it was.
void TestWatchlistView::openingTheViewChecks() {
    Ui ui(kTwoThreads);
    QTRY_COMPARE(ui.proxy.hits(threadPath("g", 100)), 1);
    QTest::qWait(100);
    QCOMPARE(ui.proxy.hits(threadPath("g", 100)), 1);
    QCOMPARE(ui.proxy.hits(threadPath("a", 5)), 0);
    QVERIFY(ui.texts().contains("Checked Nov 14, 2023"));
    QVERIFY(ui.texts().contains("131 posts"));
    QCOMPARE(ui.store()->totalUnread(), 11);
}

void TestWatchlistView::checkForUpdatesRefreshesTheRows() {
    Ui ui(kTwoThreads);
    QTRY_COMPARE(ui.proxy.hits(threadPath("g", 100)), 1); // the opening check (404)
    ui.proxy.setAnswer(threadPath("g", 100), {200, threadDocument(100, 140)});
    QTRY_COMPARE(ui.named("checkForUpdates").size(), 1);
    ui.click(ui.named("checkForUpdates").first());
    QTRY_VERIFY(ui.texts().contains("140 posts"));
    QVERIFY(ui.texts().contains("20"));
    QVERIFY(ui.texts().contains("Checked just now"));
    QCOMPARE(ui.proxy.hits(threadPath("g", 100)), 2);
    // Pressed again: never disabled, another pass.
    ui.click(ui.named("checkForUpdates").first());
    QTRY_COMPARE(ui.proxy.hits(threadPath("g", 100)), 3);
    // Ctrl+R asks the same of the view in front.
    QTest::keyClick(&ui.window, Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(ui.proxy.hits(threadPath("g", 100)), 4);
    QCOMPARE(ui.proxy.hits(threadPath("a", 5)), 0);
    QTRY_COMPARE(json::integerAt(ui.savedThreads().at(0).as_object(), "currentReplyCount"), 140);
}

void TestWatchlistView::openingARowMarksItSeen() {
    Ui ui(kTwoThreads);
    QTRY_COMPARE(ui.named("threadTitle").size(), 2);
    QCOMPARE(ui.store()->totalUnread(), 11);
    ui.click(ui.named("threadTitle").first());
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/g/thread/100"));
    QCOMPARE(ui.store()->totalUnread(), 0);
    QTRY_COMPARE(json::integerAt(ui.savedThreads().at(0).as_object(), "lastSeenReplyCount"), 131);
}

void TestWatchlistView::stopWatching() {
    Ui ui(kTwoThreads);
    QTRY_COMPARE(ui.named("rowAction").size(), 2);
    QQuickItem* first = ui.named("rowAction").first();
    ui.hover(first);
    QTRY_COMPARE(first->opacity(), 1.0);
    QTRY_VERIFY(visibleTexts(ui.window.contentItem()).contains("Stop watching")); // its title
    ui.click(first);
    QTRY_VERIFY(!ui.texts().contains("A thread about keyboards"));
    QVERIFY(ui.texts().contains("Thread No.5"));
    QCOMPARE(ui.named("rowAction").size(), 1);
    QVERIFY(!ui.store()->isWatching("g", 100));
    QTRY_COMPARE(ui.savedThreads().size(), 1u);

    ui.click(ui.named("rowAction").first());
    QTRY_VERIFY(ui.texts().contains("No watched threads"));
    QTRY_COMPARE(ui.savedThreads().size(), 0u);
}

// Seven threads: the opening check answers the first batch of five, then the window closes while
// the last two are in flight. The five updates are in the file, the other two records are as they
// were, and the late answers change nothing.
void TestWatchlistView::closingTheWindowDuringACheckLosesNothing() {
    QStringList records;
    for (int no = 7; no >= 1; --no)
        records << record("g", no, QStringLiteral("thread %1").arg(no), 2, 2);
    auto ui = std::make_unique<Ui>(
        QStringLiteral(R"({"threads":[%1]})").arg(records.join(',')), [](ProxyFixture& proxy) {
            for (int no = 1; no <= 7; ++no)
                proxy.setAnswer(threadPath("g", no), {200, threadDocument(no, 10)});
            proxy.holdAnswers(true);
        });
    QTRY_COMPARE(ui->proxy.hits(threadPath("g", 3)), 1);
    ui->proxy.release();
    ui->proxy.holdAnswers(true);
    QTRY_COMPARE(ui->proxy.hits(threadPath("g", 1)), 1);
    QTRY_COMPARE(ui->proxy.hits(threadPath("g", 2)), 1);
    QCOMPARE(ui->store()->totalUnread(), 40);

    ui->root.reset(); // the window's content goes
    ui->proxy.release();
    QTest::qWait(200);
    const auto saved = ui->savedThreads();
    QCOMPARE(saved.size(), 7u);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const auto& thread = saved.at(i).as_object();
        QCOMPARE(json::integerAt(thread, "threadNo"), qint64(7 - i));
        QCOMPARE(json::integerAt(thread, "currentReplyCount"), i < 5 ? 10 : 2);
        QCOMPARE(json::integerAt(thread, "lastSeenReplyCount"), 2);
        QCOMPARE(json::stringAt(thread, "title"), QStringLiteral("thread %1").arg(7 - i));
    }
}

QTEST_MAIN(TestWatchlistView)
#include "tst_watchlistview.moc"
