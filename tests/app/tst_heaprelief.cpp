// Giving free heap back: once after a busy spell of frames when the window goes still, not while
// frames keep coming, and not for the few frames of a blinking cursor.
#include "app/heaprelief.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

class TestHeapRelief : public QObject {
    Q_OBJECT
private slots:
    void reliefFollowsABusySpellOnlyOnceStill();
};

namespace {

// Draws frames one after another for `ms`, as scrolling does.
void drawFramesFor(QQuickWindow& window, int ms) {
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, &window, [&window] { window.update(); });
    frames.start(5);
    QTest::qWait(ms);
}

} // namespace

void TestHeapRelief::reliefFollowsABusySpellOnlyOnceStill() {
    QQuickWindow window;
    window.resize(200, 200);
    HeapRelief relief(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Frames that keep coming: no relief while they do.
    drawFramesFor(window, 2600);
    QCOMPARE(relief.reliefCount(), 0);
    // Still after the spell: one relief.
    QTRY_COMPARE_WITH_TIMEOUT(relief.reliefCount(), 1, 5000);
    // A few frames, as a blinking cursor draws, are no busy spell.
    for (int i = 0; i < 3; ++i) {
        window.update();
        QTest::qWait(300);
    }
    QTest::qWait(2500);
    QCOMPARE(relief.reliefCount(), 1);
}

QTEST_MAIN(TestHeapRelief)
#include "tst_heaprelief.moc"
