// The history store on a real app-data file: the order of writes, the 500-entry cap in memory and
// in the file, timestamps set by the store, look-ups, and its model's moves and titles.
#include "librarytesthelpers.h"

#include "host/json.h"
#include "ui/library/history/historylistmodel.h"
#include "ui/library/history/historystore.h"
#include "ui/library/records/librarytext.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace librarytest;

namespace {

// Drives HistoryStore with made-up thread records and checks its own records, the rows of its
// model and the JSON it saved. A helper builds each record with last and last-read numbers of
// threadNo + totalPosts - 1, and leaves out the time and the site, which tests add where they
// matter. Two more helpers list entry ids, one from the records and one from the model, so equal
// lists show that the two stayed in step. Tests that depend on visit times move a fake clock by
// hand, since entries are ordered newest first.
boost::json::object entry(const char* boardId, qint64 threadNo, qint64 totalPosts = 1) {
    return {{"id", QStringLiteral("%1/%2").arg(boardId).arg(threadNo).toStdString()},
            {"boardId", boardId},
            {"threadNo", threadNo},
            {"lastPostNo", threadNo + totalPosts - 1},
            {"totalPosts", totalPosts},
            {"title", "a thread"},
            {"lastReadPostNo", threadNo + totalPosts - 1}};
}

// Reads the store's records directly, in list order, as the counterpart of modelIds, which goes
// through the model.
QStringList ids(const HistoryStore& store) {
    QStringList list;
    for (const auto& record : store.entryRecords())
        list << QString::fromStdString(std::string(record.at("id").as_string()));
    return list;
}

// Goes through index and data as a view would, so it also shows whether moved rows ended up where
// the model says they are.
QStringList modelIds(const HistoryListModel& model) {
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.index(row).data(HistoryListModel::EntryIdRole).toString();
    return list;
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT

private slots:
    // Each visit is one tick of the clock unless the row says otherwise.
    void orderOfVisits_data() {
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<bool>("sameTime");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A, B, A gives A, B")
            << QStringList{"g/1", "g/2", "g/1"} << false << QStringList{"g/1", "g/2"};
        // After three visits the list is 3, 2, 1; the second visit to 1 brings it to the front and
        // leaves 3 before 2.
        QTest::newRow("a revisit from the back")
            << QStringList{"g/1", "g/2", "g/3", "g/1"} << false << QStringList{"g/1", "g/3", "g/2"};
        QTest::newRow("the same thread again") << QStringList{"g/1", "g/1"} << false << QStringList{"g/1"};
        // With the clock standing still, 2 goes in front of 1 as a new entry. The revisit to 1
        // then gets an equal time, and the sort does not move it past 2.
        QTest::newRow("equal times keep their order")
            << QStringList{"g/1", "g/2", "g/1"} << true << QStringList{"g/2", "g/1"};
    }
    void orderOfVisits() {
        QFETCH(QStringList, visits);
        QFETCH(bool, sameTime);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<HistoryStore> store(dir, &clock);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created after the store has loaded, so it counts only resets caused by the visits below.
        QSignalSpy resets(store->model(), &QAbstractItemModel::modelReset);
        for (const QString& visit : visits) {
            const QStringList parts = visit.split('/');
            // qPrintable points into a temporary that lasts to the end of this statement; entry
            // has copied the text by then.
            store->addEntry(entry(qPrintable(parts[0]), parts[1].toLongLong()));
            if (!sameTime)
                clock.now += 1000;
        }
        QCOMPARE(ids(*store), expected);
        QCOMPARE(modelIds(*store->model()), expected);
        QCOMPARE(resets.size(), 0); // rows move; the view keeps its rows
    }

    void revisitUpdatesTheEntryAndItsTime() {
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<HistoryStore> store(dir, &clock);
        store->addEntry(entry("g", 1, 10));
        store->addEntry(entry("g", 2));
        // Both entries carry the same time until here. One hour later only thread 1 is visited, so
        // its age starts again while thread 2 shows 1h.
        clock.now += 60 * 60 * 1000;
        auto revisit = entry("g", 1, 42);
        revisit["timestamp"] = 5; // never taken from the caller
        store->addEntry(revisit);
        const auto* written = store->entryOf("g", 1);
        QVERIFY(written);
        QCOMPARE(written->at("timestamp").as_int64(), clock.now);
        QCOMPARE(written->at("totalPosts").as_int64(), 42);
        QCOMPARE(store->count(), 2);
        QCOMPARE(store->model()->index(0).data(HistoryListModel::FactsRole).toString(),
                 QStringLiteral("42 posts · just now"));
        QCOMPARE(store->model()->index(1).data(HistoryListModel::FactsRole).toString(),
                 QStringLiteral("1 posts · 1h ago"));
    }

    void the501stThreadDropsTheOldest() {
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<HistoryStore> store(dir, &clock);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Visits threads 1 to 501 a second apart, so thread 1 is the oldest and the one dropped,
        // leaving 501 at the front and 2 at the end.
        for (qint64 thread = 1; thread <= 501; ++thread) {
            store->addEntry(entry("g", thread));
            clock.now += 1000;
        }
        QCOMPARE(store->count(), 500);
        QCOMPARE(store->model()->rowCount(), 500);
        QCOMPARE(store->entryOf("g", 1), nullptr);
        QCOMPARE(ids(*store).first(), QStringLiteral("g/501"));
        QCOMPARE(ids(*store).last(), QStringLiteral("g/2"));
        QCOMPARE(store.run->storedList(HistoryStore::storeName, "entries").as_array().size(), 500u);
    }

    void theSavedListNeverHoldsMoreThan500() {
        QTemporaryDir dir;
        QStringList stored;
        // The timestamps fall as the thread number rises, so the seeded list is already newest
        // first and thread 510 lies beyond the first 500. The first arg call fills each %1 in the
        // template, the second fills %2.
        for (int thread = 1; thread <= 520; ++thread)
            stored << QStringLiteral(R"({"id":"a/%1","boardId":"a","threadNo":%1,"timestamp":%2})")
                          .arg(thread)
                          .arg(1'000'000 - thread);
        QVERIFY(seed(dir, HistoryStore::storeName, "{\"entries\":[" + stored.join(',') + "]}"));
        FakeClock clock;
        Loaded<HistoryStore> store(dir, &clock);
        // Loading does not apply the cap, so a longer file is held whole until a new thread is
        // added.
        QCOMPARE(store->count(), 520);    // what the file holds
        store->addEntry(entry("a", 510)); // a revisit keeps the length
        QCOMPARE(store->count(), 520);
        const auto saved = store.run->storedList(HistoryStore::storeName, "entries");
        QCOMPARE(saved.as_array().size(), 500u);
        // Thread 510 was past the cut before its revisit. Finding it first in the file shows that
        // the list is reordered before the saved copy is cut to 500.
        QCOMPARE(saved.as_array().front().at("id").as_string(), "a/510");
        store->addEntry(entry("b", 1)); // a new thread cuts the list itself
        QCOMPARE(store->count(), 500);
    }

    // Entries of a hand-edited file need not be in order: a revisit sorts the whole list.
    void aRevisitSortsAnUnorderedList() {
        QTemporaryDir dir;
        // The times are 10, 30 and the text "20", and thread 3 has its number as text too, so the
        // revisit must match "3" with 3.
        QVERIFY(seed(dir, HistoryStore::storeName,
                     R"({"entries":[{"id":"g/1","boardId":"g","threadNo":1,"timestamp":10},)"
                     R"({"id":"g/2","boardId":"g","threadNo":2,"timestamp":30},)"
                     R"({"id":"g/3","boardId":"g","threadNo":"3","timestamp":"20"}]})"));
        FakeClock clock;
        Loaded<HistoryStore> store(dir, &clock);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        store->addEntry(entry("g", 3));
        // Thread 3 gets the current time, and the other two are sorted as 30 before 10. Merely
        // moving thread 3 to the front would have given 3, 1, 2.
        QCOMPARE(ids(*store), (QStringList{"g/3", "g/2", "g/1"}));
        QCOMPARE(modelIds(*store->model()), ids(*store));
    }

    void titlesAreCutTo80_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("ellipsis");
        QTest::newRow("80 whole") << 80 << 80 << false;
        // The ellipsis counts towards the limit: 81 characters become the first 79 plus one
        // ellipsis, 80 in all. A title of exactly 80 is left alone.
        QTest::newRow("81 cut") << 81 << 80 << true;
        QTest::newRow("empty") << 0 << 0 << false;
    }
    void titlesAreCutTo80() {
        QFETCH(int, length);
        QFETCH(int, shown);
        QFETCH(bool, ellipsis);
        QTemporaryDir dir;
        Loaded<HistoryStore> store(dir);
        auto record = entry("g", 1);
        const QString title(length, QLatin1Char('t'));
        record["title"] = title.toStdString();
        store->addEntry(record);
        const QString row = store->model()->index(0).data(HistoryListModel::TitleRole).toString();
        QCOMPARE(row.size(), shown);
        QCOMPARE(row.endsWith(QStringLiteral("…")), ellipsis);
        // Dropping the ellipsis must leave the start of the title unchanged, with nothing else
        // trimmed.
        if (ellipsis)
            QCOMPARE(row.chopped(1), title.left(79));
        // The record keeps the whole title.
        QCOMPARE(store->entryOf("g", 1)->at("title").as_string().size(), size_t(length));
    }

    void removeGetAndClear() {
        QTemporaryDir dir;
        Loaded<HistoryStore> store(dir);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        store->addEntry(entry("g", 1));
        store->addEntry(entry("v", 1));
        // Thread 1 exists on two boards here, so the look-up must use the board as well as the
        // number, which may be given as text.
        QCOMPARE(store->getEntry("v", "1").toMap().value("id").toString(), QStringLiteral("v/1"));
        // A thread that was never visited gives a null QVariant rather than an empty map.
        QVERIFY(store->getEntry("a", 1).isNull());
        store->removeEntry("g", "1");
        QCOMPARE(modelIds(*store->model()), QStringList{"v/1"});
        store->clearHistory();
        QCOMPARE(store->model()->rowCount(), 0);
        // Clearing saves an empty list under the store's name; the stored entry itself stays.
        QCOMPARE(dump(store.run->storedEntry(HistoryStore::storeName)),
                 std::string(R"({"state":{"entries":[]},"version":0})"));
    }

    void entriesSurviveARestart() {
        QTemporaryDir dir;
        FakeClock clock;
        {
            // This store is gone before the next one opens the directory, so the order and numbers
            // checked below come from the file.
            Loaded<HistoryStore> store(dir, &clock);
            store->addEntry(entry("g", 1));
            clock.now += 1000;
            store->addEntry(entry("g", 2, 7));
        }
        Loaded<HistoryStore> store(dir, &clock);
        QCOMPARE(ids(*store), (QStringList{"g/2", "g/1"}));
        // The record was built with 7 posts from number 2, so its last-read number is 2 + 7 - 1 =
        // 8.
        QCOMPARE(store->getEntry("g", 2).toMap().value("lastReadPostNo").toLongLong(), 8);
    }

    // A thread is kept with its site: an entry saved without one is 4chan's, and the same board
    // and number read on two sites are two entries, each found, listed and removed on its own.
    void entriesAreKeptWithTheirSite() {
        QTemporaryDir dir;
        // The seeded record has no site field, and its last-read number, 1040, tells it apart from
        // the 2chan visit added below.
        QVERIFY(seed(dir, HistoryStore::storeName,
                     R"({"entries":[{"id":"b/1000","boardId":"b","threadNo":1000,"lastPostNo":1040,)"
                     R"("totalPosts":41,"timestamp":1,"title":"old","lastReadPostNo":1040}]})"));
        FakeClock clock;
        {
            Loaded<HistoryStore> store(dir, &clock);
            QVERIFY(store->entryOf("b", 1000) != nullptr);
            QVERIFY(store->entryOf("b", 1000, "4chan") != nullptr);
            QVERIFY(store->entryOf("b", 1000, "2chan") == nullptr);
            QVERIFY(store->getEntry("b", 1000, "2chan").isNull());
            // This visit has the same id, b/1000, as the seeded entry, so only the site keeps the
            // two apart. Its last-read number is 1000 + 5 - 1 = 1004.
            boost::json::object visit = entry("b", 1000, 5);
            visit["site"] = "2chan";
            store->addEntry(visit);
            QCOMPARE(store->count(), 2);
            QCOMPARE(json::integerAt(*store->entryOf("b", 1000, "2chan"), "lastReadPostNo"), 1004);
            // Asking without a site finds the 4chan entry, still at 1040: the 2chan visit did not
            // overwrite it.
            QCOMPARE(json::integerAt(*store->entryOf("b", 1000), "lastReadPostNo"), 1040);
            QCOMPARE(store->model()->index(0).data(HistoryListModel::SiteRole).toString(),
                     QStringLiteral("2chan"));
            QCOMPARE(store->model()->index(1).data(HistoryListModel::SiteRole).toString(),
                     QStringLiteral("4chan"));
        }
        Loaded<HistoryStore> store(dir, &clock);
        QCOMPARE(store->count(), 2);
        // Naming the site removes only the 2chan entry, although both share board and number.
        store->removeEntry("b", 1000, "2chan");
        QCOMPARE(store->count(), 1);
        // siteOf supplies 4chan for a record without the field; the default is applied on reading
        // and not written into the record.
        QCOMPARE(siteOf(store->entryRecords().first()), QStringLiteral("4chan"));
        QVERIFY(!store->entryRecords().first().contains("site")); // kept as it was saved
    }
};

// The store and its model need no window, so the tests run on a core application without a GUI.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
