// The thread view offscreen with the real stores over a loopback proxy, driven as a person would:
// reader keys and typing, the jump box, layouts, the resume banner and the new-posts pill, where
// jumps land in a 10,000-post thread, and a refresh that must not move what the reader sees.
#include "../sitesnet/proxyfixture.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "sampledata/sampledata.h"
#include "sites/threadstore.h"
#include "support/viewtesthelpers.h"
#include "ui/library/history/historystore.h"
#include "ui/library/stats/statsstore.h"
#include "ui/reading/thread/threaditemlistmodel.h"
#include "ui/reading/thread/threadkeys.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace threadtest;
using namespace viewtest;

namespace {

// Number of the thread most tests open. The literal 990 in their locations, card names and history
// ids has to stay in step with it.
constexpr qint64 kOp = 990;

} // namespace

// Each test builds its own Ui around a thread given as JSON, acts through keys, clicks or store
// calls, and checks both the stores and the items on screen. QTRY checks wait for results that
// arrive through the event loop, while plain QVERIFY and QCOMPARE read the state at once.
class TestThreadView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void readerKeysMoveTheFocusButNotWhileTyping();
    void jumpBoxAsAPerson();
    void layoutsAndTheTextOnlyGallery();
    void resumeBannerAndNewPostsPill();
    void jumpsLandInALargeUnmeasuredThread_data();
    void jumpsLandInALargeUnmeasuredThread();
    void refreshKeepsWhatTheReaderSees_data();
    void refreshKeepsWhatTheReaderSees();
    void linkWithAnAnchorOpensAtThePost();
    void readingPositionIsTheLastCardSeen();
    void leavingTheThreadAsksNothingElse_data();
    void leavingTheThreadAsksNothingElse();

private:
    // One running app per test. Members are destroyed in reverse order, so the root goes first,
    // while the window and the proxy it was built with still exist; keep it declared last.
    struct Ui {
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media")")};
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;

        // The proxy answers are in place before the root exists, so the first requests already
        // find them. The number in the location, the first post of the JSON and threadNo must
        // agree, because the constructor ends by waiting for the card of threadNo.
        explicit Ui(const QByteArray& thread, const QString& location = QStringLiteral("/board/g/thread/990"),
                    const std::function<void(UiRoot&)>& configure = {}, qint64 threadNo = kOp) {
            proxy.setAnswer("/api/boards.json",
                            {200, R"({"boards":[{"board":"g","title":"Technology","ws_board":1}]})"});
            proxy.setAnswer(threadPath("g", threadNo), {200, thread});
            root = std::make_unique<UiRoot>(proxy.host(), &window, location);
            // Settings are changed only once their stored values have loaded, so a late load
            // cannot overwrite what is set here.
            QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
            settings()->setUseTriPaneLayout(false);
            settings()->setReduceMotion(true);
            // Runs after the two defaults above, so a test can override them, and before start(),
            // so anything it stores is there when the thread first opens.
            if (configure)
                configure(*root);
            // Positions and the number of cards in view depend on this size; the bounds in
            // readingPositionIsTheLastCardSeen assume it.
            window.resize(1100, 800);
            QVERIFY(root->start());
            // A plain QQuickWindow does not resize the items placed in it, so the root item gets
            // its size by hand.
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(QTest::qWaitFor(
                [this, threadNo] { return list() != nullptr && card(threadNo) != nullptr; }, 10000));
        }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        [[nodiscard]] ThreadPage* page() const { return root->store<ThreadPage>(); }
        [[nodiscard]] ThreadKeys* keys() const { return root->store<ThreadKeys>(); }
        [[nodiscard]] QQuickItem* list() const { return findNamed(root->rootItem(), "threadPostList"); }
        // Looks the card up afresh by its name, such as "p990", and gives null when no visible
        // item has it. Scrolling can create and drop cards, so call it again rather than keep the
        // pointer.
        [[nodiscard]] QQuickItem* card(qint64 no) const {
            const auto found = visibleNamed(root->rootItem(), QStringLiteral("p%1").arg(no));
            return found.isEmpty() ? nullptr : found.first();
        }
        // Null stands for "not on screen", which tests use to wait for a banner or pill to appear
        // or to go away.
        [[nodiscard]] QQuickItem* one(const QString& name) const {
            const auto found = visibleNamed(root->rootItem(), name);
            return found.isEmpty() ? nullptr : found.first();
        }
        bool settle() { return settleLayout(window); }
        // Layout settles before the centre is worked out, since an item still moving would be
        // clicked at an old position.
        void click(QQuickItem* item) {
            QVERIFY(item != nullptr);
            QVERIFY(settle());
            QTest::mouseMove(&window, centreOf(item));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
        void key(char key) { QTest::keyClick(&window, key); }
        // Works for Latin-1 text only; toLatin1() turns other characters into 0.
        void type(const QString& text) {
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
        // The card's box in the list's coordinates.
        [[nodiscard]] QRectF boxOf(qint64 no) const {
            // Zero is the list's top edge and list()->height() its bottom edge, however far it is
            // scrolled. A missing card or list gives an empty rectangle, which isValid() reports
            // as false.
            QQuickItem* item = card(no);
            return item == nullptr || list() == nullptr ? QRectF()
                                                        : item->mapRectToItem(list(), item->boundingRect());
        }
        // A partly visible card counts: one reaching from -50 to 20 is in view, one whose bottom
        // is exactly 0 is not.
        [[nodiscard]] bool inView(qint64 no) const {
            const QRectF box = boxOf(no);
            return list() != nullptr && box.isValid() && box.bottom() > 0 && box.top() < list()->height();
        }
    };
};

void TestThreadView::readerKeysMoveTheFocusButNotWhileTyping() {
    Ui ui(threadtest::thread(numbered(kOp, 1030)));
    // With no post focused yet, the first "j" lands on the opening post, and the two below step on
    // through 991 to 992.
    ui.key('j');
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(990));
    QTRY_VERIFY(ui.card(990)->property("highlighted").toBool());
    ui.key('j');
    ui.key('j');
    QTRY_COMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(992));
    // "k" from nothing goes to the last post, which the list brings into view.
    ui.page()->setViewMode("compact");
    // A "k" that took effect would move the focus from 992 to 991, so an unchanged 992 shows the
    // key was ignored.
    ui.key('k');
    QCOMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(992)); // not in the compact layout
    ui.page()->setViewMode("normal");
    QTRY_VERIFY(ui.list() != nullptr);

    // Typing "j" in the search field searches; it does not move.
    QQuickItem* search = ui.one("threadSearch");
    ui.click(search);
    ui.type("j");
    // The letter has to arrive in the search text as well; an unmoved focus alone would also fit a
    // key press that got lost.
    QCOMPARE(ui.root->store<ThreadStore>()->searchText(), QStringLiteral("j"));
    QCOMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(992));
    ui.root->store<ThreadStore>()->setSearchText({});
}

void TestThreadView::jumpBoxAsAPerson() {
    Ui ui(threadtest::thread(numbered(kOp, 1060)));
    ui.click(ui.one("jumpToggle"));
    QTRY_VERIFY(ui.one("jumpField") != nullptr);
    // A number that is not in the thread leaves the box open.
    ui.type("5");
    QTest::keyClick(&ui.window, Qt::Key_Return);
    QVERIFY(ui.keys()->jumpBoxOpen());
    // The rejected "5" is still in the field, and without this the next number would read 51050.
    QTest::keyClick(&ui.window, Qt::Key_Backspace);
    ui.type("1050");
    QTest::keyClick(&ui.window, Qt::Key_Return);
    QTRY_VERIFY(!ui.keys()->jumpBoxOpen());
    QTRY_VERIFY(ui.inView(1050));
    QCOMPARE(ui.page()->flashPostNo(), std::optional<qint64>(1050));
    // Escape closes and clears it.
    ui.click(ui.one("jumpToggle"));
    QTRY_VERIFY(ui.one("jumpField") != nullptr);
    // Some text is needed here, or the check that Escape clears the field would pass on an empty
    // one.
    ui.type("12");
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    QTRY_VERIFY(!ui.keys()->jumpBoxOpen());
    QVERIFY(ui.keys()->jumpText().isEmpty());
}

void TestThreadView::layoutsAndTheTextOnlyGallery() {
    // Posts 990 and 992 carry a picture and 991 does not, which gives the "[file]" mark on 992
    // only and the two thumbnails in the gallery.
    Ui ui(threadtest::thread({post(kOp, kOp, "op", picture(1717200000123)), post(991, kOp, "a reply"),
                              post(992, kOp, "file", picture(1717200000456))}));
    ui.click(ui.one("viewModeCompact"));
    QTRY_VERIFY(ui.one("threadCompactList") != nullptr);
    QTRY_VERIFY(ui.card(991) != nullptr);
    QVERIFY(visibleTexts(ui.card(992)).contains("[file]"));
    QVERIFY(!visibleTexts(ui.card(991)).contains("[file]"));
    ui.click(ui.card(991));
    QCOMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(991));

    ui.click(ui.one("viewModeGallery"));
    QTRY_COMPARE(visibleNamed(ui.root->rootItem(), "postThumbnail").size(), 2);
    ui.settings()->setTextOnlyMode(true);
    QTRY_VERIFY(ui.one("threadTextOnlyGallery") != nullptr);
    QVERIFY(visibleTexts(ui.root->rootItem()).contains("Text-only mode enabled"));
    // Text-only mode is still on here, so this also shows that the normal layout brings its cards
    // back in that mode.
    ui.click(ui.one("viewModePosts"));
    QTRY_VERIFY(ui.card(990) != nullptr);
}

void TestThreadView::resumeBannerAndNewPostsPill() {
    // History says the thread was read up to 1000 while it runs to 1005, so the first unread post
    // is 1001. The entry is added before start() because the banner depends on it when the thread
    // opens.
    Ui ui(threadtest::thread(numbered(kOp, 1005)), QStringLiteral("/board/g/thread/990"), [](UiRoot& root) {
        root.store<HistoryStore>()->addEntry(
            QVariantMap{{"id", "g/990"}, {"boardId", "g"}, {"threadNo", kOp}, {"lastReadPostNo", 1000}});
    });
    QTRY_VERIFY(ui.one("resumeBanner") != nullptr);
    QVERIFY(visibleTexts(ui.one("resumeBanner")).contains("Jump to first unread (#1001)"));
    QVERIFY(visibleTexts(ui.card(990)).contains("NEW") == false);
    ui.click(ui.one("resumeBanner"));
    QTRY_VERIFY(ui.one("resumeBanner") == nullptr);
    QTRY_VERIFY(ui.inView(1001));

    // The new answer must be set before the refresh asks for it. The thread grows from 1005 to
    // 1008, hence three new posts.
    ui.proxy.setAnswer(threadPath("g", kOp), {200, threadtest::thread(numbered(kOp, 1008))});
    ui.page()->autoRefresh();
    QTRY_VERIFY(ui.one("newPostsPill") != nullptr);
    QVERIFY(visibleTexts(ui.one("newPostsPill")).contains("3 new posts — click to scroll"));
    ui.click(ui.one("newPostsPill"));
    QTRY_VERIFY(ui.one("newPostsPill") == nullptr);
    QTRY_VERIFY(ui.inView(1008));
}

void TestThreadView::jumpsLandInALargeUnmeasuredThread_data() {
    QTest::addColumn<QString>("alignment");
    QTest::newRow("center") << "center";
    QTest::newRow("start") << "start";
    QTest::newRow("end") << "end";
}

void TestThreadView::jumpsLandInALargeUnmeasuredThread() {
    QFETCH(QString, alignment);
    Ui ui(SampleData::largeThreadJson(10000), QStringLiteral("/board/g/thread/10000"), {}, 10000);
    QQuickItem* list = ui.list();
    // A card aligned to the start comes to rest below the list's top margin, not at its edge.
    const double header = list->property("topMargin").toDouble();
    // The order matters: far down, back up, close to the end and back again, so each jump crosses
    // many cards that have not been laid out.
    for (const qint64 target : {17777, 10420, 19990, 12001}) {
        ui.page()->scrollToPost(target, alignment);
        QVERIFY(ui.settle());
        QTRY_VERIFY(ui.card(target) != nullptr);
        const QRectF box = ui.boxOf(target);
        // Four pixels of slack are allowed. In a list 700 high, a centred card may have its middle
        // anywhere strictly between 346 and 354.
        if (alignment == "center")
            QVERIFY2(qAbs(box.center().y() - list->height() / 2) < 4,
                     qPrintable(QString::number(box.center().y())));
        else if (alignment == "start")
            QVERIFY2(qAbs(box.top() - header) < 4, qPrintable(QString::number(box.top())));
        else
            QVERIFY2(qAbs(box.bottom() - list->height()) < 4, qPrintable(QString::number(box.bottom())));
    }
}

// Newest first is the harder case, as the new posts are inserted above the reader and push the
// content down.
void TestThreadView::refreshKeepsWhatTheReaderSees_data() {
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("new posts below") << false;
    QTest::newRow("new posts above, newest first") << true;
}

void TestThreadView::refreshKeepsWhatTheReaderSees() {
    QFETCH(bool, newestFirst);
    Ui ui(threadtest::thread(numbered(kOp, 1290)));
    if (newestFirst)
        ui.page()->toggleNewestFirst();
    ui.page()->scrollToPost(1140);
    QVERIFY(ui.settle());
    QTRY_VERIFY(ui.inView(1140));
    // Measured after the layout settles, as the reference for the comparison after the refresh.
    const QRectF before = ui.boxOf(1140);
    ui.page()->focusPost(1140);

    ui.proxy.setAnswer(threadPath("g", kOp), {200, threadtest::thread(numbered(kOp, 1295))});
    ui.page()->autoRefresh();
    QTRY_COMPARE(ui.page()->newPostCount(), 5);
    QVERIFY(ui.settle());
    // No pixel slack here: QCOMPARE on doubles forgives rounding only, so a shift of one pixel
    // fails.
    QCOMPARE(ui.boxOf(1140).top(), before.top());
    QCOMPARE(ui.page()->focusedPostNo(), std::optional<qint64>(1140));
}

void TestThreadView::linkWithAnAnchorOpensAtThePost() {
    Ui ui(threadtest::thread(numbered(kOp, 1200)),
          Router::locationFromArgument("https://boards.4chan.org/g/thread/990#p1150"));
    // The anchor must act like a jump: the post is in view, flashed and centred.
    QTRY_VERIFY(ui.inView(1150));
    QCOMPARE(ui.page()->flashPostNo(), std::optional<qint64>(1150));
    QVERIFY(qAbs(ui.boxOf(1150).center().y() - ui.list()->height() / 2) < 4);
}

// Reopening a thread read part of the way resumes where the reader stopped, not at the last post
// loaded: the position is the lowest card whose end the reader has seen.
void TestThreadView::readingPositionIsTheLastCardSeen() {
    Ui ui(threadtest::thread(numbered(kOp, 1300)));
    // Walks the posts in ascending order and keeps the last one whose bottom edge lies inside the
    // list, so it relies on oldest-first order. A card cut off by the lower edge does not count,
    // posts without a card are skipped, and 0 means no end is in view.
    const auto lowestEndInView = [&ui] {
        qint64 lowest = 0;
        for (qint64 no = kOp; no <= 1300; ++no) {
            const QRectF box = ui.boxOf(no);
            if (box.isValid() && box.bottom() >= 0 && box.bottom() <= ui.list()->height())
                lowest = no;
        }
        return lowest;
    };
    // The sensor is not inside the card itself, so the search starts two parents up. A post
    // without a card counts as not seen.
    const auto endSeen = [&ui](qint64 no) {
        QQuickItem* card = ui.card(no);
        QQuickItem* sensor =
            card == nullptr ? nullptr : findNamed(card->parentItem()->parentItem(), "cardEndSensor");
        return sensor != nullptr && sensor->property("near").toBool();
    };
    // At the top: the last card seen is the lowest one whose end is in view.
    QVERIFY(ui.settle());
    const qint64 atTop = lowestEndInView();
    // Guards the comparison below: the view must hold more than the opening post but fewer than
    // twenty further ones, or the test would prove little.
    QVERIFY(atTop > kOp && atTop < 1010);
    QTRY_COMPARE(ui.page()->readingPosition(), std::optional<qint64>(atTop));

    // Read on to about the middle, then look back up: the position stays.
    ui.page()->scrollToPost(1150);
    QVERIFY(ui.settle());
    const qint64 seen = lowestEndInView();
    QVERIFY(seen >= 1150 && seen < 1200);
    QTRY_COMPARE(ui.page()->readingPosition(), std::optional<qint64>(seen));
    ui.page()->scrollToPost(1000);
    QVERIFY(ui.settle());
    // Waits until the end of post 1000 has registered as seen. Only then does an unchanged
    // position show that looking back does not lower it.
    QTRY_VERIFY(endSeen(1000));
    QCOMPARE(ui.page()->readingPosition(), std::optional<qint64>(seen));
    const auto entry = [&] { return ui.root->store<HistoryStore>()->getEntry("g", kOp).toMap(); };
    // The two numbers are kept apart: how far the reader got, and the last post loaded.
    QTRY_COMPARE(entry().value("lastReadPostNo").toLongLong(), seen);
    QCOMPARE(entry().value("lastPostNo").toLongLong(), 1300);

    // Reopened, the banner offers the first post after the one the reader reached.
    auto* router = ui.root->store<Router>();
    router->navigate("/history");
    // The old list must be gone first, or the checks below could find items of the view being
    // left.
    QTRY_VERIFY(ui.list() == nullptr);
    router->navigate("/board/g/thread/990");
    QTRY_VERIFY(ui.one("resumeBanner") != nullptr);
    // If the reader got to 1153, the banner has to offer #1154.
    QVERIFY(visibleTexts(ui.one("resumeBanner"))
                .contains(QStringLiteral("Jump to first unread (#%1)").arg(seen + 1)));
    ui.click(ui.one("resumeBanner"));
    QTRY_VERIFY(ui.inView(seen + 1));
    QVERIFY(!ui.inView(1300));
}

void TestThreadView::leavingTheThreadAsksNothingElse_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expectedThread"); // the thread the new location opens, if any
    QTest::newRow("another board") << "/board/v"
                                   << "";
    QTest::newRow("home") << "/"
                          << "";
    QTest::newRow("a thread of another board") << "/board/v/thread/500" << threadPath("v", 500);
}

// Leaving a thread for another board asks the server for nothing but what the new location
// shows, counts no visit and writes no history for a thread nobody opened.
void TestThreadView::leavingTheThreadAsksNothingElse() {
    QFETCH(QString, location);
    QFETCH(QString, expectedThread);
    // Turns the three-pane layout on, over the default set by Ui.
    Ui ui(threadtest::thread(numbered(kOp, 1000)), QStringLiteral("/board/g/thread/990"),
          [](UiRoot& root) { root.store<SettingsStore>()->setUseTriPaneLayout(true); });
    ui.proxy.setAnswer("/api/v/catalog.json", {200, R"([{"page":1,"threads":[{"no":500,"com":"x"}]}])"});
    ui.proxy.setAnswer(threadPath("v", 500), {200, threadtest::thread(numbered(500, 503))});
    // The first thread's own history entry must be in before leaving, so that a later change in
    // the count comes from the navigation.
    QTRY_VERIFY(ui.root->store<HistoryStore>()->count() == 1);
    // Sums over all days, so a run that passes midnight still counts correctly.
    const auto threadViews = [&ui] {
        qint64 views = 0;
        for (const auto& [day, stats] : ui.root->store<StatsStore>()->daily())
            views += stats.threadsViewed;
        return views;
    };
    // The baseline is read after the saved statistics have loaded and tracking is on, so the
    // difference below covers the navigation alone.
    QTRY_VERIFY(ui.root->store<StatsStore>()->isLoadFinished());
    ui.root->store<StatsStore>()->setTrackingEnabled(true);
    const qint64 viewsBefore = threadViews();

    ui.root->store<Router>()->navigate(location);
    // Waits for the requests that should happen, so the checks for absent ones run after the app
    // has reacted to the new location.
    if (!expectedThread.isEmpty())
        QTRY_VERIFY(ui.proxy.hits(expectedThread) > 0);
    if (location.startsWith("/board/v"))
        QTRY_COMPARE(ui.proxy.hits("/api/v/catalog.json"), 1);
    QVERIFY(ui.settle());
    // Neither the old number nor "no number" is asked of any board (the catalog's own threads
    // may be warmed ahead, as they always are).
    for (const QString& phantom : {threadPath("v", kOp), threadPath("v", 0), threadPath("g", 0)})
        QVERIFY2(ui.proxy.hits(phantom) == 0, qPrintable(phantom));
    // The one request is from opening the thread; leaving it must not fetch it again.
    QCOMPARE(ui.proxy.hits(threadPath("g", kOp)), 1);
    // Opening thread 500 adds one view and one history entry, while a board or the home page adds
    // neither.
    QCOMPARE(threadViews() - viewsBefore, expectedThread.isEmpty() ? 0 : 1);
    QCOMPARE(ui.root->store<HistoryStore>()->count(), expectedThread.isEmpty() ? 1 : 2);
    QVERIFY(ui.root->store<HistoryStore>()->entryOf("v", kOp) == nullptr);
}

QTEST_MAIN(TestThreadView)
#include "tst_threadview.moc"
