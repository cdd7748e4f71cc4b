// The shell's filter-watcher timer, headless: it ticks at once and then every 120 000 ms, skips while
// the window is hidden or no rule is enabled, and asks for a scan otherwise.
#include "ui/shell/filterwatchertimer.h"

#include <QTest>

class TstFilterWatcherTimer : public QObject {
    Q_OBJECT

private slots:
    void ticksAtOnceThenEvery120Seconds();
    void tickDecides_data();
    void tickDecides();
    void followsTheWindowBetweenTicks();
    void stops();
};

void TstFilterWatcherTimer::ticksAtOnceThenEvery120Seconds() {
    int scans = 0;
    FilterWatcherTimer timer([] { return true; }, [&] { ++scans; });
    QCOMPARE(timer.interval(), 120000);
    QVERIFY(!timer.isActive());
    timer.start();
    QVERIFY(timer.isActive());
    QCOMPARE(timer.ticks(), 1);
    QCOMPARE(scans, 1);
}

void TstFilterWatcherTimer::tickDecides_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("ruleEnabled");
    QTest::addColumn<bool>("scans");
    QTest::newRow("shown, a rule enabled") << true << true << true;
    QTest::newRow("shown, no rule enabled") << true << false << false;
    QTest::newRow("hidden, a rule enabled") << false << true << false;
    QTest::newRow("hidden, no rule enabled") << false << false << false;
}

void TstFilterWatcherTimer::tickDecides() {
    QFETCH(bool, visible);
    QFETCH(bool, ruleEnabled);
    QFETCH(bool, scans);
    int asked = 0;
    int scanned = 0;
    FilterWatcherTimer timer(
        [&] {
            ++asked;
            return ruleEnabled;
        },
        [&] { ++scanned; });
    timer.setWindowVisible(visible);
    QCOMPARE(timer.tick(), scans);
    QCOMPARE(scanned, scans ? 1 : 0);
    // A hidden window does not even look at the rules.
    QCOMPARE(asked, visible ? 1 : 0);
}

// With a short interval: hidden ticks are skipped, and the first tick after the window is shown scans.
void TstFilterWatcherTimer::followsTheWindowBetweenTicks() {
    int scans = 0;
    bool enabled = false;
    FilterWatcherTimer timer([&] { return enabled; }, [&] { ++scans; }, nullptr, 20);
    timer.setWindowVisible(false);
    timer.start();
    enabled = true;
    QTRY_VERIFY(timer.ticks() >= 3);
    QCOMPARE(scans, 0);
    timer.setWindowVisible(true);
    QTRY_VERIFY(scans >= 1);
    enabled = false;
    const int before = scans;
    const int ticks = timer.ticks();
    QTRY_VERIFY(timer.ticks() >= ticks + 2);
    QCOMPARE(scans, before);
}

void TstFilterWatcherTimer::stops() {
    int scans = 0;
    FilterWatcherTimer timer([] { return true; }, [&] { ++scans; }, nullptr, 10);
    timer.start();
    timer.stop();
    QVERIFY(!timer.isActive());
    QTest::qWait(50);
    QCOMPARE(timer.ticks(), 1);
    QCOMPARE(scans, 1);
}

QTEST_MAIN(TstFilterWatcherTimer)
#include "tst_filterwatchertimer.moc"
