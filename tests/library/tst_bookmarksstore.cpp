// The bookmarks store on a real app-data file: the key set, what is saved and its rebuild on
// load, records kept as given, and the rows of its model.
#include "librarytesthelpers.h"

#include "ui/library/bookmarks/bookmarklistmodel.h"
#include "ui/library/bookmarks/bookmarksstore.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QSignalSpy>

using namespace librarytest;

namespace {

// Builds a record whose id is made from board and post, as in g/123, not from the thread. Post and
// thread numbers are separate so that a reply can be bookmarked: 123 in thread 100.
boost::json::object bookmark(const char* boardId, qint64 postNo, qint64 threadNo, qint64 timestamp = 0) {
    return {{"id", QStringLiteral("%1/%2").arg(boardId).arg(postNo).toStdString()},
            {"boardId", boardId},
            {"threadNo", threadNo},
            {"postNo", postNo},
            {"timestamp", timestamp},
            {"postSnippet", "a post"}};
}

// Reads one column by role name, top row first, as text, so numbers and texts compare alike.
QStringList modelColumn(const QAbstractItemModel& model, const QByteArray& role) {
    // The lookup runs from name to number. For an unknown name key() gives 0, which is the display
    // role, so a misspelt role does not fail here but in the comparison.
    const int roleId = model.roleNames().key(role);
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(roleId).toString();
    return values;
}

} // namespace

class TestBookmarksStore : public QObject {
    Q_OBJECT

private slots:
    void addingTwiceKeepsOneAndToggleRemoves() {
        QTemporaryDir dir;
        Loaded<BookmarksStore> store(dir);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        store->addBookmark(bookmark("g", 123, 100));
        store->addBookmark(bookmark("g", 123, 100));
        QCOMPARE(store->count(), 1);
        store->addBookmark(bookmark("v", 5, 5));
        // The v post was added last and so heads the list. The refused duplicate must not have
        // moved or repeated the g row.
        QCOMPARE(modelColumn(*store->model(), "postNo"), (QStringList{"5", "123"})); // newest first

        store->toggleBookmark(bookmark("g", 123, 100));
        QVERIFY(!store->isBookmarked(123, "g"));
        QCOMPARE(modelColumn(*store->model(), "postNo"), QStringList{"5"});
        // The same call now adds, since the one before removed the record: toggling looks only at
        // whether the key is present.
        store->toggleBookmark(bookmark("g", 123, 100));
        QVERIFY(store->isBookmarked(123, "g"));
        QCOMPARE(store->count(), 2);
    }

    void postNumbersCompareAsText_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("asked");
        QTest::addColumn<bool>("bookmarked");
        QTest::newRow("number, number") << QVariant(123) << QVariant(123) << true;
        QTest::newRow("text, number") << QVariant("123") << QVariant(123) << true;
        QTest::newRow("number, text") << QVariant(123) << QVariant("123") << true;
        // A double holding a whole number must give the key text 123, without a decimal part.
        QTest::newRow("whole double") << QVariant(123.0) << QVariant(123) << true;
        QTest::newRow("other post") << QVariant(123) << QVariant(124) << false;
    }
    void postNumbersCompareAsText() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, asked);
        QFETCH(bool, bookmarked);
        QTemporaryDir dir;
        Loaded<BookmarksStore> store(dir);
        // The record has neither id nor threadNo, so the key has to come from the board and the
        // post number.
        store->addBookmark(QVariantMap{{"boardId", "g"}, {"postNo", stored}});
        QCOMPARE(store->isBookmarked(asked, "g"), bookmarked);
        QVERIFY(!store->isBookmarked(asked, "v")); // the board is part of the key
        // Removal must match keys as the lookup does. Asking for 124 while 123 is stored leaves
        // the one record in place.
        store->removeBookmark(asked, "g");
        QCOMPARE(store->count(), bookmarked ? 0 : 1);
    }

    void duplicateKeysThroughReplaceBookmarks() {
        QTemporaryDir dir;
        Loaded<BookmarksStore> store(dir);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Replacing takes the list as it is, without dropping repeats, so g/1 has two rows but one
        // key: three rows and two ids.
        store->replaceBookmarks(
            RecordList{bookmark("g", 1, 1, 10), bookmark("v", 2, 2), bookmark("g", 1, 1, 20)});
        QCOMPARE(store->count(), 3); // both rows of g/1 stay
        QCOMPARE(store->model()->rowCount(), 3);
        QCOMPARE(store->bookmarkIds().size(), 2);
        QVERIFY(store->bookmarkIds().contains("g/1"));

        // Both rows have to go in one call. If one stayed, the key set would deny a bookmark that
        // the list still shows.
        store->removeBookmark(1, "g"); // removes both
        QCOMPARE(modelColumn(*store->model(), "bookmarkId"), QStringList{"v/2"});
        QCOMPARE(store->bookmarkIds(), QStringList{"v/2"});
        QVERIFY(!store->isBookmarked(1, "g"));
    }

    void keySetIsRebuiltAfterARestart() {
        QTemporaryDir dir;
        {
            // The first store is gone at the end of this scope, so the second can know the keys
            // only from the file.
            Loaded<BookmarksStore> store(dir);
            store->addBookmark(bookmark("g", 123, 100));
            store->addBookmark(bookmark("g", 100, 100));
        }
        Loaded<BookmarksStore> store(dir);
        QVERIFY(store->isBookmarked(123, "g"));
        QVERIFY(store->isBookmarked(100, "g"));
        QVERIFY(!store->isBookmarked(101, "g"));
        QCOMPARE(modelColumn(*store->model(), "postNo"), (QStringList{"100", "123"}));
        // A bookmark links to its thread at the post.
        QCOMPARE(modelColumn(*store->model(), "linkPath"),
                 (QStringList{"/board/g/thread/100#p100", "/board/g/thread/100#p123"}));
    }

    // Records are saved whole and as given: unknown members stay, members keep the caller's order,
    // numbers stay whole numbers.
    void recordsAreSavedAsGiven() {
        QTemporaryDir dir;
        // The engine is declared before the value made from it and outlives its use, as a script
        // object needs its engine.
        QJSEngine engine;
        const QJSValue fromScript = engine.evaluate(
            "({id: 'g/7', boardId: 'g', threadNo: 7, postNo: 7, timestamp: 1700000000000, extra: [1, 'x']})");
        {
            Loaded<BookmarksStore> store(dir);
            // The script value is wrapped as it is. Turning it into a QVariantMap first would sort
            // the members by name and lose the order checked below.
            store->addBookmark(QVariant::fromValue(fromScript));
            // The comparison is on the exact text, so it also catches a timestamp that went
            // through a double and would be written in another form.
            QCOMPARE(
                dump(store.run->storedEntry(BookmarksStore::storeName)),
                std::string(R"({"state":{"bookmarks":[{"id":"g/7","boardId":"g","threadNo":7,"postNo":7,)"
                            R"("timestamp":1700000000000,"extra":[1,"x"]}]},"version":0})"));
        }
    }

    void badInputLosesNothing() {
        QTemporaryDir dir;
        Loaded<BookmarksStore> store(dir);
        store->addBookmark(bookmark("g", 1, 1));
        // The expected warning has to be announced before the call that logs it. The test also
        // fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("addBookmark ignored a value that is not a record"));
        store->addBookmark(QVariant(42));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("replaceBookmarks dropped a value that is not a record"));
        // Only the bad entry is dropped, the good one beside it is kept. The earlier g/1 goes
        // because the list is replaced, not added to.
        store->replaceBookmarks(QVariantList{QVariantMap{{"boardId", "v"}, {"postNo", 2}}, QVariant("junk")});
        QCOMPARE(store->bookmarkIds(), QStringList{"v/2"});
    }

    void storedListsThatAreNotListsStartEmpty_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("count");
        QTest::newRow("a text") << R"({"bookmarks":"none"})" << 0;
        // Of the three members the number and the null are dropped, which is the 2 in the expected
        // warning. The record with its post number as text stays and is found below by the number
        // 9.
        QTest::newRow("members that are not records")
            << R"({"bookmarks":[1,{"boardId":"g","postNo":"9"},null]})" << 1;
    }
    void storedListsThatAreNotListsStartEmpty() {
        QFETCH(QString, state);
        QFETCH(int, count);
        QTemporaryDir dir;
        QVERIFY(seed(dir, BookmarksStore::storeName, state));
        // Announced before the store exists, since the warning is logged while the saved state is
        // loading.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("ostrivane-bookmarks-v1 (holds no list|dropped 2)"));
        Loaded<BookmarksStore> store(dir);
        QCOMPARE(store->count(), count);
        QCOMPARE(store->isBookmarked(9, "g"), count == 1);
    }

    // A post is kept with its site: a record saved without one is 4chan's, a post card's record
    // (no site) belongs to the site being read, and the same board and number on two sites are
    // two posts.
    void bookmarksAreKeptWithTheirSite() {
        QTemporaryDir dir;
        QVERIFY(seed(
            dir, BookmarksStore::storeName,
            R"({"bookmarks":[{"id":"b/1000","boardId":"b","threadNo":999,"postNo":1000,"timestamp":1}]})"));
        // Declared before the store and captured by reference, so the tests below change sites by
        // assigning to it, and it outlives the function that reads it.
        QString reading = QStringLiteral("2chan");
        Loaded<BookmarksStore> store(dir);
        store->setContentSources([&reading] { return ContentSource{true, reading}; });
        // Without a site the question is about the site being read, 2chan here, so the record
        // saved without a site must not match. Naming 4chan finds it.
        QVERIFY(!store->isBookmarked(1000, "b"));
        QVERIFY(store->isBookmarked(1000, "b", "4chan"));
        // For 2chan this post is not bookmarked yet, so the toggle adds a second record instead of
        // removing the older one.
        store->toggleBookmark(bookmark("b", 1000, 999));
        QCOMPARE(store->count(), 2);
        QVERIFY(store->isBookmarked(1000, "b"));
        QCOMPARE(modelColumn(*store->model(), "site"), (QStringList{"2chan", "4chan"}));
        QCOMPARE(store->bookmarkIds().size(), 2);

        reading = QStringLiteral("4chan");
        // Now the same record, still without a site, means the 4chan post, so the toggle removes
        // the one that was seeded and leaves that of 2chan.
        store->toggleBookmark(bookmark("b", 1000, 999));
        QCOMPARE(modelColumn(*store->model(), "site"), QStringList{"2chan"});
        // A site given by name wins over the one being read, which is 4chan at this point.
        store->removeBookmark(1000, "b", "2chan");
        QCOMPARE(store->count(), 0);
    }

    void rowsShowTheirFacts() {
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<BookmarksStore> store(dir, &clock);
        // The timestamp lies 300000 milliseconds before the fake clock's time, hence 5m.
        store->addBookmark(bookmark("g", 123, 100, clock.now - 5 * 60 * 1000));
        const QModelIndex row = store->model()->index(0);
        QCOMPARE(row.data(BookmarkListModel::BoardLabelRole).toString(), QStringLiteral("/g/"));
        QCOMPARE(row.data(BookmarkListModel::FactsRole).toString(), QStringLiteral("No.123 · 5m ago"));
        QCOMPARE(row.data(BookmarkListModel::ThumbnailUrlRole).toString(), QString()); // no media
        // The age is now 3 hours and 5 minutes and is shown in whole hours. The same index gives
        // the new text, so the age is worked out on reading and not stored with the row.
        clock.now += 3 * 60 * 60 * 1000;
        QCOMPARE(row.data(BookmarkListModel::FactsRole).toString(), QStringLiteral("No.123 · 3h ago"));
    }
};

QTEST_GUILESS_MAIN(TestBookmarksStore)
#include "tst_bookmarksstore.moc"
