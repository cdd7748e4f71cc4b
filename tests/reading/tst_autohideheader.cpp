// The auto-hiding header controller as tables of scroll sequences: each step is a time in
// milliseconds and a scroll offset, and the header's visibility after every step.
#include "ui/viewstate/autohideheader.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Both numbers are absolute: `at` is a reading of the fake clock and `offset` a scroll position.
// The controller has to work out distances itself, so {1016, 60} followed by {1032, 120} means 60
// px down in 16 ms.
struct Step {
    qint64 at;
    double offset;
    bool visible;
};

} // namespace

// QtTest columns need a metatype for a custom type. The macro specialises a Qt template, so it
// stands outside the anonymous namespace and before the first `addColumn`.
Q_DECLARE_METATYPE(QList<Step>)

class TestAutoHideHeader : public QObject {
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void resetShowsAndStartsACooldown();
    void profilesCarryTheirThresholds();
};

void TestAutoHideHeader::sequences_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QList<Step>>("steps");
    // The clock starts at 1000; the last toggle counts as 0, so no cooldown at first.

    QTest::newRow("steady scroll down hides once past both thresholds")
        << "catalog" << QList<Step>{{1016, 60, true}, {1032, 120, true}, {1048, 180, false}};
    // The distance passes 124 px at offset 150, yet the header stays, even at 168. The row above
    // hides at 180.
    QTest::newRow("not before the minimum offset")
        << "catalog"
        << QList<Step>{{1016, 50, true}, {1032, 100, true}, {1048, 150, true}, {1064, 168, true}};
    // Each step covers 100 px in two seconds, so the total of 400 px is far past the distance
    // threshold and slowness alone keeps the header.
    QTest::newRow("slow creeping never hides")
        << "catalog"
        << QList<Step>{{3000, 100, true}, {5000, 200, true}, {7000, 300, true}, {9000, 400, true}};
    // The step from 130 to 300 is 170 px, over the limit of 140. Afterwards only 30 + 30 px count,
    // which is too little to hide.
    QTest::newRow("a jump is ignored and resets the distances")
        << "catalog"
        << QList<Step>{{1016, 130, true}, {1032, 300, true}, {1048, 330, true}, {1064, 360, true}};
    QTest::newRow("jitter below epsilon is ignored")
        << "catalog" << QList<Step>{{1016, 100, true}, {1032, 101, true}, {1048, 101.5, true}};
    QTest::newRow("scroll up shows after the up threshold, not during the cooldown")
        << "catalog"
        << QList<Step>{{1016, 60, true},   {1032, 120, true},  {1048, 180, false}, {1064, 300, false},
                       {1100, 400, false}, {1500, 360, false}, {1516, 310, true}};
    // Going from 180 to 30 is a 150 px jump, but being near the top wins over the jump rule.
    QTest::newRow("near the top always shows")
        << "catalog"
        << QList<Step>{{1016, 60, true}, {1032, 120, true}, {1048, 180, false}, {1400, 30, true}};
    // The first 200 px are a jump. Then 60 px down, 10 px up and 80 px down leave 80, not 140, so
    // hiding waits for the next 70 px.
    QTest::newRow("a scroll up restarts the down distance") << "catalog"
                                                            << QList<Step>{{1016, 200, true},
                                                                           {1032, 260, true},
                                                                           {1048, 250, true},
                                                                           {1064, 330, true},
                                                                           {1080, 400, false}};
    QTest::newRow("thread view tolerates larger steps")
        << "thread" << QList<Step>{{1016, 100, true}, {1032, 250, false}};
    QTest::newRow("the same step is a jump in the catalog")
        << "catalog" << QList<Step>{{1016, 100, true}, {1032, 250, true}};
}

void TestAutoHideHeader::sequences() {
    QFETCH(QString, profile);
    QFETCH(QList<Step>, steps);
    // Declared before the header, because the clock lambda keeps a reference to it.
    qint64 now = 1000;
    AutoHideHeader header;
    header.setClock([&now] { return now; });
    header.setProfile(profile);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        now = steps[i].at;
        header.handleScrollTop(steps[i].offset);
        QVERIFY2(header.headerVisible() == steps[i].visible, qPrintable(QStringLiteral("step %1").arg(i)));
    }
}

void TestAutoHideHeader::resetShowsAndStartsACooldown() {
    qint64 now = 1000;
    AutoHideHeader header;
    header.setClock([&now] { return now; });
    QSignalSpy changes(&header, &AutoHideHeader::headerVisibleChanged);
    for (double offset : {60.0, 120.0, 180.0, 240.0}) {
        now += 16;
        header.handleScrollTop(offset);
    }
    QVERIFY(!header.headerVisible());
    now += 1000;
    header.resetHeader();
    QVERIFY(header.headerVisible());
    // One change for hiding at offset 180 and one for the reset.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(header.direction(), AutoHideHeader::Direction::None);
    // Offsets count from 0 again; a quick scroll right after the reset is inside the cooldown.
    for (double offset : {60.0, 120.0, 180.0, 240.0}) {
        now += 16;
        header.handleScrollTop(offset);
    }
    QVERIFY(header.headerVisible());
    // Lets the cooldown run out: the last step comes 512 ms after the reset.
    now += 400;
    for (double offset : {300.0, 360.0, 420.0}) {
        now += 16;
        header.handleScrollTop(offset);
    }
    QVERIFY(!header.headerVisible());
}

void TestAutoHideHeader::profilesCarryTheirThresholds() {
    AutoHideHeader header;
    // Read before a profile is set, so these are the defaults.
    QCOMPARE(header.params().hideAfterDownPx, 124);
    QCOMPARE(header.params().ignoreLargeDeltaPx, 140);
    header.setProfile(QStringLiteral("thread"));
    QCOMPARE(header.params().hideAfterDownPx, 128);
    QCOMPARE(header.params().showAfterUpPx, 72);
    QCOMPARE(header.params().minScrollTopToHide, 160);
    QCOMPARE(header.params().ignoreLargeDeltaPx, 220);
}

QTEST_GUILESS_MAIN(TestAutoHideHeader)
#include "tst_autohideheader.moc"
