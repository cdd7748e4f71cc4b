// Reading with the keyboard, offscreen with the real stores over a loopback proxy, driven by keys
// and clicks as a person would: the focus comes back to the list after the jump box, the search
// field and the media of an overlay; the standard scrolling keys move the thread and the catalog;
// back and forward go through the router's history; quotes followed are retraced with
// "↩ back to No.X".
#include "../sitesnet/proxyfixture.h"
#include "catalogtesthelpers.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "sampledata/sampledata.h"
#include "sites/threadstore.h"
#include "support/viewtesthelpers.h"
#include "ui/reading/catalog/catalogpage.h"
#include "ui/reading/thread/quotetrail.h"
#include "ui/reading/thread/threadkeys.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"
#include "ui/viewstate/overlaystore.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

// Offsets are drawn on whole pixels.
#define QCOMPARE_OFFSET(actual, expected)                                                                    \
    QVERIFY2(qAbs((actual) - (expected)) < 1.5,                                                              \
             qPrintable(QStringLiteral("offset %1, expected %2").arg(actual).arg(expected)))
// Polls until the two offsets agree, evaluating both expressions afresh at each try. That lets a
// caller pass bottomY() as the target while the list is still measuring cards and its content
// height moves.
#define QTRY_COMPARE_OFFSET(actual, expected)                                                                \
    QTRY_VERIFY2(qAbs((actual) - (expected)) < 1.5,                                                          \
                 qPrintable(QStringLiteral("offset %1, expected %2").arg(actual).arg(expected)))

namespace {

// Number of the thread and of its opening post. quotingThread() also subtracts it from a post
// number to get that post's index, so the numbers must run on from here without gaps.
constexpr qint64 kOp = 990;

// 990 to 1200, where 1100 quotes 1050, 1050 quotes 1000 and 1000 quotes 990.
QByteArray quotingThread() {
    // One entry per post number in ascending order, so No.1000 is at index 10, No.1050 at 60 and
    // No.1100 at 110.
    QStringList posts = threadtest::numbered(kOp, 1200);
    const auto quoting = [&posts](qint64 no, qint64 quoted) {
        // Replaces the whole post: the quote link comes first, on a line of its own, then plain
        // text. linkPoint() later looks for that link in the drawn comment.
        posts[int(no - kOp)] = threadtest::post(
            no, kOp, threadtest::quoteOf(quoted) + QStringLiteral("<br>quoting No.%1 here").arg(quoted));
    };
    quoting(1000, 990);
    quoting(1050, 1000);
    quoting(1100, 1050);
    return threadtest::thread(posts);
}

// Catalog answer for the catalog test. It needs enough threads to overflow an 800 pixel high
// window by well over 300 pixels, because PageUp and Space are checked against that distance.
QByteArray manyThreads() {
    QStringList ops;
    for (qint64 no = 1; no <= 120; ++no)
        ops << catalogtest::op(no, QStringLiteral("Thread %1").arg(no), QStringLiteral("comment %1").arg(no));
    return catalogtest::catalog(ops);
}

} // namespace

// Each test builds its own Ui, with a fresh proxy, window and stores, so no focus, history or
// scroll offset carries over from one test to the next. Checks that depend on loading or layout
// poll with QTRY macros; those that must hold straight after a key press compare at once.
class TestReadingKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the QML types are known before the first UiRoot loads a view
    // that uses them.
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void afterTheJumpBoxTheReaderKeysStillWork();
    void searchFieldKeepsItsKeysUntilTheReaderLeavesIt();
    void scrollingKeysMoveTheThread();
    void endAndHomeInALargeUnmeasuredThread();
    void scrollingKeysMoveTheCatalog();
    void focusComesBackAfterTheContextMenu();
    void backAndForwardThroughTheHistory();
    void quotesFollowedAreRetracedWithTheBackPill();

private:
    // A running app with its proxy and window, plus helpers to find items and send input. The
    // order of the members matters: they are destroyed in reverse, so the root goes before the
    // window it was given and before the proxy that answers it.
    struct Ui {
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media")")};
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;
        qint64 threadNo;

        // The location, the document and the thread number must name the same thread, since the
        // answer is registered under threadNo while the app opens the location. The defaults open
        // the quoting thread No.990.
        explicit Ui(const QString& location = QStringLiteral("/board/g/thread/990"),
                    const QByteArray& threadDocument = quotingThread(), qint64 threadNo = kOp)
            : threadNo(threadNo) {
            // The answers are registered before the root exists, so no request of the app can
            // arrive ahead of them.
            proxy.setAnswer("/api/boards.json",
                            {200, R"({"boards":[{"board":"g","title":"Technology","ws_board":1}]})"});
            proxy.setAnswer(threadtest::threadPath("g", threadNo), {200, threadDocument});
            proxy.setAnswer(catalogtest::catalogPath("g"), {200, manyThreads()});
            root = std::make_unique<UiRoot>(proxy.host(), &window, location);
            // Waits for the stored settings to be loaded before two of them are changed, and both
            // are changed before start() brings up the views.
            QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
            settings()->setUseTriPaneLayout(false);
            // The scrolling tests read contentY directly after a key press, without retrying, so a
            // move has to reach its end at once instead of gliding there.
            settings()->setReduceMotion(true);
            // A fixed size keeps the geometry predictable: the page step is derived from the
            // list's height, and the history test clicks at the fixed point (600, 400), which must
            // lie inside the window.
            window.resize(1100, 800);
            QVERIFY(root->start());
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        // Ready means that the list is visible and the opening post has a card in it. The list
        // alone may appear while it is still empty. Gives up after 10 seconds and returns false.
        bool waitForThread() {
            return QTest::qWaitFor([this] { return list() != nullptr && card(threadNo) != nullptr; }, 10000);
        }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        [[nodiscard]] ThreadPage* page() const { return root->store<ThreadPage>(); }
        [[nodiscard]] ThreadKeys* keys() const { return root->store<ThreadKeys>(); }
        [[nodiscard]] Router* router() const { return root->store<Router>(); }
        [[nodiscard]] QQuickItem* list() const { return one(QStringLiteral("threadPostList")); }
        [[nodiscard]] QQuickItem* card(qint64 no) const { return one(QStringLiteral("p%1").arg(no)); }
        // Searches the item tree again on each call and gives null when nothing visible has the
        // name. Tests can therefore poll it both for an item to appear and for one to vanish.
        [[nodiscard]] QQuickItem* one(const QString& name) const {
            const auto found = visibleNamed(root->rootItem(), name);
            return found.isEmpty() ? nullptr : found.first();
        }
        [[nodiscard]] QQuickItem* focused() const { return window.activeFocusItem(); }
        // Whether the keyboard reads in this view: the focus is the view or inside it.
        [[nodiscard]] bool readsIn(QQuickItem* view) const {
            // isAncestorOf() is false for the item itself, so focus on the view is compared
            // separately from focus on something inside it, such as a comment text.
            QQuickItem* item = focused();
            return view != nullptr && item != nullptr && (item == view || view->isAncestorOf(item));
        }
        bool settle() { return settleLayout(window); }
        // Lays the window out before taking the centre, because a point computed from an older
        // layout could fall on a neighbouring item.
        void click(QQuickItem* item) {
            QVERIFY(item != nullptr);
            QVERIFY(settle());
            click(centreOf(item));
        }
        // Takes window coordinates and moves the pointer there first, so hover handling sees it
        // arrive before the button goes down.
        void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
            QTest::mouseMove(&window, at);
            QTest::mouseClick(&window, button, {}, at);
        }
        void key(int key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(&window, Qt::Key(key), modifiers);
        }
        // Sends one key click per character, to whatever has the focus. toLatin1() turns
        // characters outside Latin-1 into 0, so the text has to stay within that set.
        void type(const QString& text) {
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
        // The offset is read as a property by name, as the C++ classes of Qt Quick's views are not
        // public API.
        [[nodiscard]] static double contentY(QQuickItem* view) {
            return view->property("contentY").toDouble();
        }
        // The offset at which the view rests at its top. The top margin lies before the content,
        // so with originY 0 and a margin of 60 this is -60, not 0. originY can shift as a view
        // creates and measures items, so call this again after a long move.
        [[nodiscard]] static double topY(QQuickItem* view) {
            return view->property("originY").toDouble() - view->property("topMargin").toDouble();
        }
        // The largest resting offset: the end of the content plus the bottom margin, less one view
        // height. With originY 0, content 5000, margin 20 and height 800 it is 4220. The content
        // height is partly an estimate until the items are measured, so the value may change.
        [[nodiscard]] static double bottomY(QQuickItem* view) {
            return view->property("originY").toDouble() + view->property("contentHeight").toDouble() +
                   view->property("bottomMargin").toDouble() - view->height();
        }
        // True when some part of the card overlaps the list, even a single pixel row. A view
        // creates cards just around what it shows, so a post far away has no card and counts as
        // out of view.
        [[nodiscard]] bool inView(qint64 no) const {
            QQuickItem* item = card(no);
            if (item == nullptr || list() == nullptr)
                return false;
            const QRectF box = item->mapRectToItem(list(), item->boundingRect());
            return box.bottom() > 0 && box.top() < list()->height();
        }
        // The middle of where the anchor with this target is drawn in the text.
        QPoint linkPoint(QQuickItem* text, const QString& target) {
            // The text has to have its final size and place first, as both the scan and the
            // mapping to the window depend on them.
            settle();
            QRectF box;
            // The text item offers no rectangle for a link, just linkAt() for one point, so the
            // area is sampled every second pixel in both directions and the hits are joined. Hits
            // from x 11 to 89 and y 3 to 17 give a box of 79 by 15 with its centre at (50.5,
            // 10.5).
            for (qreal y = 1; y < text->height(); y += 2) {
                for (qreal x = 1; x < text->width(); x += 2) {
                    QString link;
                    QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                              Q_ARG(qreal, y));
                    if (link == target)
                        box = box.united(QRectF(x, y, 1, 1));
                }
            }
            // A null point tells the caller that the link was not found. Otherwise the centre is
            // mapped to the scene, whose coordinates the click uses.
            return box.isEmpty() ? QPoint() : text->mapToScene(box.center()).toPoint();
        }
    };
};

void TestReadingKeys::afterTheJumpBoxTheReaderKeysStillWork() {
    Ui ui;
    QVERIFY(ui.waitForThread());
    QTRY_VERIFY(ui.readsIn(ui.list()));

    // Opened and closed with Escape: J moves again, and a typed "j" goes nowhere near the box.
    ui.click(ui.one("jumpToggle"));
    QTRY_VERIFY(ui.one("jumpField") != nullptr);
    // The field being visible is not enough: the characters typed next go to the focused item, so
    // the test waits until that is the input itself.
    QTRY_VERIFY(ui.focused() != nullptr && ui.focused()->objectName() == "jumpFieldInput");
    ui.type("12");
    QCOMPARE(ui.keys()->jumpText(), QStringLiteral("12"));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!ui.keys()->jumpBoxOpen());
    QTRY_VERIFY(ui.readsIn(ui.list()));
    // No post has been focused yet, so the first J picks the opening post, No.990, and the second
    // moves on to 991.
    ui.type("j");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(990));
    ui.type("j");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(991));
    // Empty on two counts: closing the box dropped the "12", and the two letters typed since went
    // to the list.
    QVERIFY(ui.keys()->jumpText().isEmpty());

    // Closed by a jump with Enter: the keys go on from the post it landed on.
    ui.click(ui.one("jumpToggle"));
    QTRY_VERIFY(ui.one("jumpField") != nullptr);
    ui.type("1150");
    ui.key(Qt::Key_Return);
    QTRY_VERIFY(!ui.keys()->jumpBoxOpen());
    QCOMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(1150));
    QTRY_VERIFY(ui.readsIn(ui.list()));
    ui.type("j");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(1151));
    // Both presses count from 1151, where the J before left the reader: 1150, then 1149.
    ui.type("k");
    ui.type("k");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(1149));

    // Closed with its own toggle: the same.
    ui.click(ui.one("jumpToggle"));
    QTRY_VERIFY(ui.one("jumpField") != nullptr);
    ui.click(ui.one("jumpToggle"));
    QTRY_VERIFY(!ui.keys()->jumpBoxOpen());
    QTRY_VERIFY(ui.readsIn(ui.list()));
    // Opening and closing the box without a jump leaves the focused post at 1149, so J goes to
    // 1150.
    ui.type("j");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(1150));
}

void TestReadingKeys::searchFieldKeepsItsKeysUntilTheReaderLeavesIt() {
    Ui ui;
    QVERIFY(ui.waitForThread());
    auto* threads = ui.root->store<ThreadStore>();
    ui.click(ui.one("threadSearch"));
    QTRY_VERIFY(ui.focused() != nullptr && ui.focused()->objectName() == "searchInput");
    // Letters, Space, Home, End, Delete and Backspace are the text's ("some words" is in every reply).
    ui.type("some");
    ui.key(Qt::Key_Space);
    ui.type("w");
    QCOMPARE(threads->searchText(), QStringLiteral("some w"));
    // Home puts the cursor before the "s", which Delete then removes: "some w" becomes "ome w".
    // End and Backspace then take the last letter and leave "ome ", so the result is right only if
    // the field handled all four keys.
    ui.key(Qt::Key_Home);
    ui.key(Qt::Key_Delete);
    QCOMPARE(threads->searchText(), QStringLiteral("ome w"));
    ui.key(Qt::Key_End);
    ui.key(Qt::Key_Backspace);
    QCOMPARE(threads->searchText(), QStringLiteral("ome "));
    // "ome " is still part of "some words", so the search keeps finding replies and there is a
    // list whose offset can be watched.
    QTRY_VERIFY(ui.list() != nullptr);
    const double top = Ui::contentY(ui.list());
    // A single-line field has no use for these two keys, yet they must not slip through to the
    // list while the reader is typing.
    ui.key(Qt::Key_PageDown);
    ui.key(Qt::Key_Down);
    QVERIFY(ui.settle());
    QCOMPARE_OFFSET(Ui::contentY(ui.list()), top);
    QCOMPARE(ui.page()->focusedPostNo(), std::nullopt);
    // The Backspace above deleted a letter and did not also go back in the history.
    QCOMPARE(ui.router()->path(), QStringLiteral("/board/g/thread/990"));

    // The first Escape clears the search, the second leaves the field for the list.
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(threads->searchText().isEmpty());
    // The search was cleared but the field keeps the focus, so the reader can type a new search at
    // once.
    QVERIFY(!ui.readsIn(ui.list()));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(ui.readsIn(ui.list()));
    ui.type("j");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(990));

    // A press on the posts leaves the field as well.
    ui.click(ui.one("threadSearch"));
    QTRY_VERIFY(ui.focused() != nullptr && ui.focused()->objectName() == "searchInput");
    ui.click(ui.card(992));
    QTRY_VERIFY(ui.readsIn(ui.list()));
    // A scrolling key shows that the list really receives keys again after the press, beyond
    // merely holding the focus.
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(ui.list()), Ui::bottomY(ui.list()));
}

void TestReadingKeys::scrollingKeysMoveTheThread() {
    Ui ui;
    QVERIFY(ui.waitForThread());
    QQuickItem* list = ui.list();
    QTRY_VERIFY(ui.readsIn(list));
    QVERIFY(ui.settle());
    const double top = Ui::topY(list);
    QCOMPARE_OFFSET(Ui::contentY(list), top);
    const double inset = list->property("topMargin").toDouble();
    const double step = 48; // 3 * Theme.rootPixelSize at font scale 1
    // A page is the visible height without the strip under the top margin and less one line step,
    // so 48 pixels of the old view stay in sight. A list 700 high with an inset of 60 moves by 700
    // - 60 - 48 = 592.
    const double page = list->height() - inset - step;

    // Each key moves the list from where it is.
    const auto moves = [&ui, list](int key, Qt::KeyboardModifiers modifiers, double by) {
        // Read before the key, so a move is judged by its own distance and not by a running total.
        const double from = Ui::contentY(list);
        ui.key(key, modifiers);
        QCOMPARE_OFFSET(Ui::contentY(list), from + by);
    };
    moves(Qt::Key_Down, {}, step);
    moves(Qt::Key_Down, {}, step);
    moves(Qt::Key_Up, {}, -step);
    moves(Qt::Key_PageDown, {}, page);
    moves(Qt::Key_Space, {}, page);
    moves(Qt::Key_Space, Qt::ShiftModifier, -page);
    moves(Qt::Key_PageUp, {}, -page);
    // The seven moves above add up to one step below the top, as the pages cancel out and two
    // Downs less one Up remain. The first Up reaches the top and the second has nowhere to go.
    ui.key(Qt::Key_Up);
    ui.key(Qt::Key_Up);
    QCOMPARE_OFFSET(Ui::contentY(list), top); // stops at the top

    // End: the last post at the bottom; Home: the opening post under the header.
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    // Jumping to the end makes the list create and measure new cards, so the last post may take a
    // few passes to appear.
    QTRY_VERIFY(ui.inView(1200));
    QTRY_COMPARE_OFFSET(Ui::contentY(list), Ui::bottomY(list));
    QVERIFY(list->property("atYEnd").toBool());
    ui.key(Qt::Key_Down);
    QCOMPARE_OFFSET(Ui::contentY(list), Ui::bottomY(list));
    ui.key(Qt::Key_Home);
    QVERIFY(ui.settle());
    // Asks for the top again instead of using the earlier value, since originY may have moved
    // during the trip to the end.
    QTRY_COMPARE_OFFSET(Ui::contentY(list), Ui::topY(list));
    QVERIFY(ui.inView(kOp));

    // The keys reach the list from inside a card too (a press in the comment text).
    QQuickItem* text = findNamed(ui.card(992), "commentText");
    if (text != nullptr) {
        ui.click(text);
        QTRY_VERIFY(ui.readsIn(list));
        ui.key(Qt::Key_PageDown);
        QCOMPARE_OFFSET(Ui::contentY(list), Ui::topY(list) + page);
    }

    // The compact layout scrolls the same way.
    ui.page()->setViewMode("compact");
    // The compact layout is another item under another name. It is looked up anew, and it has to
    // receive the focus by itself, without a click.
    QTRY_VERIFY(ui.one("threadCompactList") != nullptr);
    QQuickItem* compact = ui.one("threadCompactList");
    QTRY_VERIFY(ui.readsIn(compact));
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(compact), Ui::bottomY(compact));
    ui.key(Qt::Key_Home);
    QTRY_COMPARE_OFFSET(Ui::contentY(compact), Ui::topY(compact));
}

void TestReadingKeys::endAndHomeInALargeUnmeasuredThread() {
    // 10,000 posts, most never measured: End still lands on the last one, Home on the first.
    Ui ui(QStringLiteral("/board/g/thread/10000"), SampleData::largeThreadJson(10000), 10000);
    QVERIFY(ui.waitForThread());
    QQuickItem* list = ui.list();
    QTRY_VERIFY(ui.readsIn(list));
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_VERIFY(ui.inView(19999));
    QTRY_COMPARE_OFFSET(Ui::contentY(list), Ui::bottomY(list));
    QVERIFY(list->property("atYEnd").toBool());
    const QQuickItem* last = ui.card(19999);
    const QRectF box = last->mapRectToItem(list, last->boundingRect());
    // The offset alone could match a wrong estimate of the content height, so the card itself is
    // measured too: its lower edge must lie within the last 100 pixels of the list. For a height
    // of 700 that is above 600 and at most 700.
    QVERIFY2(box.bottom() <= list->height() && box.bottom() > list->height() - 100,
             qPrintable(QString::number(box.bottom())));
    ui.key(Qt::Key_Home);
    QVERIFY(ui.settle());
    QTRY_VERIFY(ui.inView(10000));
    QTRY_COMPARE_OFFSET(Ui::contentY(list), Ui::topY(list));
}

void TestReadingKeys::scrollingKeysMoveTheCatalog() {
    Ui ui(QStringLiteral("/board/g"));
    QTRY_VERIFY(ui.one("catalogGrid") != nullptr);
    QQuickItem* grid = ui.one("catalogGrid");
    QTRY_VERIFY(ui.readsIn(grid));
    QVERIFY(ui.settle());
    const double top = Ui::topY(grid);
    QCOMPARE_OFFSET(Ui::contentY(grid), top);
    ui.key(Qt::Key_Down);
    QCOMPARE_OFFSET(Ui::contentY(grid), top + 48);
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(grid), Ui::bottomY(grid));
    ui.key(Qt::Key_PageUp);
    // Just a lower bound, as the exact page step is already checked on the thread.
    QVERIFY(Ui::contentY(grid) < Ui::bottomY(grid) - 300);
    ui.key(Qt::Key_Home);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(grid), Ui::topY(grid));

    // After the catalog's search field, a press on the cards' gaps gives the keys back.
    ui.click(ui.one("catalogSearch"));
    QTRY_VERIFY(ui.focused() != nullptr && ui.focused()->objectName() == "searchInput");
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    // End moved the cursor in the search field, and the grid stayed at its top.
    QCOMPARE_OFFSET(Ui::contentY(grid), Ui::topY(grid));
    // Nothing was typed, so there is no search to clear and a single Escape leaves the field.
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(ui.readsIn(grid));
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(grid), Ui::bottomY(grid));

    // The list layout too.
    ui.root->store<CatalogPage>()->pickViewMode("list");
    QTRY_VERIFY(ui.one("catalogList") != nullptr);
    QQuickItem* list = ui.one("catalogList");
    // Changing the layout replaces the focused grid, and the new list must take the keys over
    // without a click.
    QTRY_VERIFY(ui.readsIn(list));
    ui.key(Qt::Key_Space);
    QVERIFY(Ui::contentY(list) > Ui::topY(list) + 300);
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(list), Ui::bottomY(list));
}

void TestReadingKeys::focusComesBackAfterTheContextMenu() {
    Ui ui;
    QVERIFY(ui.waitForThread());
    QTRY_VERIFY(ui.readsIn(ui.list()));
    // A post's menu takes the keys while it is open (Escape closes it), then gives them back.
    ui.click(centreOf(ui.card(991)), Qt::RightButton);
    auto* overlays = ui.root->store<OverlayStore>();
    QTRY_VERIFY(overlays->isContextMenuOpen());
    QTRY_VERIFY(!ui.readsIn(ui.list()));
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(!overlays->isContextMenuOpen());
    QTRY_VERIFY(ui.readsIn(ui.list()));
    ui.key(Qt::Key_End);
    QVERIFY(ui.settle());
    QTRY_COMPARE_OFFSET(Ui::contentY(ui.list()), Ui::bottomY(ui.list()));
}

void TestReadingKeys::backAndForwardThroughTheHistory() {
    Ui ui;
    QVERIFY(ui.waitForThread());
    const QString thread = QStringLiteral("/board/g/thread/990");
    ui.router()->navigate(QStringLiteral("/settings"));
    // Waiting until the thread's list is gone gives the later waitForThread() calls their meaning:
    // they show that going back builds the view again.
    QTRY_VERIFY(ui.one("threadPostList") == nullptr);

    // The history holds two entries from here on, the thread and the settings, and the keys just
    // move between them: Alt+Left to the thread, Alt+Right to the settings, Backspace to the
    // thread again.
    ui.key(Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(ui.router()->path(), thread);
    QVERIFY(ui.waitForThread());
    ui.key(Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(ui.router()->path(), QStringLiteral("/settings"));
    ui.key(Qt::Key_Backspace);
    QTRY_COMPARE(ui.router()->path(), thread);
    QVERIFY(ui.waitForThread());

    // The mouse's back and forward buttons.
    ui.click(QPoint(600, 400), Qt::ForwardButton);
    QTRY_COMPARE(ui.router()->path(), QStringLiteral("/settings"));
    ui.click(QPoint(600, 400), Qt::BackButton);
    QTRY_COMPARE(ui.router()->path(), thread);
    QVERIFY(ui.waitForThread());
    QVERIFY(!ui.router()->canGoBack());

    // Backspace in a text field deletes; at the start of the history it does nothing.
    ui.click(ui.one("threadSearch"));
    QTRY_VERIFY(ui.focused() != nullptr && ui.focused()->objectName() == "searchInput");
    ui.type("ab");
    ui.key(Qt::Key_Backspace);
    // One of two letters is left, so the key went to the text. The path alone would prove little
    // here, as there is no earlier entry to go back to.
    QCOMPARE(ui.root->store<ThreadStore>()->searchText(), QStringLiteral("a"));
    QCOMPARE(ui.router()->path(), thread);
    QVERIFY(ui.router()->canGoForward());
    // Emptying the field first lets the one Escape leave it. With text still in it, Escape would
    // just clear the search.
    ui.key(Qt::Key_Backspace);
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(ui.readsIn(ui.list()));
    ui.key(Qt::Key_Backspace);
    QCOMPARE(ui.router()->path(), thread);
}

void TestReadingKeys::quotesFollowedAreRetracedWithTheBackPill() {
    Ui ui;
    QVERIFY(ui.waitForThread());
    auto* trail = ui.root->store<QuoteTrail>();
    QVERIFY(ui.one("quoteBackPill") == nullptr);

    // 1100 quotes 1050, which quotes 1000, which quotes 990: follow all three.
    ui.page()->scrollToPost(1100);
    QTRY_VERIFY(ui.inView(1100));
    const auto follow = [&ui](qint64 from, qint64 quoted) {
        QTRY_VERIFY(ui.inView(from));
        QVERIFY(ui.settle());
        // The link's position is taken in window coordinates, so the list has to be at rest: if it
        // moved between finding the point and clicking, the press would miss the link.
        QTest::qWait(300);
        QVERIFY(ui.settle());
        QQuickItem* text = findNamed(ui.card(from), "commentText");
        QVERIFY(text != nullptr);
        const QPoint at = ui.linkPoint(text, QStringLiteral("q:%1").arg(quoted));
        QVERIFY(!at.isNull());
        ui.click(at);
        QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(quoted));
        QTRY_VERIFY(ui.inView(quoted));
    };
    follow(1100, 1050);
    QTRY_VERIFY(ui.one("quoteBackPill") != nullptr);
    // The pill names the post the reader came from, No.1100, not the quoted post now in focus.
    QVERIFY(visibleTexts(ui.one("quoteBackPill")).contains(QStringLiteral("↩ back to No.1100")));
    follow(1050, 1000);
    follow(1000, 990);
    // The trail keeps the posts that were left, oldest first, and its last entry is the one named
    // on the pill. No.990 is missing because it was reached but not left.
    QCOMPARE(trail->trail(), (QList<qint64>{1100, 1050, 1000}));
    QVERIFY(visibleTexts(ui.one("quoteBackPill")).contains(QStringLiteral("↩ back to No.1000")));

    // Three presses retrace them.
    for (const qint64 back : {1000, 1050, 1100}) {
        // A press returns to the newest entry and removes it, so the order is the reverse of the
        // trail. After the third press the trail is empty and the pill goes away.
        ui.click(ui.one("quoteBackPill"));
        QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(back));
        QTRY_VERIFY(ui.inView(back));
    }
    QTRY_VERIFY(ui.one("quoteBackPill") == nullptr);
    // The keys still read in the list.
    QTRY_VERIFY(ui.readsIn(ui.list()));
    // Counts on from No.1100, where the last press landed, which shows that pressing the pill
    // neither kept the keyboard nor lost the reader's place.
    ui.type("j");
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(1101));
}

// Creates the GUI application that a QQuickWindow needs before it runs the tests.
QTEST_MAIN(TestReadingKeys)
#include "tst_readingkeys.moc"
