// The thread view's state over the real stores and a loopback proxy: opening and its resets, the
// reading history, new posts across refreshes, the divider and resume banner, hide-read, quick
// filters and search, the keyboard, jumps, the low-signal rule and the list's row changes.
#include "../sitesnet/proxyfixture.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "sites/threadstore.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/reading/thread/threaditemlistmodel.h"
#include "ui/reading/thread/threadkeys.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/reading/thread/threadposts.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/mediaitemlistmodel.h"
#include "ui/viewstate/viewbuttonlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <boost/json.hpp>

using namespace threadtest;

namespace {

constexpr qint64 kOp = 990;

// A UI layer without a window over a proxy answering thread g/990.
struct Page {
    ProxyFixture proxy;
    std::unique_ptr<UiRoot> root;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit Page(const QStringList& posts) {
        answer(posts);
        root = std::make_unique<UiRoot>(proxy.host(), nullptr, QStringLiteral("/"));
        tester = std::make_unique<QAbstractItemModelTester>(
            items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
        page()->attachView();
    }
    ~Page() { page()->detachView(); }
    void answer(const QStringList& posts, int status = 200) {
        proxy.setAnswer(threadPath(QStringLiteral("g"), kOp),
                        {status, status == 200 ? thread(posts) : QByteArray()});
    }
    [[nodiscard]] ThreadPage* page() const { return root->store<ThreadPage>(); }
    [[nodiscard]] ThreadKeys* keys() const { return root->store<ThreadKeys>(); }
    [[nodiscard]] ThreadStore* threads() const { return root->store<ThreadStore>(); }
    [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
    [[nodiscard]] HistoryStore* history() const { return root->store<HistoryStore>(); }
    [[nodiscard]] ThreadItemListModel* items() const { return page()->items(); }
    bool settled() const {
        return QTest::qWaitFor([this] { return !threads()->isLoading() && !threads()->isRefreshing(); },
                               5000);
    }
    bool open(qint64 threadNo = kOp) {
        page()->open(QStringLiteral("g"), QString::number(threadNo));
        return settled();
    }
    bool autoRefresh() {
        page()->autoRefresh();
        return QTest::qWaitFor([this] { return threads()->isRefreshing(); }, 1000) && settled();
    }
    void setLastRead(qint64 lastRead) {
        history()->addEntry(
            QVariantMap{{"id", "g/990"}, {"boardId", "g"}, {"threadNo", kOp}, {"lastReadPostNo", lastRead}});
    }
    // The items as "post-N" / "divider-N".
    [[nodiscard]] QStringList ids() const {
        QStringList ids;
        for (const ThreadItem& item : items()->items())
            ids << item.id();
        return ids;
    }
    [[nodiscard]] QList<qint64> newPosts() const {
        QList<qint64> numbers;
        for (const ThreadItem& item : items()->items())
            if (item.isNew)
                numbers << item.postNo;
        return numbers;
    }
    [[nodiscard]] QVariant role(qint64 postNo, int role) const {
        return items()->index(items()->rowOfPost(postNo)).data(role);
    }
};

QStringList ids(std::initializer_list<qint64> numbers) {
    QStringList list;
    for (const qint64 no : numbers)
        list << QStringLiteral("post-%1").arg(no);
    return list;
}

} // namespace

class TestThreadPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void openingRecordsTheVisitAndResets();
    void resumeBannerForUnreadPosts();
    void resumeBannerWithoutUnreadPosts();
    void lastReadPostComesFromTheSavedHistory();
    void historyOfAnotherSiteIsAnotherThread();
    void newPostsAcrossRefreshes();
    void refreshInsertsAndRemovesRowsWithoutReset();
    void laterRefreshFailureShowsTheError();
    void hideReadNeverHidesTheOpeningPost();
    void quickFiltersCountTheVisibleList();
    void searchMatchesSubjectTextAndNumber_data();
    void searchMatchesSubjectTextAndNumber();
    void hiddenBlockedAndFilteredPosts();
    void readerKeys();
    void replyAndQuoteKeys();
    void jumpsToMissingPostsDoNothing();
    void jumpsWithinOnePassLandOnTheLastTarget();
    void marksMoveRowByRow();
    void drawnCommentsOfLongAgoPostsAreLetGo();
    void jumpBox_data();
    void jumpBox();
    void anchorRevealsThePostOnceLoaded();
    void textOnlyGallery();
    void lowSignalRule_data();
    void lowSignalRule();
    void collapseToggleCountsAndExpands();
    void watchToggleAndSeenMarking();
    void propertyGroupsTellOnlyOfTheirOwnChanges();
};

void TestThreadPage::openingRecordsTheVisitAndResets() {
    Page page(numbered(kOp, 995));
    QSignalSpy tracked(page.root->store<ThreadStore>(), &ThreadStore::threadChanged);
    QVERIFY(page.open());
    QCOMPARE(page.ids(), ids({990, 991, 992, 993, 994, 995}));
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::Normal);
    QCOMPARE(page.page()->title(), QStringLiteral("Subject & more"));
    QCOMPARE(page.page()->countsText(), QStringLiteral("6 posts · 0 files"));

    const QVariantMap entry = page.history()->getEntry("g", kOp).toMap();
    QCOMPARE(entry.value("id").toString(), QStringLiteral("g/990"));
    QCOMPARE(entry.value("lastPostNo").toLongLong(), 995);
    // Loaded is not read: with no card seen yet, the reader has got to the opening post.
    QCOMPARE(entry.value("lastReadPostNo").toLongLong(), 990);
    QCOMPARE(entry.value("totalPosts").toLongLong(), 6);
    QCOMPARE(entry.value("title").toString(), QStringLiteral("Subject & more"));
    QCOMPARE(entry.value("site").toString(), QStringLiteral("4chan"));

    // The reading position follows the cards seen, only downwards, and only of this thread; the
    // history takes it once for a run of cards, not once per card.
    QSignalSpy written(page.history(), &HistoryStore::entriesChanged);
    page.page()->markPostSeen(991);
    page.page()->markPostSeen(993);
    page.page()->markPostSeen(992);
    page.page()->markPostSeen(5);
    QCOMPARE(page.page()->readingPosition(), std::optional<qint64>(993));
    QTRY_COMPARE(page.history()->getEntry("g", kOp).toMap().value("lastReadPostNo").toLongLong(), 993);
    QCOMPARE(written.size(), 1);
    QCOMPARE(page.history()->getEntry("g", kOp).toMap().value("lastPostNo").toLongLong(), 995);

    // State set while reading is reset by opening another thread; the order and hide-read stay.
    page.page()->setQuickFilter("opOnly");
    page.page()->setViewMode("compact");
    page.page()->toggleNewestFirst();
    page.page()->focusPost(993);
    page.proxy.setAnswer(threadPath("g", 2000), {200, threadtest::thread(numbered(2000, 2002))});
    QVERIFY(page.open(2000));
    QCOMPARE(page.page()->quickFilter(), QStringLiteral("all"));
    QCOMPARE(page.page()->viewMode(), QStringLiteral("normal"));
    QVERIFY(!page.page()->focusedPostNo());
    QVERIFY(page.page()->newestFirst());
    QCOMPARE(page.ids(), ids({2002, 2001, 2000}));
    // The second visit of the first thread starts where the reader got to, not at the last
    // post loaded, and seeing less this time does not move the position back.
    QVERIFY(page.open());
    QCOMPARE(page.page()->lastReadPostNo(), std::optional<qint64>(993));
    QCOMPARE(page.newPosts(), (QList<qint64>{995, 994})); // newest first
    QCOMPARE(page.page()->resumeBannerText(), QStringLiteral("Jump to first unread (#994)"));
    page.page()->markPostSeen(991);
    QCOMPARE(page.history()->getEntry("g", kOp).toMap().value("lastReadPostNo").toLongLong(), 993);
    // A position not yet written is written when another thread opens, for the thread it was in.
    page.page()->markPostSeen(995);
    QVERIFY(page.open(2000));
    QCOMPARE(page.history()->getEntry("g", kOp).toMap().value("lastReadPostNo").toLongLong(), 995);
}

// A thread read on another site is another thread: its history gives no banner here, and each
// site's visit is its own entry.
void TestThreadPage::historyOfAnotherSiteIsAnotherThread() {
    Page page(numbered(kOp, 1005));
    page.history()->addEntry(QVariantMap{
        {"id", "g/990"}, {"boardId", "g"}, {"threadNo", kOp}, {"lastReadPostNo", 1000}, {"site", "2chan"}});
    QVERIFY(page.open());
    QVERIFY(!page.page()->lastReadPostNo());
    QVERIFY(page.page()->resumeBannerText().isEmpty());
    QCOMPARE(page.history()->count(), 2);
    QCOMPARE(page.history()->getEntry("g", kOp, "2chan").toMap().value("lastReadPostNo").toLongLong(), 1000);

    page.settings()->setShowNsfw(true);
    page.settings()->setSelectedSource("2chan");
    QVERIFY(page.settled());
    QTRY_COMPARE(page.page()->resumeBannerText(), QStringLiteral("Jump to first unread (#1001)"));
}

void TestThreadPage::resumeBannerForUnreadPosts() {
    Page page(numbered(kOp, 1005));
    page.setLastRead(1000);
    QVERIFY(page.open());
    QCOMPARE(page.page()->resumeBannerText(), QStringLiteral("Jump to first unread (#1001)"));
    QCOMPARE(page.page()->resumeBannerDetail(), QStringLiteral("5 new posts since last visit"));
    QCOMPARE(page.newPosts(), (QList<qint64>{1001, 1002, 1003, 1004, 1005}));
    QVERIFY(page.page()->hideReadAvailable());
    // No divider: no refresh has brought posts yet.
    QVERIFY(!page.ids().contains("divider-1001"));

    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    page.page()->pressResumeBanner();
    QCOMPARE(scrolled.size(), 1);
    QCOMPARE(scrolled.first().at(0).toInt(), page.items()->rowOfPost(1001));
    QCOMPARE(scrolled.first().at(1).toString(), QStringLiteral("start"));
    QVERIFY(page.page()->resumeBannerText().isEmpty());
    QVERIFY(page.newPosts().isEmpty());
    QVERIFY(!page.page()->hideReadAvailable());
    QCOMPARE(page.page()->focusedPostNo(), std::optional<qint64>(1001));
}

void TestThreadPage::resumeBannerWithoutUnreadPosts() {
    Page page(numbered(kOp, 1000));
    page.setLastRead(1000);
    QVERIFY(page.open());
    QCOMPARE(page.page()->resumeBannerText(), QStringLiteral("Resume from post #1000"));
    QCOMPARE(page.page()->resumeBannerDetail(), QStringLiteral("0 new posts since last visit"));
    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    page.page()->pressResumeBanner();
    QCOMPARE(scrolled.first().at(0).toInt(), page.items()->rowOfPost(1000));
    // Hide-read has nothing to act on any more.
    page.page()->toggleHideRead();
    QCOMPARE(page.items()->rowCount(), 11);
}

// A restart: the thread opens only once the saved history has been read, so the banner is there
// and the visit is added to the saved entries rather than written over them.
void TestThreadPage::lastReadPostComesFromTheSavedHistory() {
    Page page(numbered(kOp, 1005));
    page.setLastRead(1000);
    page.history()->addEntry(QVariantMap{{"id", "g/7"}, {"boardId", "g"}, {"threadNo", 7}});
    page.page()->detachView();
    page.root.reset();
    page.proxy.host().flushFiles();

    page.root = std::make_unique<UiRoot>(page.proxy.host(), nullptr, QStringLiteral("/"));
    page.page()->attachView();
    page.page()->open("g", QString::number(kOp));
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::Skeleton);
    QTRY_VERIFY(page.page()->hasPosts());
    QCOMPARE(page.page()->resumeBannerText(), QStringLiteral("Jump to first unread (#1001)"));
    QCOMPARE(page.history()->count(), 2);
}

void TestThreadPage::newPostsAcrossRefreshes() {
    Page page(numbered(kOp, 1000));
    page.setLastRead(998);
    QVERIFY(page.open());
    QCOMPARE(page.page()->newPostCount(), 0);

    page.answer(numbered(kOp, 1003));
    QVERIFY(page.autoRefresh());
    QCOMPARE(page.page()->newPostCount(), 3);
    QCOMPARE(page.page()->newPostsPillText(), QStringLiteral("3 new posts — click to scroll"));
    // The divider stands before the first unread post (999), not before the refresh's posts.
    const qsizetype divider = page.ids().indexOf("divider-999");
    QVERIFY(divider > 0);
    QCOMPARE(page.ids().at(divider + 1), QStringLiteral("post-999"));

    // A refresh that adds nothing leaves the count; one that adds one post says so in the singular.
    QVERIFY(page.autoRefresh());
    QCOMPARE(page.page()->newPostCount(), 3);
    page.answer(numbered(kOp, 1004));
    QVERIFY(page.autoRefresh());
    QCOMPARE(page.page()->newPostsPillText(), QStringLiteral("1 new post — click to scroll"));

    // The pill scrolls to the last post at the bottom and clears the count and the divider.
    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    page.page()->pressNewPostsPill();
    QCOMPARE(page.page()->newPostCount(), 0);
    QVERIFY(!page.ids().contains("divider-999"));
    QCOMPARE(scrolled.first().at(0).toInt(), page.items()->rowOfPost(1004));
    QCOMPARE(scrolled.first().at(1).toString(), QStringLiteral("end"));

    // A manual refresh clears the count.
    page.answer(numbered(kOp, 1006));
    QVERIFY(page.autoRefresh());
    QCOMPARE(page.page()->newPostCount(), 2);
    page.page()->refresh();
    QCOMPARE(page.page()->newPostCount(), 0);
    QVERIFY(page.settled());
}

void TestThreadPage::refreshInsertsAndRemovesRowsWithoutReset() {
    Page page(numbered(kOp, 1000));
    QVERIFY(page.open());
    const int resets = page.items()->resetCount();
    QSignalSpy inserted(page.items(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(page.items(), &QAbstractItemModel::rowsRemoved);

    page.answer(numbered(kOp, 1005));
    QVERIFY(page.autoRefresh());
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 11);
    QCOMPARE(inserted.first().at(2).toInt(), 15);

    // A post deleted from the thread goes as one row.
    QStringList without = numbered(kOp, 1005);
    without.removeAt(3); // 993
    page.answer(without);
    QVERIFY(page.autoRefresh());
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 3);
    QCOMPARE(page.items()->resetCount(), resets);

    // Newest first reorders: the one change that resets.
    page.page()->toggleNewestFirst();
    QCOMPARE(page.items()->resetCount(), resets + 1);
    QCOMPARE(page.ids().first(), QStringLiteral("post-1005"));
}

void TestThreadPage::laterRefreshFailureShowsTheError() {
    Page page(numbered(kOp, 995));
    QVERIFY(page.open());
    page.answer({}, 404);
    QVERIFY(page.autoRefresh());
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::Error);
    QVERIFY(page.page()->threadGone());
    QCOMPARE(page.page()->errorTitle(), QStringLiteral("This thread is gone"));
    QVERIFY(page.page()->errorText().contains("404"));
    // Any other failure may pass: it keeps its own message and offers a retry.
    page.answer({}, 502);
    QVERIFY(page.autoRefresh());
    QVERIFY(!page.page()->threadGone());
    QCOMPARE(page.page()->errorTitle(), QStringLiteral("Could not load this thread"));
    QCOMPARE(page.page()->errorText(), QStringLiteral("Failed to fetch thread: 502"));
    page.answer(numbered(kOp, 996));
    QVERIFY(page.autoRefresh());
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::Normal);
    QCOMPARE(page.items()->rowCount(), 7);
}

void TestThreadPage::hideReadNeverHidesTheOpeningPost() {
    Page page(numbered(kOp, 1002));
    page.setLastRead(1000);
    QVERIFY(page.open());
    page.page()->toggleHideRead();
    QCOMPARE(page.ids(), ids({990, 1001, 1002}));
    QCOMPARE(page.page()->hiddenReadNotice(), QStringLiteral("10 read posts hidden"));
    QVERIFY(page.page()->resumeBannerText().isEmpty());
    page.page()->toggleHideRead();
    QCOMPARE(page.items()->rowCount(), 13);
    QVERIFY(page.page()->hiddenReadNotice().isEmpty());
}

void TestThreadPage::quickFiltersCountTheVisibleList() {
    Page page({post(kOp, kOp, "op", picture(1)), post(991, kOp, quoteOf(990) + " yes"),
               post(992, kOp, "file", picture(2)),
               post(993, kOp, "deleted", R"(,"tim":3,"ext":".jpg","filedeleted":1)"),
               post(994, kOp, quoteOf(992))});
    QVERIFY(page.open());
    ViewButtonListModel* chips = page.page()->quickFilterChips();
    const auto counts = [&] {
        QStringList texts;
        for (const ViewButton& chip : chips->rows())
            texts << chip.label + "=" + QString::number(chip.count);
        return texts;
    };
    QCOMPARE(counts(), (QStringList{"All=5", "OP=1", "Media=2", "Unanswered=3"}));
    QCOMPARE(chips->index(0).data(ViewButtonListModel::TextRole).toString(), QStringLiteral("All 5"));
    // New counts rewrite the chips in place: the buttons drawn for them stay.
    QSignalSpy chipsReset(chips, &QAbstractItemModel::modelReset);
    QSignalSpy chipsRemoved(chips, &QAbstractItemModel::rowsRemoved);
    page.page()->setQuickFilter("unanswered");
    QCOMPARE(page.ids(), ids({991, 993, 994}));
    page.page()->setQuickFilter("mediaOnly");
    QCOMPARE(page.ids(), ids({990, 992}));
    // The counts follow the visible list, not the quick filter.
    page.threads()->setSearchText("file");
    QCOMPARE(counts(), (QStringList{"All=1", "OP=0", "Media=1", "Unanswered=0"}));
    page.page()->setQuickFilter("opOnly");
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::Empty);
    QCOMPARE(page.page()->emptyDescription(),
             QStringLiteral("Switch quick filters or disable hidden-read mode."));
    page.page()->setQuickFilter("all");
    page.threads()->setSearchText("nothing like this");
    QCOMPARE(page.page()->emptyDescription(), QStringLiteral("Try adjusting your search or filter rules."));
    page.threads()->setSearchText({});
    QVERIFY(chipsReset.isEmpty());
    QVERIFY(chipsRemoved.isEmpty());
}

void TestThreadPage::searchMatchesSubjectTextAndNumber_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("subject, entity-decoded and any case") << "SUBJECT & MORE" << ids({990});
    QTest::newRow("comment text without markup") << "green words" << ids({992});
    QTest::newRow("comment markup is not searched") << "quotelink" << QStringList{};
    QTest::newRow("number") << "993" << ids({993});
    QTest::newRow("part of numbers") << "99" << ids({990, 991, 992, 993});
}

void TestThreadPage::searchMatchesSubjectTextAndNumber() {
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    Page page({post(kOp, kOp, "op", R"(,"sub":"Subject &amp; More")"), post(991, kOp, quoteOf(990)),
               post(992, kOp, R"(<span class=\"quote\">&gt;green</span> words)"), post(993, kOp, "plain")});
    QVERIFY(page.open());
    page.threads()->setSearchText(search);
    QCOMPARE(page.ids(), shown);
    page.threads()->setSearchText({});
}

void TestThreadPage::hiddenBlockedAndFilteredPosts() {
    Page page({post(kOp, kOp, "op"), post(991, kOp, "hide me"),
               post(992, kOp, "from a poster", R"(,"id":"Ab12")"), post(993, kOp, "keyboard talk"),
               post(994, kOp, "spam spam")});
    QVERIFY(page.open());
    page.root->store<HiddenPostsStore>()->hidePost("g", 991, kOp, "hide me");
    page.root->store<BlockedUsersStore>()->blockUser("Ab12", "g", {});
    auto* filters = page.root->store<FiltersStore>();
    filters->addFilter(QVariantMap{
        {"type", "keyword"}, {"pattern", "keyboard"}, {"action", "highlight"}, {"enabled", true}});
    filters->addFilter(
        QVariantMap{{"type", "keyword"}, {"pattern", "spam"}, {"action", "hide"}, {"enabled", true}});
    QCOMPARE(page.ids(), ids({990, 993}));
    QVERIFY(page.role(993, ThreadItemListModel::HighlightedRole).toBool());
    const QVariantList reasons = page.role(993, ThreadItemListModel::ReasonsRole).toList();
    QCOMPARE(reasons.size(), 1);
    QCOMPARE(reasons.first().toMap().value("pattern").toString(), QStringLiteral("keyboard"));
    QVERIFY(!page.role(990, ThreadItemListModel::HighlightedRole).toBool());
    // The gallery and the counts still see the whole thread.
    QCOMPARE(page.page()->countsText(), QStringLiteral("5 posts · 0 files"));
}

void TestThreadPage::readerKeys() {
    Page page(numbered(kOp, 994));
    QVERIFY(page.open());
    auto* thread = page.page();
    const auto press = [&](const QString& key, int modifiers = 0, bool typing = false) {
        return page.keys()->handleKey(Qt::Key_unknown, key, modifiers, typing);
    };
    QVERIFY(press("j"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(990));
    QVERIFY(press("J")); // compared in lower case
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(991));
    thread->focusPost(994);
    QVERIFY(press("j"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(994)); // stays on the last
    QVERIFY(press("k"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(993));
    QCOMPARE(thread->flashPostNo(), std::optional<qint64>(993));

    // Not while typing, not with Ctrl, Alt or Meta, not in the other layouts.
    QVERIFY(!press("j", 0, true));
    QVERIFY(!press("j", Qt::ControlModifier));
    QVERIFY(!press("j", Qt::AltModifier));
    thread->setViewMode("compact");
    QVERIFY(!press("j"));
    thread->setViewMode("gallery");
    QVERIFY(!press("k"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(993));
    thread->setViewMode("normal");

    // Newest first: "j" goes towards older posts; "k" with nothing focused goes to the last.
    thread->toggleNewestFirst();
    QVERIFY(press("j"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(992));
}

void TestThreadPage::replyAndQuoteKeys() {
    Page page({post(kOp, kOp, "op"), post(991, kOp, quoteOf(995) + quoteOf(990) + quoteOf(12345)),
               post(992, kOp, quoteOf(990)), post(993, kOp, "nobody quotes me"),
               post(995, kOp, quoteOf(990))});
    QVERIFY(page.open());
    auto* thread = page.page();
    const auto press = [&](const QString& key) {
        return page.keys()->handleKey(Qt::Key_unknown, key, 0, false);
    };
    // "]" without a focused post, and on a post nobody quotes, does nothing.
    QVERIFY(press("]"));
    QVERIFY(!thread->focusedPostNo());
    thread->focusPost(993);
    QVERIFY(press("]"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(993));
    // On the opening post: its first reply with a higher number.
    thread->focusPost(990);
    QVERIFY(press("]"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(991));
    // "[": the last quoted post, in ascending order, that exists in the thread (12345 does not).
    QVERIFY(press("["));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(995));
    // 995 is quoted by an earlier post only: "]" falls back to its first reply.
    thread->focusPost(995);
    QVERIFY(press("]"));
    QCOMPARE(thread->focusedPostNo(), std::optional<qint64>(991));
}

void TestThreadPage::jumpsToMissingPostsDoNothing() {
    Page page(numbered(kOp, 994));
    QVERIFY(page.open());
    page.page()->focusPost(992);
    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    page.page()->scrollToPost(12345);
    QVERIFY(scrolled.isEmpty());
    QCOMPARE(page.page()->focusedPostNo(), std::optional<qint64>(992));
    QVERIFY(!page.page()->flashPostNo());
    // A post of the thread filtered out of the list is focused but has no row to scroll to.
    page.threads()->setSearchText("993");
    page.page()->scrollToPost(991);
    QVERIFY(scrolled.isEmpty());
    QCOMPARE(page.page()->focusedPostNo(), std::optional<qint64>(991));
    page.threads()->setSearchText({});
    page.page()->scrollToPost(993);
    QTRY_COMPARE(scrolled.size(), 1);
    QCOMPARE(scrolled.first().at(1).toString(), QStringLiteral("center"));
    // The flash goes after two seconds.
    QCOMPARE(page.page()->flashPostNo(), std::optional<qint64>(993));
    QTRY_VERIFY_WITH_TIMEOUT(!page.page()->flashPostNo(), 3000);
    QCOMPARE(page.page()->focusedPostNo(), std::optional<qint64>(993));
}

// Keys that arrive faster than frames are delivered in one pass: only the first and the last
// target of the pass are scrolled to, however many keys there were.
void TestThreadPage::jumpsWithinOnePassLandOnTheLastTarget() {
    Page page(numbered(kOp, 1000));
    QVERIFY(page.open());
    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    for (int i = 0; i < 6; ++i)
        QVERIFY(page.keys()->handleKey(Qt::Key_unknown, "j", 0, false));
    QCOMPARE(scrolled.size(), 1);
    QCOMPARE(scrolled.at(0).at(0).toInt(), page.items()->rowOfPost(kOp));
    QCOMPARE(page.page()->focusedPostNo(), std::optional<qint64>(995));
    QTRY_COMPARE(scrolled.size(), 2);
    QCOMPARE(scrolled.at(1).at(0).toInt(), page.items()->rowOfPost(995));
    QCOMPARE(page.page()->flashPostNo(), std::optional<qint64>(995));
    QVERIFY(page.settled());
    QCOMPARE(scrolled.size(), 2);
    // The next pass starts afresh: its first jump runs at once.
    QVERIFY(page.keys()->handleKey(Qt::Key_unknown, "k", 0, false));
    QCOMPARE(scrolled.size(), 3);
    QCOMPARE(scrolled.at(2).at(0).toInt(), page.items()->rowOfPost(994));
}

void TestThreadPage::marksMoveRowByRow() {
    Page page(numbered(kOp, 1000));
    QVERIFY(page.open());
    auto* items = page.items();
    // Every row's focus and flash marks, as "no:f" / "no:x" / "no:fx" for the marked rows.
    const auto marks = [&] {
        QStringList marked;
        for (const ThreadItem& item : items->items())
            if (item.focused || item.flashed || item.highlighted)
                marked << QStringLiteral("%1:%2%3%4")
                              .arg(item.postNo)
                              .arg(item.focused ? "f" : "")
                              .arg(item.flashed ? "x" : "")
                              .arg(item.highlighted ? "h" : "");
        return marked.join(' ');
    };
    QSignalSpy changed(items, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(items, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(items, &QAbstractItemModel::rowsInserted);
    QSignalSpy marksChanged(page.page(), &ThreadPage::marksChanged);
    QList<std::shared_ptr<QSignalSpy>> groupChanges;
    for (const auto changed :
         {&ThreadPage::loadStateChanged, &ThreadPage::headerChanged, &ThreadPage::controlsChanged,
          &ThreadPage::bannersChanged, &ThreadPage::watchingChanged})
        groupChanges << std::make_shared<QSignalSpy>(page.page(), changed);

    page.page()->focusPost(991);
    QCOMPARE(marks(), QStringLiteral("991:fh"));
    page.page()->scrollToPost(993);
    QCOMPARE(marks(), QStringLiteral("993:fxh"));
    // Jumps queued within the pass: the rows of the skipped targets are never left marked.
    page.page()->scrollToPost(995);
    page.page()->scrollToPost(997);
    QTRY_COMPARE(marks(), QStringLiteral("997:fxh"));
    QTRY_VERIFY_WITH_TIMEOUT(!page.page()->flashPostNo(), 3000);
    QCOMPARE(marks(), QStringLiteral("997:fh"));

    // Each step redrew one or two rows in place and told only about the marks.
    for (const QList<QVariant>& range : std::as_const(changed))
        QCOMPARE(range.at(0).toModelIndex().row(), range.at(1).toModelIndex().row());
    QVERIFY(changed.size() <= 7);
    QVERIFY(reset.isEmpty());
    QVERIFY(inserted.isEmpty());
    QCOMPARE(marksChanged.size(), 4);
    for (const auto& spy : std::as_const(groupChanges))
        QVERIFY(spy->isEmpty());
}

// Reading a long thread keeps the drawn comments of the last few hundred posts handed out, not of
// all of them; a card still holding an older one keeps it, and a new use draws it again.
void TestThreadPage::drawnCommentsOfLongAgoPostsAreLetGo() {
    Page page(numbered(kOp, kOp + 700));
    QVERIFY(page.open());
    auto* cards = page.root->store<ThreadCards>();
    const RenderedComment::Style style;
    const RenderedCommentPtr held = cards->view(kOp + 1)->comment(style);
    QCOMPARE(cards->view(kOp + 1)->comment(style), held); // kept while recent
    for (qint64 no = kOp + 2; no <= kOp + 700; ++no)
        QVERIFY(cards->view(no)->comment(style) != nullptr);
    const RenderedCommentPtr again = cards->view(kOp + 1)->comment(style);
    QVERIFY(again != held);
    QCOMPARE(again->blockList(), held->blockList());
    // The most recent stay drawn.
    QCOMPARE(cards->view(kOp + 700)->comment(style), cards->view(kOp + 700)->comment(style));
}

void TestThreadPage::jumpBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("jumps");
    QTest::newRow("a post") << "993" << true;
    QTest::newRow("blanks and trailing words, as parseInt reads them") << "  993abc" << true;
    QTest::newRow("not in the thread") << "12345" << false;
    QTest::newRow("not a number") << "abc" << false;
    QTest::newRow("empty") << "" << false;
}

void TestThreadPage::jumpBox() {
    QFETCH(QString, text);
    QFETCH(bool, jumps);
    Page page(numbered(kOp, 994));
    QVERIFY(page.open());
    page.keys()->toggleJumpBox();
    page.keys()->setJumpText(text);
    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    page.keys()->submitJump();
    QCOMPARE(scrolled.size(), jumps ? 1 : 0);
    QCOMPARE(page.keys()->jumpBoxOpen(), !jumps);
    QCOMPARE(page.keys()->jumpText(), jumps ? QString() : text);
    // Escape closes and clears it in any view mode.
    page.page()->setViewMode("gallery");
    page.keys()->toggleJumpBox();
    if (!page.keys()->jumpBoxOpen())
        page.keys()->toggleJumpBox();
    page.keys()->setJumpText("99");
    QVERIFY(page.keys()->handleKey(Qt::Key_Escape, "\x1b", 0, true));
    QVERIFY(!page.keys()->jumpBoxOpen());
    QVERIFY(page.keys()->jumpText().isEmpty());
}

void TestThreadPage::anchorRevealsThePostOnceLoaded() {
    Page page(numbered(kOp, 1000));
    QSignalSpy scrolled(page.page(), &ThreadPage::scrollRequested);
    page.page()->open("g", QString::number(kOp));
    page.page()->revealAnchor("#p995");
    QVERIFY(scrolled.isEmpty());
    QVERIFY(page.settled());
    QCOMPARE(scrolled.size(), 1);
    QCOMPARE(scrolled.first().at(0).toInt(), page.items()->rowOfPost(995));
    QCOMPARE(page.page()->flashPostNo(), std::optional<qint64>(995));
    // Other fragments and missing posts are ignored.
    page.page()->revealAnchor("#top");
    page.page()->revealAnchor("#p4242");
    QCOMPARE(scrolled.size(), 1);
}

void TestThreadPage::textOnlyGallery() {
    Page page({post(kOp, kOp, "op", picture(1)), post(991, kOp, "spam", picture(2))});
    QVERIFY(page.open());
    page.root->store<FiltersStore>()->addFilter(
        QVariantMap{{"type", "keyword"}, {"pattern", "spam"}, {"action", "hide"}, {"enabled", true}});
    page.page()->setViewMode("gallery");
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::Gallery);
    // The gallery shows files of posts the filters hide.
    QCOMPARE(page.page()->gallery()->rowCount(), 2);
    page.settings()->setTextOnlyMode(true);
    QCOMPARE(page.page()->viewState(), ThreadPage::ViewState::TextOnlyGallery);
    const ViewButton gallery = page.page()->modeButtons()->rows().at(1);
    QVERIFY(gallery.disabled);
    QCOMPARE(gallery.title, QStringLiteral("Disabled in text-only mode"));
}

void TestThreadPage::lowSignalRule_data() {
    QTest::addColumn<QString>("more");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("short plain reply") << ""
                                       << "lol" << true;
    QTest::newRow("69 characters") << "" << QString(69, u'a') << true;
    QTest::newRow("70 characters") << "" << QString(70, u'a') << false;
    QTest::newRow("15 words") << "" << QStringList(15, "w").join(' ') << true;
    QTest::newRow("16 words") << "" << QStringList(16, "w").join(' ') << false;
    QTest::newRow("a file") << picture(5) << "lol" << false;
    QTest::newRow("a poster ID") << R"(,"id":"Ab12")"
                                 << "lol" << false;
    QTest::newRow("a tripcode") << R"(,"trip":"!abc")"
                                << "lol" << false;
    QTest::newRow("a country") << R"(,"country":"DE")"
                               << "lol" << false;
    QTest::newRow("a board flag") << R"(,"board_flag":"X")"
                                  << "lol" << false;
    QTest::newRow("a subject") << R"(,"sub":"hey")"
                               << "lol" << false;
}

void TestThreadPage::lowSignalRule() {
    QFETCH(QString, more);
    QFETCH(QString, text);
    QFETCH(bool, collapsed);
    const QString json = QStringLiteral(R"({"no":995,"resto":990,"com":"%1"%2})").arg(text, more);
    const Post reply(boost::json::parse(json.toStdString()).as_object());
    const QuoteMap none;
    threadposts::LowSignalContext context{&none, &none, kOp};
    QCOMPARE(threadposts::isLowSignal(reply, text, context), collapsed);
}

void TestThreadPage::collapseToggleCountsAndExpands() {
    Page page({post(kOp, kOp, "op"), post(991, kOp, "ok"), post(992, kOp, quoteOf(990) + " same"),
               post(993, kOp, "quoted"), post(994, kOp, quoteOf(993) + " yes"), post(995, kOp, "+1")});
    page.setLastRead(994);
    QVERIFY(page.open());
    page.page()->toggleAutoCollapse();
    // 992 quotes the opening post, 993 is quoted, 995 is unread: 991 and 994 fold.
    const auto collapsed = [&] {
        QList<qint64> numbers;
        for (const ThreadItem& item : page.items()->items())
            if (item.collapsed)
                numbers << item.postNo;
        return numbers;
    };
    QCOMPARE(collapsed(), (QList<qint64>{991, 994}));
    QCOMPARE(page.page()->collapseText(), QStringLiteral("Collapse (2)"));
    page.page()->expandPost(991);
    page.page()->scrollToPost(994); // the flash post opens up too
    QVERIFY(collapsed().isEmpty());
    QCOMPARE(page.page()->collapseText(), QStringLiteral("Collapse"));
    // And folds again when the flash goes.
    QTRY_VERIFY_WITH_TIMEOUT(!page.page()->flashPostNo(), 3000);
    QCOMPARE(collapsed(), (QList<qint64>{994}));
    QCOMPARE(page.page()->collapseText(), QStringLiteral("Collapse (1)"));
    page.page()->scrollToPost(994);
    // The compact layout never collapses.
    page.page()->setViewMode("compact");
    QVERIFY(collapsed().isEmpty());
}

void TestThreadPage::watchToggleAndSeenMarking() {
    Page page(numbered(kOp, 995));
    QVERIFY(page.open());
    auto* watchlist = page.root->store<WatchlistStore>();
    page.page()->toggleWatch();
    QVERIFY(watchlist->isWatching("g", kOp));
    QVERIFY(page.page()->watching());
    page.answer(numbered(kOp, 998));
    QVERIFY(page.autoRefresh());
    // The visit marks the watched thread as seen: nothing unread for it.
    QCOMPARE(watchlist->totalUnread(), 0);
    page.page()->toggleWatch();
    QVERIFY(!watchlist->isWatching("g", kOp));
}

// A change tells the view about its own property group only: typing in the jump box or watching
// the thread does not make the header, the controls or the banners read again; a quick filter that
// empties the list changes the controls and what the view shows.
void TestThreadPage::propertyGroupsTellOnlyOfTheirOwnChanges() {
    Page page(numbered(kOp, 995));
    QVERIFY(page.open());
    ThreadPage* threadPage = page.page();
    const QList<void (ThreadPage::*)()> groups{&ThreadPage::loadStateChanged, &ThreadPage::headerChanged,
                                               &ThreadPage::controlsChanged, &ThreadPage::bannersChanged,
                                               &ThreadPage::watchingChanged};
    const auto told = [&](const std::function<void()>& change) {
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (const auto group : groups)
            spies << std::make_shared<QSignalSpy>(threadPage, group);
        change();
        QList<int> counts;
        for (const auto& spy : std::as_const(spies))
            counts << int(spy->size());
        return counts;
    };
    ThreadKeys* keys = page.keys();
    QCOMPARE(told([&] { keys->toggleJumpBox(); }), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(told([&] { keys->setJumpText(QStringLiteral("99")); }), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(told([&] { threadPage->toggleWatch(); }), (QList<int>{0, 0, 0, 0, 1}));
    QCOMPARE(told([&] { threadPage->toggleNewestFirst(); }), (QList<int>{0, 0, 1, 0, 0}));
    QCOMPARE(told([&] { threadPage->focusPost(991); }), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(told([&] { threadPage->setQuickFilter(QStringLiteral("mediaOnly")); }),
             (QList<int>{1, 0, 1, 0, 0}));
}

QTEST_MAIN(TestThreadPage)
#include "tst_threadpage.moc"
