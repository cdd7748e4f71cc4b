// The stats view offscreen in a real UI layer: the paused panel and turning tracking on, counts
// and charts read from the app-data file, pausing and resetting, and the usage session the shell
// starts and ends around a reload.
#include "librarytesthelpers.h"
#include "support/offlineendpoints.h"

#include "app/uiroot.h"
#include "ui/library/stats/localdatekey.h"
#include "ui/library/stats/statsstore.h"

#include "support/viewtesthelpers.h"
#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

using namespace librarytest;

using namespace viewtest;

namespace {

// Today: 3 threads on g and a, 2 minutes; the day before yesterday: 1 thread. g viewed 5 times.
QString filledState() {
    const QDate today = QDate::currentDate();
    return QStringLiteral(R"({"defaultsRevision":2,"trackingEnabled":true,"daily":{)"
                          R"("%1":{"threadsViewed":1,"boardsVisited":["a"],"secondsSpent":0},)"
                          R"("%2":{"threadsViewed":3,"boardsVisited":["g","a"],"secondsSpent":120}},)"
                          R"("boardViews":{"g":5,"a":2},"totalSessions":6,"totalSeconds":3700})")
        .arg(localdatekey::ofDate(today.addDays(-2)), localdatekey::ofDate(today));
}

// One run of the UI layer over a data directory; destroying it is what a reload or closing the
// window does to the UI layer.
struct Ui {
    Run run;
    QQuickWindow window;
    std::unique_ptr<UiRoot> root;

    explicit Ui(const QTemporaryDir& dir)
        : run(dir.path(), offlineEndpoints())
        , root(std::make_unique<UiRoot>(*run.host, &window, QStringLiteral("/stats"))) {
        window.resize(1200, 800);
        if (!root->start())
            qFatal("the UI layer did not start");
        root->rootItem()->setSize(window.size());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
    }
    [[nodiscard]] StatsStore* stats() const { return root->store<StatsStore>(); }
    [[nodiscard]] QStringList texts() const { return visibleTexts(root->rootItem()); }
    [[nodiscard]] QList<QQuickItem*> named(const QString& name) const {
        return visibleNamed(root->rootItem(), name);
    }
    void click(const QString& name) {
        QTRY_COMPARE(named(name).size(), 1);
        clickAt(named(name).first());
    }
    // Presses where a person sees the text.
    void clickText(const QString& text) {
        QTRY_VERIFY(visibleText(root->rootItem(), text) != nullptr);
        clickAt(visibleText(root->rootItem(), text));
    }
    void clickAt(QQuickItem* item) {
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    }
    [[nodiscard]] boost::json::value stored(const char* field) {
        return run.storedList(StatsStore::storeName, field);
    }
};

} // namespace

class TestStatsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void pausedUntilTrackingIsTurnedOn() {
        QTemporaryDir dir;
        Ui ui(dir);
        QTRY_VERIFY(ui.texts().contains("Enable Stats Tracking"));
        QVERIFY(ui.texts().contains("Session and browsing analytics are currently paused."));
        QVERIFY(ui.named("periodCard").isEmpty());
        QVERIFY(!ui.stats()->sessionRunning());

        ui.clickText("Enable Stats Tracking");
        QTRY_VERIFY(ui.texts().contains("A quick snapshot of your Ostrivane activity."));
        QTRY_VERIFY(ui.stats()->sessionRunning()); // once the saved stats have loaded
        QCOMPARE(ui.stored("trackingEnabled").as_bool(), true);
        const QStringList texts = ui.texts();
        for (const char* text :
             {"Stats", "Pause tracking", "Reset stats", "Today", "This Week", "All Time", "Threads viewed",
              "Boards visited", "Time spent", "Streaks", "Current streak", "Longest streak", "Total sessions",
              "Top Boards", "No board activity yet",
              "Open a few threads and your top boards will appear here."})
            QVERIFY2(texts.contains(text), text);
        QVERIFY(!texts.contains("Enable Stats Tracking"));
        QCOMPARE(ui.named("dayBar").size(), 14);
    }

    void countsAndChartsFromTheAppDataFile() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, StatsStore::storeName, filledState()));
        Ui ui(dir);
        QTRY_COMPARE(ui.named("topBoard").size(), 2);
        const QStringList texts = ui.texts();
        for (const char* text : {"1. /g/", "5 views", "2. /a/", "2 views", "2m", "1h 1m", "1 day", "7",
                                 "Threads viewed per day"})
            QVERIFY2(texts.contains(text), text);
        QVERIFY(ui.named("topBoardsEmpty").isEmpty());

        // Today's card: 3 threads, 2 boards; the week adds the earlier day.
        const auto cards = ui.named("periodCard");
        QCOMPARE(cards.size(), 3);
        QCOMPARE(visibleTexts(cards.at(0)), QStringList({"1", "Today", "Threads viewed", "3",
                                                         "Boards visited", "2", "Time spent", "2m"}));
        QCOMPARE(visibleTexts(cards.at(1)).mid(3, 1), QStringList({"4"}));

        // The tallest bar is today's, on an axis of 0 to 3 threads.
        const auto bars = ui.named("dayBar");
        QCOMPARE(bars.size(), 14);
        QCOMPARE(ui.named("axisLabel").size(), 4);
        QVERIFY(bars.last()->height() > bars.at(11)->height());
        QVERIFY(bars.at(11)->height() > 0);
        QCOMPARE(bars.at(12)->height(), 0.0);

        ui.click("chartTime");
        QTRY_VERIFY(ui.texts().contains("Time spent per day"));
        QCOMPARE(ui.named("dayBar").at(11)->height(), 0.0); // that day had no time
    }

    void pausingAndResetting() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, StatsStore::storeName, filledState()));
        Ui ui(dir);
        QTRY_COMPARE(ui.named("topBoard").size(), 2);
        ui.click("resetStats");
        QTRY_VERIFY(ui.texts().contains("No board activity yet"));
        QVERIFY(ui.named("topBoard").isEmpty());
        QVERIFY(!ui.stats()->sessionRunning()); // dropped, not credited
        QCOMPARE(ui.stored("totalSeconds").as_int64(), 0);
        QCOMPARE(ui.stored("daily").as_object().size(), 0u);

        ui.click("pauseTracking");
        QTRY_VERIFY(ui.texts().contains("Enable Stats Tracking"));
        QCOMPARE(ui.stored("trackingEnabled").as_bool(), false);
    }

    // The shell starts a session when the UI layer is set up and ends it when the UI layer goes.
    void aReloadEndsTheSessionAndStartsAnother() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, StatsStore::storeName, filledState()));
        {
            Ui ui(dir);
            QTRY_VERIFY(ui.stats()->sessionRunning());
            QCOMPARE(ui.stored("totalSessions").as_int64(), 7);
            const qint64 started = *ui.stats()->currentSessionStartedAt();
            ui.stats()->setClock([started] { return started + 125'500; });
            ui.root.reset();
            QCOMPARE(ui.stored("totalSeconds").as_int64(), 3700 + 125);
            const auto daily = ui.stored("daily");
            const auto& today = daily.as_object().at(localdatekey::of(started + 125'500).toStdString());
            QCOMPARE(today.as_object().at("secondsSpent").as_int64(), 120 + 125);
        }
        Ui reloaded(dir);
        QTRY_VERIFY(reloaded.stats()->sessionRunning());
        QCOMPARE(reloaded.stats()->totalSessions(), 8);
        QCOMPARE(reloaded.stats()->totalSeconds(), 3700 + 125);
    }
};

QTEST_MAIN(TestStatsView)
#include "tst_statsview.moc"
