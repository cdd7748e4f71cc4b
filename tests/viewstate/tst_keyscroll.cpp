// The scrolling keys as a table: where each key takes a view of 1000 px showing a 5000 px list
// with a 120 px floating header (offsets from -120 at the top to 4000 at the bottom).
#include "ui/viewstate/keyscroll.h"

#include <QTest>

class TestKeyScroll : public QObject {
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
    void aShortViewStillPagesOneStep();
};

namespace {

keyscroll::View viewAt(double contentY) {
    keyscroll::View view;
    view.contentY = contentY;
    view.minY = -120;
    view.maxY = 4000;
    view.height = 1000;
    view.topInset = 120;
    view.step = 48;
    return view;
}

} // namespace

void TestKeyScroll::moves_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("edge");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int top = int(keyscroll::Edge::Top);
    const int bottom = int(keyscroll::Edge::Bottom);
    const int no = int(keyscroll::Edge::None);
    // A page is the 880 px below the header less one 48 px step of overlap: 832 px.
    QTest::newRow("Down") << 500.0 << int(Qt::Key_Down) << none << true << 548.0 << no;
    QTest::newRow("Up") << 500.0 << int(Qt::Key_Up) << none << true << 452.0 << no;
    QTest::newRow("Up at the top stays") << -120.0 << int(Qt::Key_Up) << none << true << -120.0 << no;
    QTest::newRow("Down near the bottom stops there")
        << 3980.0 << int(Qt::Key_Down) << none << true << 4000.0 << no;
    QTest::newRow("Page Down") << 500.0 << int(Qt::Key_PageDown) << none << true << 1332.0 << no;
    QTest::newRow("Page Up") << 1332.0 << int(Qt::Key_PageUp) << none << true << 500.0 << no;
    QTest::newRow("Page Up near the top stops at it")
        << 300.0 << int(Qt::Key_PageUp) << none << true << -120.0 << no;
    QTest::newRow("Space pages down") << 500.0 << int(Qt::Key_Space) << none << true << 1332.0 << no;
    QTest::newRow("Shift+Space pages up") << 1332.0 << int(Qt::Key_Space) << shift << true << 500.0 << no;
    QTest::newRow("Home") << 2500.0 << int(Qt::Key_Home) << none << true << -120.0 << top;
    QTest::newRow("End") << 500.0 << int(Qt::Key_End) << none << true << 4000.0 << bottom;
    QTest::newRow("Ctrl+Home") << 2500.0 << int(Qt::Key_Home) << ctrl << true << -120.0 << top;
    QTest::newRow("Ctrl+End") << 500.0 << int(Qt::Key_End) << ctrl << true << 4000.0 << bottom;
    QTest::newRow("keypad Down") << 500.0 << int(Qt::Key_Down) << int(Qt::KeypadModifier) << true << 548.0
                                 << no;
    // Not scrolling keys: selection, word moves, the history and letters stay with their owners.
    QTest::newRow("Shift+Down") << 500.0 << int(Qt::Key_Down) << shift << false << 0.0 << no;
    QTest::newRow("Ctrl+Down") << 500.0 << int(Qt::Key_Down) << ctrl << false << 0.0 << no;
    QTest::newRow("Alt+Up") << 500.0 << int(Qt::Key_Up) << int(Qt::AltModifier) << false << 0.0 << no;
    QTest::newRow("Shift+Page Down") << 500.0 << int(Qt::Key_PageDown) << shift << false << 0.0 << no;
    QTest::newRow("Shift+End") << 500.0 << int(Qt::Key_End) << shift << false << 0.0 << no;
    QTest::newRow("Ctrl+Space") << 500.0 << int(Qt::Key_Space) << ctrl << false << 0.0 << no;
    QTest::newRow("Left") << 500.0 << int(Qt::Key_Left) << none << false << 0.0 << no;
    QTest::newRow("j") << 500.0 << int(Qt::Key_J) << none << false << 0.0 << no;
}

void TestKeyScroll::moves() {
    QFETCH(double, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, moves);
    QFETCH(double, to);
    QFETCH(int, edge);
    const std::optional<keyscroll::Move> move = keyscroll::moveFor(key, modifiers, viewAt(from));
    QCOMPARE(move.has_value(), moves);
    if (!move)
        return;
    QCOMPARE(move->contentY, to);
    QCOMPARE(int(move->edge), edge);
}

void TestKeyScroll::aShortViewStillPagesOneStep() {
    keyscroll::View view = viewAt(500);
    view.height = 100; // smaller than the header and a step
    QCOMPARE(keyscroll::pageOf(view), 48.0);
    QCOMPARE(keyscroll::moveFor(Qt::Key_PageDown, Qt::NoModifier, view)->contentY, 548.0);
    // A list shorter than its view has its bottom at its top.
    view.maxY = -400;
    QCOMPARE(keyscroll::moveFor(Qt::Key_End, Qt::NoModifier, view)->contentY, -120.0);
    QCOMPARE(keyscroll::moveFor(Qt::Key_Down, Qt::NoModifier, view)->contentY, -120.0);
}

QTEST_GUILESS_MAIN(TestKeyScroll)
#include "tst_keyscroll.moc"
