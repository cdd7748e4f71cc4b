// The archives view's state over a real archive store: the list search, the selection rule, the
// detail pane's post search and its limit, rows kept in place across changes, and the actions
// (live thread, exports into a temporary Downloads folder, delete, clear).
#include "archivetesthelpers.h"

#include "sites/siteconfig.h"
#include "ui/export/textfilesaver.h"
#include "ui/library/archives/archivelistmodel.h"
#include "ui/library/archives/archivepostlistmodel.h"
#include "ui/library/archives/archivespage.h"
#include "ui/shell/notices.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace archivetest;

namespace {

// Reads one role of each row as text, in row order, so a test can compare a whole column with a
// string list. Booleans turn into "true" and "false" here, which is why roles such as "selected"
// are compared with those words.
QStringList column(const QAbstractItemModel& model, const QByteArray& role) {
    // This looks the hash up backwards, from name to number. A name the model lacks gives 0, which
    // is Qt::DisplayRole, so a misspelt role shows up as wrong values rather than as an error
    // here.
    const int roleId = model.roleNames().key(role);
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(roleId).toString();
    return values;
}

// The page over a loaded store in its own data directory, with a Downloads folder of its own.
struct Fixture {
    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top. The store needs the directory and clock, the saver needs the store's bridge,
    // and the page needs store and saver, so the page goes before what it refers to and the
    // directories go last.
    QTemporaryDir dir;
    QTemporaryDir downloads;
    FakeClock clock;
    Archives archives{dir, &clock};
    Notices notices;
    TextFileSaver saver{*archives.run->bridge, notices};
    SiteConfig sites{EndpointConfig::buildDefaults()};
    ArchivesPage page{*archives.store, &saver, sites};
    // The testers stay attached for the fixture's whole life and check the models' signals against
    // their rows at each change. In QtTest mode a broken model rule fails the running test.
    QAbstractItemModelTester listTester{page.snapshots(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester postTester{page.posts(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    Fixture() {
        archives.run->host->setDownloadDirectory(downloads.path());
        // A QVERIFY would only leave the constructor, and the test would go on with a store that
        // is not loaded. qFatal ends the run instead.
        if (!archives.load())
            qFatal("the store did not load");
    }
    // Snapshot records as a sync pack brings them.
    void merge(const QString& recordsJson) {
        archives->mergeMetadataSnapshots(parseJson(recordsJson.toUtf8()));
    }
    void save(const char* boardId, qint64 threadNo, const QList<Post>& posts) {
        // Time stands still unless a test moves it. One second per save gives each snapshot its
        // own time, so the newest-first order in the expectations is definite.
        clock.now += 1000;
        archives->saveSnapshot(QString::fromLatin1(boardId), threadNo, posts, 300);
    }
    // Runs the event loop until the page stops loading, and returns at once if it is not loading.
    // After five seconds it gives false, so callers wrap it in QVERIFY.
    [[nodiscard]] bool postsRead() {
        return QTest::qWaitFor([this] { return !page.postsLoading(); }, 5000);
    }
    [[nodiscard]] QStringList listed() const { return column(*page.snapshots(), "snapshotId"); }
    [[nodiscard]] QStringList shownPosts() const { return column(*page.posts(), "numberText"); }
};

} // namespace

// Each test builds its own Fixture, so no snapshot, file or query passes from one data row to the
// next. Changes to the list are checked directly after the call, while posts and files arrive
// later and need postsRead(), settle() or a signal spy first.
class TestArchivesPage : public QObject {
    Q_OBJECT

private slots:
    void listSearch_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("everything") << "" << QStringList{"g/51234", "a/7", "v/99", "mu/5"};
        // "123" lies inside the number 51234 and inside the title "Week 123 thread", so a single
        // query has to find one row by each field.
        QTest::newRow("thread number or title") << "123" << QStringList{"g/51234", "a/7"};
        QTest::newRow("board, any case, trimmed") << "  MU " << QStringList{"mu/5"};
        // The word stands only in the snippet of v/99, whose title is "Drinks", and there it is
        // written "Tea".
        QTest::newRow("snippet") << "tea" << QStringList{"v/99"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void listSearch() {
        QFETCH(QString, query);
        QFETCH(QStringList, kept);
        Fixture f;
        // The times fall from 4 to 1, so the newest-first list has the same order as the records.
        // Three of them have no snippet, which the search must cope with.
        f.merge(
            R"([{"id":"g/51234","boardId":"g","threadNo":51234,"title":"Keyboards","savedAt":4},)"
            R"({"id":"a/7","boardId":"a","threadNo":7,"title":"Week 123 thread","savedAt":3},)"
            R"({"id":"v/99","boardId":"v","threadNo":99,"title":"Drinks","snippet":"All about Tea","savedAt":2},)"
            R"({"id":"mu/5","boardId":"mu","threadNo":5,"title":"Albums","savedAt":1}])");
        f.page.enter();
        QCOMPARE(f.page.countText(), QStringLiteral("4 saved threads"));
        // The spy starts after enter(), so it counts the query's signals and not those of opening
        // the page.
        QSignalSpy changed(&f.page, &ArchivesPage::listChanged);
        f.page.setListQuery(query);
        QCOMPARE(f.listed(), kept);
        QCOMPARE(f.page.noListMatches(), kept.isEmpty());
        // A fresh page already has the empty query, so setting it again must not signal. A query
        // that differs signals once, even if it keeps no row.
        QCOMPARE(changed.count(), query.isEmpty() ? 0 : 1);
        // The selection does not follow the search.
        QCOMPARE(f.page.selectedId(), QStringLiteral("g/51234"));
    }

    void postSearch_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"No.100", "No.101", "No.1234"};
        QTest::newRow("everything") << "" << all;
        QTest::newRow("blanks are nothing") << "   " << all;
        // Part of a number is enough: "123" is in 1234 but in neither 100 nor 101.
        QTest::newRow("number") << "123" << QStringList{"No.1234"};
        // Subjects are searched in their stored form with entities, but comments after markup and
        // entities have been turned into text. So "&amp;" finds the subject here, and ">quoted"
        // below finds a comment stored as "&gt;quoted".
        QTest::newRow("subject as stored") << "&amp;" << QStringList{"No.100"};
        QTest::newRow("subject decoded is not stored") << "Tom & Jerry" << QStringList{};
        QTest::newRow("comment as plain text") << ">quoted" << QStringList{"No.100"};
        QTest::newRow("comment markup is not text") << "span" << QStringList{};
        QTest::newRow("comment, any case, trimmed") << " TEXT  " << QStringList{"No.1234"};
        QTest::newRow("poster ID, any case") << "abc" << QStringList{"No.100"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void postSearch() {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        Fixture f;
        // The arguments of post() are number, thread, comment, subject and poster ID. No.101 has
        // neither comment nor subject, so the search also runs over missing fields.
        f.save("g", 100,
               {post(100, 100, R"(<span class="quote">&gt;quoted</span> words)", "Tom &amp; Jerry", "AbC"),
                post(101, 100, {}, {}, "xyz"), post(1234, 100, "other <b>text</b>")});
        f.page.enter();
        // The posts come in after enter() has returned. Without this wait the rows could be
        // compared before they are there.
        QVERIFY(f.postsRead());
        f.page.setPostQuery(query);
        QCOMPARE(f.shownPosts(), shown);
        QCOMPARE(f.page.noPostMatches(), shown.isEmpty());
        QVERIFY(!f.page.postsCut());
    }

    void atMost220PostsShow_data() {
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("cut");
        // The rows stand on both sides of the limit: 221 posts lose one and are reported as cut,
        // while 220 fill the list exactly and are not.
        QTest::newRow("300") << 300 << "" << 220 << true;
        QTest::newRow("221") << 221 << "" << 220 << true;
        QTest::newRow("exactly 220") << 220 << "" << 220 << false;
        // "reply 1", "reply 10" to "reply 19", "reply 100" to "reply 199".
        QTest::newRow("300, narrowed") << 300 << "reply 1" << 111 << false;
    }
    void atMost220PostsShow() {
        QFETCH(int, posts);
        QFETCH(QString, query);
        QFETCH(int, shown);
        QFETCH(bool, cut);
        Fixture f;
        f.save("g", 1000, threadPosts(1000, posts));
        f.page.enter();
        QVERIFY(f.postsRead());
        f.page.setPostQuery(query);
        QCOMPARE(f.page.posts()->rowCount(), shown);
        QCOMPARE(f.page.postsCut(), cut);
        QVERIFY(!f.page.noPostMatches());
        // Post numbers run on from 1000, so with 220 shown the last is 1000 + 220 - 1 = 1219. This
        // holds only without a query, since matches need not be consecutive.
        if (query.isEmpty())
            QCOMPARE(f.shownPosts().constLast(),
                     QStringLiteral("No.%1").arg(1000 + shown - 1)); // the first ones
    }

    // The chosen snapshot stays selected while it exists; otherwise the first of the store's list.
    void theSelectionFallsBackToTheFirst() {
        Fixture f;
        f.page.enter();
        QVERIFY(!f.page.hasSelection());
        // With no snapshot selected there is nothing to search, so the page must not report a
        // search without matches.
        QVERIFY(!f.page.noPostMatches());
        // The page is already open here: the first snapshot to arrive is selected without a click.
        f.save("g", 100, threadPosts(100, 2));
        QCOMPARE(f.page.selectedId(), QStringLiteral("g/100"));
        f.save("v", 200, threadPosts(200, 3));
        QCOMPARE(f.page.selectedId(), QStringLiteral("g/100")); // a newer snapshot does not take it
        f.page.leave();
        f.page.enter(); // a view opened afresh starts at the first
        QCOMPARE(f.page.selectedId(), QStringLiteral("v/200"));
        QCOMPARE(column(*f.page.snapshots(), "selected"), (QStringList{"true", "false"}));
        QVERIFY(f.postsRead());
        // This gives the post search a value, so that the check after select() can see it being
        // emptied.
        f.page.setPostQuery("201");

        f.page.select("g/100");
        QCOMPARE(f.page.selectedId(), QStringLiteral("g/100"));
        QCOMPARE(f.page.postQuery(), QString()); // a click empties the post search
        QCOMPARE(column(*f.page.snapshots(), "selected"), (QStringList{"false", "true"}));
        QVERIFY(f.postsRead());
        QCOMPARE(f.shownPosts(), (QStringList{"No.100", "No.101"}));
        f.page.select("x/1"); // unknown
        QCOMPARE(f.page.selectedId(), QStringLiteral("g/100"));

        // Deleting the selected snapshot moves the selection to the first.
        f.save("a", 300, threadPosts(300, 1));
        QCOMPARE(f.page.selectedId(), QStringLiteral("g/100"));
        // The list is now a/300, v/200, g/100 with the last one selected. The selection therefore
        // has to jump to the top, not to the neighbouring v/200.
        f.page.deleteSelected();
        QCOMPARE(f.page.selectedId(), QStringLiteral("a/300"));
        QVERIFY(f.postsRead());
        QCOMPARE(f.shownPosts(), QStringList{"No.300"});

        f.page.clearAll();
        QCOMPARE(f.archives->count(), 0);
        QVERIFY(!f.page.hasSelection());
        QVERIFY(!f.page.hasSnapshots());
        QCOMPARE(f.page.posts()->rowCount(), 0);
        // The list is empty at once, but the posts files are removed in the background, so the
        // directory is read only after settle().
        QVERIFY(f.archives.settle());
        QCOMPARE(postsFiles(f.dir), QStringList{});
    }

    void rowAndDetailTexts() {
        Fixture f;
        // The second post has no comment, subject or poster ID, so each column below is checked
        // with a value and without one.
        f.save("g", 123, {post(123, 123, "op words", "A &lt;title&gt;", "Ab12"), post(124, 123)});
        f.page.enter();
        QVERIFY(f.postsRead());
        QCOMPARE(f.page.countText(), QStringLiteral("1 saved threads"));
        QCOMPARE(column(*f.page.snapshots(), "label"), QStringList{"/g/ No.123"});
        QCOMPARE(column(*f.page.snapshots(), "postsText"), QStringList{"2 posts"});
        QCOMPARE(column(*f.page.snapshots(), "title"), QStringList{"A <title>"});
        QCOMPARE(column(*f.page.snapshots(), "snippet"), QStringList{"op words"});
        QVERIFY(column(*f.page.snapshots(), "savedText").constFirst().startsWith("Saved "));
        QCOMPARE(f.page.detailLabel(), QStringLiteral("/g/ No.123"));
        QCOMPARE(f.page.detailPostsText(), QStringLiteral("2 posts"));
        QCOMPARE(f.page.detailTitle(), QStringLiteral("A <title>"));
        // A post without an ID gives an empty text, not a bare "ID:".
        QCOMPARE(column(*f.page.posts(), "posterIdText"), (QStringList{"ID:Ab12", ""}));
        QCOMPARE(column(*f.page.posts(), "subject"), (QStringList{"A <title>", ""}));
        // The placeholder is ordinary text in this role; hasComment is what tells it from a real
        // comment.
        QCOMPARE(column(*f.page.posts(), "comment"), (QStringList{"op words", "(no comment)"}));
        QCOMPARE(column(*f.page.posts(), "hasComment"), (QStringList{"true", "false"}));
    }

    // A sync record without local posts shows none; a new save of the open snapshot adds its new
    // posts to the rows shown, without replacing them.
    void postsOfAnOpenSnapshotFollowItsSaves() {
        Fixture f;
        // The record claims two posts, but none are stored here. The post count is the record's
        // own and says nothing about what can be shown.
        f.merge(
            R"([{"id":"g/100","boardId":"g","threadNo":100,"title":"Synced","postCount":2,"savedAt":1}])");
        f.page.enter();
        QVERIFY(f.postsRead());
        QVERIFY(f.page.noPostMatches());

        f.save("g", 100, threadPosts(100, 3));
        QVERIFY(f.postsRead());
        QCOMPARE(f.shownPosts(), (QStringList{"No.100", "No.101", "No.102"}));
        // The spies are made once the first three rows are in, so they see the second save alone.
        QSignalSpy reset(f.page.posts(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(f.page.posts(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f.page.posts(), &QAbstractItemModel::rowsRemoved);
        f.save("g", 100, threadPosts(100, 4));
        QTRY_COMPARE(f.shownPosts(), (QStringList{"No.100", "No.101", "No.102", "No.103"}));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(removed.count(), 0);
        // The fourth post, No.103, comes as a single insertion. A reset or a removal would mean
        // the rows on screen had been rebuilt.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(f.page.detailPostsText(), QStringLiteral("4 posts"));

        // Closing the view lets the posts go.
        f.page.leave();
        QCOMPARE(f.page.posts()->rowCount(), 0);
    }

    void openingAndExporting() {
        Fixture f;
        f.save("g", 100, {post(100, 100, "first &gt; second", "Sub"), post(101, 100, "reply")});
        f.page.enter();
        QVERIFY(f.archives.settle()); // the exports read the posts file
        QSignalSpy navigation(&f.page, &ArchivesPage::navigationRequested);
        f.page.openLiveThread();
        QCOMPARE(navigation.count(), 1);
        QCOMPARE(navigation.at(0).at(0).toString(), QStringLiteral("/board/g/thread/100"));

        QSignalSpy saved(&f.saver, &TextFileSaver::fileSaved);
        f.page.exportMarkdown();
        // wait() sees only signals sent from now on, so fileSaved has to come after
        // exportMarkdown() has returned.
        QVERIFY(saved.wait());
        QCOMPARE(saved.at(0).at(0).toString(), QDir(f.downloads.path()).filePath("g-100-archive.md"));
        const QString markdown = QString::fromUtf8(readAll(saved.at(0).at(0).toString()));
        // The comment was stored with "&gt;"; the Markdown file has the decoded sign.
        QVERIFY(markdown.contains("first > second"));
        QVERIFY(markdown.contains("No.101"));

        f.page.exportJson();
        QVERIFY(saved.wait());
        // The spy still holds the Markdown export at index 0, so the JSON export is at index 1.
        QCOMPARE(saved.at(1).at(0).toString(), QDir(f.downloads.path()).filePath("g-100-archive.json"));
        const auto exported = parseObject(readAll(saved.at(1).at(0).toString()));
        QCOMPARE(json::stringAt(exported, "boardId"), QStringLiteral("g"));
        QCOMPARE(exported.at("posts").as_array().size(), size_t(2));
        QVERIFY(!exported.at("posts").at(0).as_object().contains("md5")); // the archived record
    }

    // The board id comes from a document: the exported file stays in the Downloads folder.
    void exportNamesAreMadeSafe() {
        Fixture f;
        // Used unchanged in a path, "../x" would lead out of the folder.
        f.save("../x", 100, threadPosts(100, 1));
        f.page.enter();
        QVERIFY(f.archives.settle());
        QSignalSpy saved(&f.saver, &TextFileSaver::fileSaved);
        f.page.exportJson();
        QVERIFY(saved.wait());
        // The comparison is between directories only; the file name itself is left open.
        QCOMPARE(QFileInfo(saved.at(0).at(0).toString()).absolutePath(),
                 QDir(f.downloads.path()).absolutePath());
    }
};

// Needs no display: the page and its models run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestArchivesPage)
#include "tst_archivespage.moc"
