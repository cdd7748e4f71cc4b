// The hidden-posts store on a real app-data file: one entry per post, the 500-entry cap, look-ups
// by key set kept in step with the list and rebuilt on load, and its model's rows.
#include "librarytesthelpers.h"

#include "ui/library/hidden/hiddenpostlistmodel.h"
#include "ui/library/hidden/hiddenpostsstore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace librarytest;

// Exercises HiddenPostsStore through hide, unhide and clear calls, each test on its own temporary
// directory so nothing carries over between them. A Loaded wrapper opens the store on that
// directory, and its run member reads back what was written, so the list in memory, the model and
// the saved JSON can be checked against one another. Tests that depend on time hand the store a
// FakeClock and advance it themselves, which makes stored times and shown ages exact. Tests of
// stored data first seed or write the directory and only then open the store they check.
class TestHiddenPostsStore : public QObject {
    Q_OBJECT

private slots:
    void hidingTwiceKeepsOneEntry() {
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<HiddenPostsStore> store(dir, &clock);
        store->hidePost("g", 123, 100, "first words");
        clock.now += 1000;
        // The same post, given as text and one second later, changes nothing: the entry keeps its
        // first time and first snippet.
        store->hidePost("g", "123", 100, "again");
        QCOMPARE(store->count(), 1);
        QCOMPARE(dump(store.run->storedEntry(HiddenPostsStore::storeName)),
                 std::string(R"({"state":{"hiddenPosts":[{"boardId":"g","postNo":123,"threadNo":100,)"
                             R"("hiddenAt":1700000000000,"snippet":"first words"}]},"version":0})"));
    }

    void postNumbersCompareAsText_data() {
        QTest::addColumn<QVariant>("hidden");
        QTest::addColumn<QVariant>("asked");
        QTest::addColumn<bool>("isHidden");
        QTest::newRow("number, text") << QVariant(5) << QVariant("5") << true;
        QTest::newRow("text, number") << QVariant("5") << QVariant(5) << true;
        QTest::newRow("another post") << QVariant(5) << QVariant(6) << false;
    }
    void postNumbersCompareAsText() {
        QFETCH(QVariant, hidden);
        QFETCH(QVariant, asked);
        QFETCH(bool, isHidden);
        QTemporaryDir dir;
        Loaded<HiddenPostsStore> store(dir);
        store->hidePost("g", hidden, 1);
        QCOMPARE(store->isHidden("g", asked), isHidden);
        QVERIFY(!store->isHidden("v", asked));
        store->unhidePost("g", asked);
        // Unhiding compares the same way: with 5 hidden, "5" removes it, while 6 removes nothing
        // and 5 stays hidden.
        QCOMPARE(store->isHidden("g", hidden), !isHidden);
    }

    void the501stPostDropsTheOldest() {
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<HiddenPostsStore> store(dir, &clock);
        // The tester checks the model as its signals arrive, so a row inserted or removed without
        // the right announcement fails the test.
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (qint64 post = 1; post <= 501; ++post) {
            store->hidePost("g", post, 1);
            // Gives each post a later time than the one before, so post 1 is plainly the oldest
            // when the 501st arrives.
            clock.now += 1000;
        }
        QCOMPARE(store->count(), 500);
        QCOMPARE(store->model()->rowCount(), 500);
        QVERIFY(!store->isHidden("g", 1)); // shows again in its thread
        QVERIFY(store->isHidden("g", 2));
        QVERIFY(store->isHidden("g", 501));
        QCOMPARE(store.run->storedList(HiddenPostsStore::storeName, "hiddenPosts").as_array().size(), 500u);

        store->hidePost("g", 1, 1); // hidden again: a new entry at the front
        QVERIFY(store->isHidden("g", 1));
        // The list was full with posts 2 to 501, so the new entry for post 1 pushes out post 2.
        QVERIFY(!store->isHidden("g", 2));
    }

    void lookUpsFollowTheListAfterARestart() {
        QTemporaryDir dir;
        {
            // The inner block destroys this store before the next one opens the same directory, so
            // the second knows only what was saved.
            Loaded<HiddenPostsStore> store(dir);
            store->hidePost("g", 1, 1);
            store->hidePost("g", 2, 1);
            store->hidePost("v", 3, 3);
            store->unhidePost("g", 2);
        }
        Loaded<HiddenPostsStore> store(dir);
        QVERIFY(store->isHidden("g", 1));
        QVERIFY(!store->isHidden("g", 2));
        QVERIFY(store->isHidden("v", "3"));
        QCOMPARE(store->model()->rowCount(), 2);
        store->clearAll();
        QVERIFY(!store->isHidden("g", 1));
        QCOMPARE(store->model()->rowCount(), 0);
    }

    // A stored list may repeat a post (a hand-edited or older file); unhiding removes every copy.
    void repeatedStoredEntriesGoTogether() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, HiddenPostsStore::storeName,
                     R"({"hiddenPosts":[{"boardId":"g","postNo":1},{"boardId":"g","postNo":"1"},)"
                     R"({"boardId":"g","postNo":2}]})"));
        Loaded<HiddenPostsStore> store(dir);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        store->unhidePost("g", 1);
        QVERIFY(!store->isHidden("g", 1));
        // Three entries were loaded; both the number 1 and the text "1" go, which leaves post 2.
        QCOMPARE(store->count(), 1);
        QCOMPARE(store->model()->rowCount(), 1);
    }

    void rowsShowTheirFacts_data() {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<bool>("hasSnippet");
        QTest::newRow("with a snippet") << QStringLiteral("some words") << true;
        // An empty literal is not a null QString: the record keeps a snippet field for it, and
        // leaves the field out for the null string in the next row.
        QTest::newRow("empty snippet") << QStringLiteral("") << true;
        QTest::newRow("no snippet") << QString() << false;
    }
    void rowsShowTheirFacts() {
        QFETCH(QString, snippet);
        QFETCH(bool, hasSnippet);
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<HiddenPostsStore> store(dir, &clock);
        store->hidePost("g", 123, 100, snippet);
        clock.now += 2 * 24 * 60 * 60 * 1000;
        const QModelIndex row = store->model()->index(0);
        QCOMPARE(row.data(HiddenPostListModel::FactsRole).toString(), QStringLiteral("No.123 · 2d ago"));
        // The link leads to thread 100, not to post 123, because the post is read inside its
        // thread.
        QCOMPARE(row.data(HiddenPostListModel::LinkPathRole).toString(),
                 QStringLiteral("/board/g/thread/100"));
        QCOMPARE(row.data(HiddenPostListModel::SnippetRole).toString(),
                 snippet.isNull() ? QString() : snippet);
        QCOMPARE(store->hiddenPostRecords().first().contains("snippet"), hasSnippet);
    }
};

QTEST_GUILESS_MAIN(TestHiddenPostsStore)
#include "tst_hiddenpostsstore.moc"
