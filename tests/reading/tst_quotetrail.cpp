// The back stack of quote jumps over the real thread page and stores: following quotes leaves a
// trail that "back" retraces step by step, jumps that go nowhere leave none, and another thread
// starts without one.
#include "../sitesnet/proxyfixture.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "sites/threadstore.h"
#include "ui/reading/thread/quotetrail.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"

#include <QSignalSpy>
#include <QTest>

using namespace threadtest;

namespace {

constexpr qint64 kOp = 990;

// A UI layer without a window over a proxy answering thread g/990: 990 to 999, where 993 quotes
// 990, 996 quotes 993 and 999 quotes 996.
struct Page {
    // Declared before root because members are destroyed in reverse order: the UI layer must go
    // before the proxy whose host it was built on.
    ProxyFixture proxy;
    std::unique_ptr<UiRoot> root;

    // Leaves the page attached but with no thread loaded; a case calls open() before it follows
    // quotes. The list starts at 990, so a post's index is its number minus 990: posts[3] is 993,
    // posts[6] is 996.
    Page() {
        QStringList posts = numbered(kOp, 999);
        posts[3] = post(993, kOp, quoteOf(990) + QStringLiteral("<br>first"));
        posts[6] = post(996, kOp, quoteOf(993) + QStringLiteral("<br>second"));
        posts[9] = post(999, kOp, quoteOf(996) + QStringLiteral("<br>third"));
        proxy.setAnswer(threadPath(QStringLiteral("g"), kOp), {200, thread(posts)});
        proxy.setAnswer(threadPath(QStringLiteral("g"), 2000), {200, thread(numbered(2000, 2005))});
        root = std::make_unique<UiRoot>(proxy.host(), nullptr, QStringLiteral("/"));
        QVERIFY(QTest::qWaitFor([this] { return root->store<SettingsStore>()->hasHydrated(); }, 5000));
        page()->attachView();
    }
    // Pairs with attachView() in the constructor. The body runs before the members are destroyed,
    // so root and its stores are still there.
    ~Page() { page()->detachView(); }
    [[nodiscard]] ThreadPage* page() const { return root->store<ThreadPage>(); }
    [[nodiscard]] QuoteTrail* trail() const { return root->store<QuoteTrail>(); }
    // Waits up to five seconds until the store is neither loading nor refreshing. The result is
    // false on a timeout, and also when loading ends without posts.
    bool open(qint64 threadNo = kOp) {
        page()->open(QStringLiteral("g"), QString::number(threadNo));
        ThreadStore* threads = root->store<ThreadStore>();
        return QTest::qWaitFor([threads] { return !threads->isLoading() && !threads->isRefreshing(); },
                               5000) &&
               page()->hasPosts();
    }
    // Empty until a jump has landed on a post of the thread.
    [[nodiscard]] std::optional<qint64> focused() const { return page()->focusedPostNo(); }
};

} // namespace

// Each case builds its own Page, so no trail, focus or loaded thread carries over from one case to
// the next.
class TestQuoteTrail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void threeQuotesRetracedByThreeBacks();
    void jumpsThatGoNowhereLeaveNoStep();
    void jumpingOnFromWhereTheLastStepLeftOffKeepsOneStep();
    void anotherThreadStartsWithoutATrail();
    void theOldestStepsAreForgotten();
};

void TestQuoteTrail::threeQuotesRetracedByThreeBacks() {
    Page page;
    QVERIFY(page.open());
    QuoteTrail* trail = page.trail();
    // Counts one change for each step added or taken: three after the three follows, six after the
    // three backs.
    QSignalSpy changed(trail, &QuoteTrail::trailChanged);
    QVERIFY(!trail->canGoBack());
    QVERIFY(trail->backText().isEmpty());
    QVERIFY(trail->backPostNoValue().isNull());

    // 999 quotes 996, which quotes 993, which quotes 990.
    trail->follow(999, 996);
    QCOMPARE(page.focused(), std::optional<qint64>(996));
    QCOMPARE(page.page()->flashPostNo(), std::optional<qint64>(996));
    QCOMPARE(trail->backText(), QStringLiteral("↩ back to No.999"));
    trail->follow(996, 993);
    trail->follow(993, 990);
    QCOMPARE(page.focused(), std::optional<qint64>(990));
    // The trail holds the posts that were left, oldest first, not the posts jumped to; back()
    // takes from the end.
    QCOMPARE(trail->trail(), (QList<qint64>{999, 996, 993}));
    QCOMPARE(trail->backText(), QStringLiteral("↩ back to No.993"));
    QCOMPARE(trail->backPostNoValue(), QVariant(qint64(993)));
    QCOMPARE(changed.size(), 3);

    // Takes 993 off and focuses it, so the text now names 996, the new end of the trail.
    trail->back();
    QCOMPARE(page.focused(), std::optional<qint64>(993));
    QCOMPARE(trail->backText(), QStringLiteral("↩ back to No.996"));
    trail->back();
    QCOMPARE(page.focused(), std::optional<qint64>(996));
    trail->back();
    QCOMPARE(page.focused(), std::optional<qint64>(999));
    QCOMPARE(page.page()->flashPostNo(), std::optional<qint64>(999));
    QVERIFY(!trail->canGoBack());
    QVERIFY(trail->backText().isEmpty());
    QCOMPARE(changed.size(), 6);

    // Nothing more to retrace.
    trail->back();
    // With an empty trail back() neither moves the focus nor signals a change.
    QCOMPARE(page.focused(), std::optional<qint64>(999));
    QCOMPARE(changed.size(), 6);
}

void TestQuoteTrail::jumpsThatGoNowhereLeaveNoStep() {
    Page page;
    QVERIFY(page.open());
    QuoteTrail* trail = page.trail();
    trail->follow(999, 12345); // a quote of a post the thread does not have
    QVERIFY(!trail->canGoBack());
    QCOMPARE(page.focused(), std::nullopt);
    // The jump still focuses 996, but start and target are the same, so there is nothing to go
    // back to.
    trail->follow(996, 996); // a post quoting itself
    QVERIFY(!trail->canGoBack());
    QCOMPARE(page.focused(), std::optional<qint64>(996));
}

void TestQuoteTrail::jumpingOnFromWhereTheLastStepLeftOffKeepsOneStep() {
    Page page;
    QVERIFY(page.open());
    QuoteTrail* trail = page.trail();
    // The reader jumps from 999, scrolls back to it and follows another of its links.
    trail->follow(999, 996);
    // 999 is already the end of the trail, so it isn't added again and a single back() returns to
    // it.
    trail->follow(999, 993);
    QCOMPARE(trail->trail(), QList<qint64>{999});
    // Back, then on from there.
    trail->follow(993, 990);
    // The trail goes from 999, 993 to just 999; following on from 993 then adds 993 again.
    trail->back();
    QCOMPARE(page.focused(), std::optional<qint64>(993));
    trail->follow(993, 990);
    QCOMPARE(trail->trail(), (QList<qint64>{999, 993}));
}

void TestQuoteTrail::anotherThreadStartsWithoutATrail() {
    Page page;
    QVERIFY(page.open());
    page.trail()->follow(999, 996);
    QVERIFY(page.trail()->canGoBack());
    QVERIFY(page.open(2000));
    QVERIFY(!page.trail()->canGoBack());
    // The same thread again keeps it.
    page.trail()->follow(2005, 2001);
    // Calls the page directly, not the waiting helper, since thread 2000 is already loaded.
    page.page()->open(QStringLiteral("g"), QStringLiteral("2000"));
    QCOMPARE(page.trail()->trail(), QList<qint64>{2005});
}

void TestQuoteTrail::theOldestStepsAreForgotten() {
    Page page;
    QVERIFY(page.open());
    QuoteTrail* trail = page.trail();
    // The starting post alternates between 999 and 990, so it differs from the end of the trail
    // each time and every follow adds a step.
    for (int i = 0; i < QuoteTrail::maxDepth + 20; ++i)
        trail->follow(i % 2 == 0 ? 999 : 990, i % 2 == 0 ? 990 : 999);
    QCOMPARE(trail->trail().size(), QuoteTrail::maxDepth);
    // The last i is maxDepth + 19, which is odd for an even maxDepth, so the last jump left from
    // 990. With an odd maxDepth this would have to expect 999.
    QCOMPARE(trail->backPostNoValue(), QVariant(qint64(990)));
}

QTEST_MAIN(TestQuoteTrail)
#include "tst_quotetrail.moc"
