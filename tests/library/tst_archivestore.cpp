// The archive store on a real data directory: snapshots built from a thread's posts, replaced,
// kept or pushed out, merged from sync records, and their posts in files of their own that follow
// the snapshots (written, replaced, deleted, moved in, swept at load) across restarts.
#include "archivetesthelpers.h"

#include "storage/persistenceadapter.h"

#include <QLoggingCategory>
#include <QSignalSpy>

using namespace archivetest;

namespace {

// Keeps the list's order, so comparing the result checks the order of the snapshots as well as
// which ones are there.
QStringList idsOf(const RecordList& snapshots) {
    QStringList ids;
    for (const auto& snapshot : snapshots)
        ids << scalarTextAt(snapshot, "id");
    return ids;
}

// The ids come in the store's order, which says nothing about the order of their file names.
// Sorting makes the expected names comparable with a directory listing.
QStringList fileNamesOf(const QStringList& ids) {
    QStringList names;
    for (const QString& id : ids)
        names << archivedposts::fileName(id);
    names.sort();
    return names;
}

} // namespace

// Each test opens a store of its own in a temporary directory; "archives->" calls the store itself
// and "archives." the test helper around it. The store's list changes within the call, while files
// are written afterwards, so settle() must come before a look at the disk. Several tests seed
// files first or open the directory a second time, to check what a load makes of them.
class TestArchiveStore : public QObject {
    Q_OBJECT

private slots:
    void aSnapshotIsBuiltFromTheThread_data() {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<qint64>("lastPostNo");
        // Title and snippet come from the first post and the last number from the last one. In the
        // snippet <br> becomes a line break, other tags go, and entities are decoded.
        QTest::newRow("subject decoded, comment as text")
            << QList<Post>{post(100, 100, "&gt;be me<br>&quot;quoted&quot; &amp; <b>bold</b>",
                                "Tom &amp; Jerry"),
                           post(101, 100)}
            << "Tom & Jerry"
            << ">be me\n\"quoted\" & bold" << qint64(101);
        // Without a subject the title is made from the board and the thread number.
        QTest::newRow("no subject") << QList<Post>{post(100, 100, "words")} << "/g/ No.100"
                                    << "words" << qint64(100);
        // Of 300 characters exactly 240 are kept, with no mark where the text was cut.
        QTest::newRow("long comment cut at 240") << QList<Post>{post(100, 100, QString(300, u'x'), "S")}
                                                 << "S" << QString(240, u'x') << qint64(100);
        // A missing comment gives an empty snippet; the key itself is still in the record, as the
        // key list below requires.
        QTest::newRow("no comment") << QList<Post>{post(100, 100, {}, "S")} << "S"
                                    << "" << qint64(100);
        // A last post without a number counts as the thread's.
        QTest::newRow("last post without a number")
            << QList<Post>{post(100, 100, "w", "S"), Post(boost::json::object{{"com", "x"}})} << "S"
            << "w" << qint64(100);
    }
    void aSnapshotIsBuiltFromTheThread() {
        QFETCH(QList<Post>, posts);
        QFETCH(QString, title);
        QFETCH(QString, snippet);
        QFETCH(qint64, lastPostNo);
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // The bump limit is 310 here and 300 in the other tests, so the check below shows that the
        // value passed in is the one kept.
        archives->saveSnapshot("g", 100, posts, 310);

        // The record is there as soon as saveSnapshot() returns. The settle() further down is for
        // the files alone.
        const auto* snapshot = archives->snapshot("g/100");
        QVERIFY(snapshot != nullptr);
        // The list is compared whole and in order, so an extra key fails too, above all a "posts"
        // member in the record.
        QCOMPARE(keysOf(*snapshot), (QStringList{"id", "boardId", "threadNo", "title", "snippet", "postCount",
                                                 "lastPostNo", "bumpLimit", "savedAt"}));
        QCOMPARE(scalarTextAt(*snapshot, "boardId"), QStringLiteral("g"));
        QCOMPARE(json::integerAt(*snapshot, "threadNo"), 100);
        QCOMPARE(scalarTextAt(*snapshot, "title"), title);
        QCOMPARE(scalarTextAt(*snapshot, "snippet"), snippet);
        QCOMPARE(json::integerAt(*snapshot, "postCount"), qint64(posts.size()));
        QCOMPARE(json::integerAt(*snapshot, "lastPostNo"), lastPostNo);
        QCOMPARE(json::integerAt(*snapshot, "bumpLimit"), 310);
        QCOMPARE(json::integerAt(*snapshot, "savedAt"), clock.now);
        QVERIFY(archives.settle());

        // The app-data member holds the record alone; the posts are in the snapshot's own file.
        const boost::json::value saved = archives.run->storedEntry(ArchiveStore::storeName);
        QCOMPARE(dump(saved.at("state").at("snapshots").at(0)), dump(*snapshot));
        // This is the limit a new store starts with, saved beside the snapshots so that a later
        // run can read it.
        QCOMPARE(saved.at("state").at("maxSnapshots").as_int64(), 25);
        QCOMPARE(postsFiles(dir), fileNamesOf({"g/100"}));
        QCOMPARE(storedPosts(dir, "g/100").as_array().size(), size_t(posts.size()));
    }

    // Posts keep the archived fields as received and nothing else; a missing field stays missing.
    void postsAreReducedToTheArchivedFields() {
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // Of these sixteen fields thirteen are archived. The last three, md5, fsize and w, must
        // go.
        boost::json::object full{{"no", 7},
                                 {"resto", 0},
                                 {"name", "Anonymous"},
                                 {"sub", "S"},
                                 {"com", "c"},
                                 {"time", 1},
                                 {"trip", "!t"},
                                 {"id", "Ab"},
                                 {"tim", 1700000000123},
                                 {"ext", ".png"},
                                 {"filename", "f"},
                                 {"archive_file_url", "https://a/f.png"},
                                 {"archive_thumb_url", "https://a/fs.jpg"},
                                 {"md5", "x"},
                                 {"fsize", 3},
                                 {"w", 1}};
        archives->saveSnapshot("g", 7, {Post(full), post(8, 7)}, 300);
        QVERIFY(archives.settle());

        const boost::json::value file = storedPosts(dir, "g/7");
        const auto& stored = file.as_array();
        // Boost's erase can fill a gap with the last member. The dropped fields stand at the end,
        // so the thirteen left keep their order.
        boost::json::object expected = full;
        for (const char* dropped : {"md5", "fsize", "w"})
            expected.erase(dropped);
        QCOMPARE(dump(stored.at(0)), dump(expected));
        // The second post has no comment, subject or file. Only the four fields it does have are
        // stored; the others are not filled in as null or empty text.
        QCOMPARE(keysOf(stored.at(1).as_object()), (QStringList{"no", "resto", "name", "time"}));
        // Reading through the store must give the same reduced post as the file, not the sixteen
        // fields that were passed in.
        QCOMPARE(dump(archives.postsOf("g/7").at(0).json()), dump(expected));
    }

    void invalidSavesChangeNothing_data() {
        QTest::addColumn<QString>("boardId");
        QTest::addColumn<qint64>("threadNo");
        QTest::addColumn<QList<Post>>("posts");
        // Each row breaks one condition and keeps the other two, so a failure points at the check
        // concerned: a board id, a thread number other than 0, and at least one post.
        QTest::newRow("no board") << "" << qint64(100) << threadPosts(100, 2);
        QTest::newRow("thread 0") << "g" << qint64(0) << threadPosts(100, 2);
        QTest::newRow("no posts") << "g" << qint64(100) << QList<Post>{};
    }
    void invalidSavesChangeNothing() {
        QFETCH(QString, boardId);
        QFETCH(qint64, threadNo);
        QFETCH(QList<Post>, posts);
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // The signal matters as much as the list: a refused save must not make views refresh.
        QSignalSpy changed(archives.store.get(), &ArchiveStore::snapshotsChanged);
        archives->saveSnapshot(boardId, threadNo, posts, 300);
        QCOMPARE(archives->count(), 0);
        QCOMPARE(changed.count(), 0);
        // Even with nothing expected, the wait is needed, as a file written late would otherwise
        // go unnoticed.
        QVERIFY(archives.settle());
        QCOMPARE(postsFiles(dir), QStringList{});
    }

    // Saving the same version again keeps the stored one and its time; a thread that grew is saved
    // anew and goes to the front, its file with it.
    void sameVersionKeepsItsTimeAndAGrownThreadMovesUp() {
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        archives->saveSnapshot("g", 100, threadPosts(100, 3), 300);
        // Remembered to show later that the repeated save did not touch the time.
        const qint64 first = clock.now;
        clock.now += 1000;
        archives->saveSnapshot("v", 200, threadPosts(200, 2), 300);
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"v/200", "g/100"}));
        // Taken after both real saves, so that the check below can tell whether the repeated one
        // wrote anything.
        const int saves = archives->savesIssued();

        clock.now += 1000;
        // Three posts ending in No.102 again, so this counts as the same version. The changed
        // subject does not make it a new one, and the old title stays.
        archives->saveSnapshot("g", 100, threadPosts(100, 3, "Another subject"), 300);
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"v/200", "g/100"}));
        QCOMPARE(json::integerAt(*archives->snapshot("g/100"), "savedAt"), first);
        QCOMPARE(scalarTextAt(*archives->snapshot("g/100"), "title"), QStringLiteral("A subject"));
        QCOMPARE(archives->savesIssued(), saves);

        clock.now += 1000;
        // The fourth post, No.103, makes it a new version: the time and count are renewed and
        // g/100 passes v/200.
        archives->saveSnapshot("g", 100, threadPosts(100, 4), 300);
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"g/100", "v/200"}));
        QCOMPARE(json::integerAt(*archives->snapshot("g/100"), "savedAt"), clock.now);
        QCOMPARE(json::integerAt(*archives->snapshot("g/100"), "postCount"), 4);
        QVERIFY(archives.settle());
        QCOMPARE(storedPosts(dir, "g/100").as_array().size(), size_t(4));
        QCOMPARE(numbersOf(archives.postsOf("g/100")), (QStringList{"100", "101", "102", "103"}));
    }

    void theTwentySixthDropsTheOldestAndItsFile() {
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        QStringList ids;
        // The threads are g/10 to g/250, each one second newer than the one before. Prepending the
        // ids builds the newest-first order the store should have.
        for (int i = 1; i <= 25; ++i) {
            clock.now += 1000;
            archives->saveSnapshot("g", i * 10, threadPosts(i * 10, 2), 300);
            ids.prepend(QStringLiteral("g/%1").arg(i * 10));
        }
        // The full set of 25 files is checked first, so that the file missing later can only have
        // gone with the next save.
        QVERIFY(archives.settle());
        QCOMPARE(postsFiles(dir), fileNamesOf(ids));

        clock.now += 1000;
        archives->saveSnapshot("v", 1, threadPosts(1, 2), 300);
        ids.prepend("v/1");
        // takeLast() removes the oldest id from the expected list too, so that the same list then
        // serves for both the snapshots and the files.
        const QString oldest = ids.takeLast();
        QCOMPARE(oldest, QStringLiteral("g/10"));
        QCOMPARE(idsOf(archives->snapshots()), ids);
        QVERIFY(archives.settle());
        QCOMPARE(postsFiles(dir), fileNamesOf(ids));
        QCOMPARE(archives.storedSnapshots().as_array().size(), size_t(25));
    }

    // The limit is read back from the saved state.
    void theSavedLimitHolds() {
        QTemporaryDir dir;
        // The state has to be on disk before the store is opened, since the limit comes from the
        // load.
        QVERIFY(
            seed(dir, ArchiveStore::storeName,
                 QStringLiteral(R"({"snapshots":[%1],"maxSnapshots":2})").arg(snapshotJson("a", 1, 1000))));
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        QCOMPARE(archives->maxSnapshots(), 2);
        archives->saveSnapshot("g", 100, threadPosts(100, 2), 300);
        // With a limit of 2 this third snapshot pushes out the seeded a/1. Both saves have the
        // same clock time, and the later one still goes first.
        archives->saveSnapshot("g", 200, threadPosts(200, 2), 300);
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"g/200", "g/100"}));
        QVERIFY(archives.settle());
        // The limit must be saved again as 2; writing the usual 25 would lift it at the next
        // start.
        QCOMPARE(archives.run->storedEntry(ArchiveStore::storeName).at("state").at("maxSnapshots").as_int64(),
                 2);
    }

    // A save of a thread whose earlier save is still being reduced and written wins.
    void theLaterOfTwoQuickSavesWins() {
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // With 3000 posts this job is likely to be still running when the small save follows. If
        // the older job were allowed to finish last, its 3000 posts would end up in the file.
        archives->saveSnapshot("g", 100, threadPosts(100, 3000), 300);
        clock.now += 1;
        archives->saveSnapshot("g", 100, threadPosts(100, 3), 300);
        // Until written, the newest posts are those of the later save.
        QCOMPARE(archives.postsOf("g/100").size(), 3);
        QVERIFY(archives.settle());
        QCOMPARE(storedPosts(dir, "g/100").as_array().size(), size_t(3));
        QCOMPARE(archives.postsOf("g/100").size(), 3);
    }

    // Sync records: unknown threads are listed without posts, known ones take the record's fields and
    // keep their posts; the list is sorted by time and cut to the limit.
    void syncRecordsAreMergedByTheirId() {
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        archives->saveSnapshot("g", 100, threadPosts(100, 3), 300);
        QVERIFY(archives.settle());

        // The first record is five seconds newer than the local g/100, the second five seconds
        // older, and the third has no time at all and so ends up last. The third also carries
        // posts, which must be left out.
        const auto records =
            parseJson(QStringLiteral(R"([%1,%2,{"id":"x/1","boardId":"x","threadNo":1,"posts":[{"no":1}]}])")
                          .arg(snapshotJson("g", 100, clock.now + 5000, 40, "Renamed"),
                               snapshotJson("a", 7, clock.now - 5000))
                          .toUtf8());
        archives->mergeMetadataSnapshots(records);
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"g/100", "a/7", "x/1"}));
        const auto* known = archives->snapshot("g/100");
        QCOMPARE(scalarTextAt(*known, "title"), QStringLiteral("Renamed"));
        // The count is now the record's 40 while three posts are held locally. The two need not
        // agree, so code must not take postCount for the number of stored posts.
        QCOMPARE(json::integerAt(*known, "postCount"), 40);
        QCOMPARE(numbersOf(archives.postsOf("g/100")), (QStringList{"100", "101", "102"}));
        QCOMPARE(scalarTextAt(*archives->snapshot("a/7"), "title"), QStringLiteral("Saved thread"));
        QVERIFY(archives.postsOf("a/7").isEmpty());
        QVERIFY(!archives->snapshot("x/1")->contains("posts")); // posts never come from a sync pack
        QVERIFY(archives.postsOf("x/1").isEmpty());
        QVERIFY(archives.settle());
        // The two threads known only from records get no file, not even an empty one.
        QCOMPARE(postsFiles(dir), fileNamesOf({"g/100"}));
        QVERIFY(!QString::fromStdString(dump(archives.storedSnapshots())).contains("\"posts\""));

        // The thread view saving the same version of a listed thread brings its posts.
        archives->saveSnapshot("a", 7, threadPosts(7, 1), 300);
        // The time stays as the record had it, since the version is the same. The save is still
        // not ignored: the snapshot had no posts, so they are written this time.
        QCOMPARE(json::integerAt(*archives->snapshot("a/7"), "savedAt"), clock.now - 5000);
        QVERIFY(archives.settle());
        QCOMPARE(numbersOf(archives.postsOf("a/7")), QStringList{"7"});

        // Through QML's values the same.
        archives->mergeMetadataSnapshots(QVariantList{QVariantMap{
            {"id", "q/3"}, {"boardId", "q"}, {"threadNo", 3}, {"savedAt", double(clock.now + 9000)}}});
        // Numbers from QML may arrive as doubles, as savedAt does here. Its time is 9000 ms ahead,
        // past the 5000 ms of g/100, so it goes first.
        QCOMPARE(idsOf(archives->snapshots()).first(), QStringLiteral("q/3"));
    }

    void syncRecordsLackingAFieldAreSkipped_data() {
        QTest::addColumn<QString>("records");
        QTest::newRow("no id") << R"([{"boardId":"g","threadNo":1}])";
        QTest::newRow("empty id") << R"([{"id":"","boardId":"g","threadNo":1}])";
        QTest::newRow("no board") << R"([{"id":"g/1","threadNo":1}])";
        QTest::newRow("no thread number") << R"([{"id":"g/1","boardId":"g"}])";
        QTest::newRow("thread number 0") << R"([{"id":"g/1","boardId":"g","threadNo":0}])";
        // The list itself is valid but its entries are a number, a text and null. Each one has to
        // be passed over without a look for fields.
        QTest::newRow("not a record") << R"([1,"g/1",null])";
        // The record would be valid inside a list; on its own it is not taken as a list of one.
        QTest::newRow("not a list") << R"({"id":"g/1","boardId":"g","threadNo":1})";
        QTest::newRow("empty list") << "[]";
    }
    void syncRecordsLackingAFieldAreSkipped() {
        QFETCH(QString, records);
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // An existing snapshot shows that a bad record leaves the list alone. With an empty store,
        // a merge that cleared the list would look the same.
        archives->saveSnapshot("v", 5, threadPosts(5, 1), 300);
        archives->mergeMetadataSnapshots(parseJson(records.toUtf8()));
        QCOMPARE(idsOf(archives->snapshots()), QStringList{"v/5"});
    }

    void deletingAndClearingRemoveTheFiles() {
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        for (qint64 threadNo : {100, 200, 300})
            archives->saveSnapshot("g", threadNo, threadPosts(threadNo, 2), 300);
        // The three files must exist before the deletion, or their absence afterwards would prove
        // nothing.
        QVERIFY(archives.settle());
        QCOMPARE(postsFiles(dir).size(), 3);

        archives->removeSnapshot("g/200");
        archives->removeSnapshot("g/999"); // unknown: nothing
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"g/300", "g/100"}));
        QVERIFY(archives.settle());
        QCOMPARE(postsFiles(dir), fileNamesOf({"g/300", "g/100"}));

        // A save still being written when its snapshot goes leaves nothing either.
        archives->saveSnapshot("g", 400, threadPosts(400, 2000), 300);
        // There is deliberately no settle() after the save of 2000 posts, so its file is probably
        // still being written when the snapshot is cleared. A write that finishes later must not
        // bring the file back.
        archives->clearSnapshots();
        QCOMPARE(archives->count(), 0);
        QVERIFY(archives.settle());
        QCOMPARE(postsFiles(dir), QStringList{});
        // The saved list must be empty as well; otherwise the next start would list snapshots
        // whose posts are gone.
        QCOMPARE(dump(archives.storedSnapshots()), std::string("[]"));
    }

    // Snapshots and posts come back in the next run.
    void aRestartBringsBackSnapshotsWithTheirPosts() {
        QTemporaryDir dir;
        FakeClock clock;
        {
            // The inner scope is the first run. Nothing waits for the writes here, so closing the
            // store has to be enough to get both saves and their posts onto the disk.
            Archives archives(dir, &clock);
            archives->saveSnapshot("g", 100, threadPosts(100, 3), 300); // the first use loads
            clock.now += 1000;
            archives->saveSnapshot("v", 200, threadPosts(200, 2), 300);
        }
        Archives again(dir, &clock);
        QVERIFY(again.load());
        QCOMPARE(idsOf(again->snapshots()), (QStringList{"v/200", "g/100"}));
        QCOMPARE(numbersOf(again.postsOf("g/100")), (QStringList{"100", "101", "102"}));
        QCOMPARE(again.postsOf("v/200").at(0).sub(), QStringLiteral("A subject"));
        // The load sweeps posts files without a snapshot, so this also shows that files with one
        // are spared.
        QCOMPARE(postsFiles(dir), fileNamesOf({"g/100", "v/200"}));
    }

    // A save made before the stored snapshots were read joins them; their files stay.
    void aSaveBeforeTheLoadJoinsTheStoredSnapshots() {
        QTemporaryDir dir;
        QVERIFY(
            seed(dir, ArchiveStore::storeName,
                 QStringLiteral(R"({"snapshots":[%1],"maxSnapshots":25})").arg(snapshotJson("a", 1, 1000))));
        // The seeded snapshot has posts with a recognisable comment, so that the end of the test
        // can tell whether they outlived the load.
        QVERIFY(seedPosts(dir, "a/1", R"([{"no":1,"com":"kept"}])"));
        FakeClock clock;
        Archives archives(dir, &clock);
        // Called without load() before it, so the store does not yet know a/1. If it took its list
        // for complete now, it would overwrite the saved one and a/1 would be lost.
        archives->saveSnapshot("g", 100, threadPosts(100, 2), 300);
        QVERIFY(waitLoaded(*archives.store));
        QCOMPARE(idsOf(archives->snapshots()), (QStringList{"g/100", "a/1"}));
        QVERIFY(archives.settle());
        // The sweep has to go by the joined list: g/100 is not in the saved state that was read,
        // and a/1 was not in the list when the save was made.
        QCOMPARE(postsFiles(dir), fileNamesOf({"a/1", "g/100"}));
        QCOMPARE(archives.postsOf("a/1").at(0).com(), QStringLiteral("kept"));
        QCOMPARE(archives.storedSnapshots().as_array().size(), size_t(2));
    }

    // The two files are written one after the other; a crash between them leaves one without the
    // other. Either way the store loads.
    void aSnapshotWithoutItsPostsFileHasNoPosts_data() {
        QTest::addColumn<QString>("postsFile"); // empty: none
        QTest::newRow("missing") << "";
        // Text that breaks off in the middle, so the file cannot be parsed at all.
        QTest::newRow("not JSON") << "{\"posts\": [";
        // The file itself can be parsed, but "posts" holds the text "{}" where a list is expected.
        QTest::newRow("no list") << QString::fromStdString(
            boost::json::serialize(boost::json::object{{"posts", "{}"}}));
    }
    void aSnapshotWithoutItsPostsFileHasNoPosts() {
        QFETCH(QString, postsFile);
        QTemporaryDir dir;
        // The saved state has no maxSnapshots here, and the store must load without it.
        QVERIFY(seed(dir, ArchiveStore::storeName,
                     QStringLiteral(R"({"snapshots":[%1,%2]})")
                         .arg(snapshotJson("g", 100, 2000, 3), snapshotJson("a", 1, 1000))));
        QVERIFY(seedPosts(dir, "a/1", R"([{"no":1}])"));
        if (!postsFile.isEmpty())
            QVERIFY(writeAll(postsFilePath(dir, "g/100"), postsFile.toUtf8()));
        // Only the row that cannot be parsed logs a warning. An announced message that never comes
        // fails the test, so the other rows must not announce it.
        if (postsFile.startsWith("{\"posts\": ["))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("key-value file unusable.*"));
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // A damaged posts file concerns one snapshot and is not a failed load: g/100 stays listed
        // without posts, and a/1 keeps its own.
        QVERIFY(archives->loadError().isEmpty());
        QCOMPARE(archives->count(), 2);
        QVERIFY(archives.postsOf("g/100").isEmpty());
        QCOMPARE(archives.postsOf("a/1").size(), 1);

        // A new version of the thread replaces whatever was there.
        archives->saveSnapshot("g", 100, threadPosts(100, 4), 300);
        // The saved record had three posts and this save has four, so it counts as a new version
        // and is written over the damaged file.
        QVERIFY(archives.settle());
        QCOMPARE(storedPosts(dir, "g/100").as_array().size(), size_t(4));
    }

    // Posts files no snapshot names are swept at load; other files are not the store's.
    void postsFilesWithoutASnapshotAreRemovedAtLoad() {
        QTemporaryDir dir;
        QVERIFY(seed(dir, ArchiveStore::storeName,
                     QStringLiteral(R"({"snapshots":[%1]})").arg(snapshotJson("a", 1, 1000))));
        QVERIFY(seedPosts(dir, "a/1", R"([{"no":1}])"));
        // Its record never reached the app-data file.
        QVERIFY(seedPosts(dir, "g/100", R"([{"no":100}])"));
        const QDir data(dir.path());
        // Both names begin like a posts file, but one has another ending and one goes on after
        // ".json". The sweep has to match the whole name and not just its beginning.
        for (const char* other : {"archive-notes.txt", "archive-0123456789abcdef.json.tmp-Ab12Cd"})
            QVERIFY(writeAll(data.filePath(other), "x"));
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        // The helper lists these two files as well, so the comparison shows that the file of g/100
        // went and nothing else did.
        QCOMPARE(postsFiles(dir), (QStringList{"archive-0123456789abcdef.json.tmp-Ab12Cd",
                                               archivedposts::fileName("a/1"), "archive-notes.txt"}));
        QCOMPARE(archives.postsOf("a/1").size(), 1);
    }

    // An unusable app-data file leaves the snapshots unknown: no posts file is swept.
    void anUnreadableAppDataFileSweepsNothing() {
        QTemporaryDir dir;
        // A lone brace is not valid JSON, so the load fails although the file exists.
        QVERIFY(writeAll(QDir(dir.path()).filePath("app-data.json"), "{"));
        QVERIFY(seedPosts(dir, "a/1", R"([{"no":1}])"));
        // The failed load logs warnings that are expected here. The rules are set back right after
        // it, so that later tests show theirs again.
        QLoggingCategory::setFilterRules(QStringLiteral("ostrivane.*.warning=false"));
        FakeClock clock;
        Archives archives(dir, &clock);
        archives->ensureLoaded();
        // Loaded means here that the attempt is over, not that it worked; loadError() tells the
        // two apart.
        QVERIFY(waitLoaded(*archives.store));
        QLoggingCategory::setFilterRules({});
        QVERIFY(!archives->loadError().isEmpty());
        // The list is empty because it could not be read, not because nothing was saved. A sweep
        // that went by it would delete the posts of a/1.
        QCOMPARE(postsFiles(dir), fileNamesOf({"a/1"}));
    }

    // Records saved with their posts inside (another build, an import) have them moved out.
    void postsInsideSavedRecordsMoveToTheirFiles() {
        QTemporaryDir dir;
        // The first inner post also has an md5 field, so that the test can see the posts being
        // reduced on their way out as in a normal save.
        const QString withPosts =
            QStringLiteral(R"({"id":"g/100","boardId":"g","threadNo":100,"title":"T","postCount":2,)"
                           R"("lastPostNo":101,"bumpLimit":300,"savedAt":5,)"
                           R"("posts":[{"no":100,"com":"op","md5":"x"},{"no":101}]})");
        QVERIFY(seed(
            dir, ArchiveStore::storeName,
            QStringLiteral(R"({"snapshots":[%1,%2]})")
                .arg(withPosts, QStringLiteral(R"({"id":"a/1","boardId":"a","threadNo":1,"posts":[]})"))));
        FakeClock clock;
        {
            Archives archives(dir, &clock);
            QVERIFY(archives.load());
            // The posts leave the record in memory right at the load and can be read by id at
            // once, before the files are known to be written.
            QVERIFY(!archives->snapshot("g/100")->contains("posts"));
            QCOMPARE(numbersOf(archives.postsOf("g/100")), (QStringList{"100", "101"}));
            QVERIFY(archives.settle());
            QVERIFY(!QString::fromStdString(dump(archives.storedSnapshots())).contains("\"posts\""));
            // The second record had an empty list, which goes without leaving a file for a/1.
            QCOMPARE(postsFiles(dir), fileNamesOf({"g/100"}));
        }
        // In the first run the posts could still have come from memory. A second store on the same
        // directory has to read them from the file.
        Archives again(dir, &clock);
        QVERIFY(again.load());
        const QList<Post> posts = again.postsOf("g/100");
        QCOMPARE(numbersOf(posts), (QStringList{"100", "101"}));
        QVERIFY(!posts.at(0).has("md5"));
    }

    // Without a window there is no bridge: the posts live as long as the store.
    void withoutABridgePostsStayInMemory() {
        // Declared before the store, which holds a pointer to it, so that it also outlives the
        // store.
        PersistenceAdapter nullStorage(nullptr);
        ArchiveStore store(&nullStorage);
        store.ensureLoaded();
        QVERIFY(waitLoaded(store));
        store.saveSnapshot("g", 100, threadPosts(100, 2), 300);
        // There is no Archives helper here and so no settle(); the store's own count of pending
        // writes says when it is done.
        QVERIFY(QTest::qWaitFor([&] { return store.pendingPostWrites() == 0; }));
        // postsOf() gives a coroutine task. waitFor() runs the event loop until it has finished
        // and returns its posts.
        const QList<Post> posts = QCoro::waitFor(store.postsOf("g/100"));
        QCOMPARE(numbersOf(posts), (QStringList{"100", "101"}));
        QVERIFY(!posts.at(0).has("md5")); // reduced as in a file
        store.removeSnapshot("g/100");
        // With no file to delete, removing the snapshot has to drop the posts held in memory too.
        QVERIFY(QCoro::waitFor(store.postsOf("g/100")).isEmpty());
    }

    void snapshotIdsNeverNameTheirFiles_data() {
        QTest::addColumn<QString>("boardId");
        QTest::newRow("plain") << "g";
        // Put into a path unchanged, this id would climb out of the data directory, the next would
        // name a subdirectory, and the last has control characters. The plain row is there for
        // comparison.
        QTest::newRow("parent") << "../../x";
        QTest::newRow("separator") << "a/b";
        QTest::newRow("control") << QStringLiteral("g\n\x01");
    }
    void snapshotIdsNeverNameTheirFiles() {
        QFETCH(QString, boardId);
        QTemporaryDir dir;
        FakeClock clock;
        Archives archives(dir, &clock);
        QVERIFY(archives.load());
        archives->saveSnapshot(boardId, 100, threadPosts(100, 2), 300);
        QVERIFY(archives.settle());
        const QString name = archivedposts::fileName(ArchiveStore::snapshotId(boardId, 100));
        // The listing takes in hidden entries and directories, so a folder made from "a/b" or a
        // stray temporary file fails it too. Exactly two files may exist, whatever the board id
        // is.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"app-data.json", name}));
        QCOMPARE(QDir(dir.path() + "/..").entryList({"x"}), QStringList{});
        // The unusual id still works as a key: the posts saved under it are found again by the
        // same id.
        QCOMPARE(archives.postsOf(ArchiveStore::snapshotId(boardId, 100)).size(), 2);
    }
};

// Runs under a QCoreApplication, whose event loop the waits in these tests need; no display is
// involved.
QTEST_GUILESS_MAIN(TestArchiveStore)
#include "tst_archivestore.moc"
