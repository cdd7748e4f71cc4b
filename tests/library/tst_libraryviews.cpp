// The four library views offscreen with their stores: empty states, rows loaded from the app-data
// file, and the remove, unhide, unblock and clear-all actions driven by the mouse.
#include "../storage/filetesthelpers.h"

#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/keyvaluefile.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/library/history/historystore.h"
#include "ui/shell/router.h"

#include "support/offlineendpoints.h"
#include "support/viewtesthelpers.h"
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// Midday of 14 November 2023 (UTC): the same calendar day in every usual time zone.
constexpr qint64 kPast = 1699963200000;

// The state goes in as JSON, not as a quoted string: {} becomes {"state":{},"version":0}.
QString envelope(const QString& stateJson) {
    return QStringLiteral(R"({"state":%1,"version":0})").arg(stateJson);
}

// The first post differs from its thread, 123 in 100, and its snippet starts with two quote links
// that the row must leave out. The second has an empty snippet. The single arg call fills both %1
// places.
const QString kBookmarks =
    QStringLiteral(R"({"bookmarks":[{"id":"g/123","boardId":"g","threadNo":100,"postNo":123,"timestamp":%1,)"
                   R"("postSnippet":">>122\n>>>/g/99\nfirst bookmarked words"},)"
                   R"({"id":"v/7","boardId":"v","threadNo":7,"postNo":7,"timestamp":%1,"postSnippet":""}]})")
        .arg(kPast);
// The second entry has no title and a single post, the smallest record the view has to show.
const QString kHistory =
    QStringLiteral(
        R"({"entries":[{"id":"g/100","boardId":"g","threadNo":100,"lastPostNo":141,"totalPosts":42,)"
        R"("timestamp":%1,"title":"A thread about keyboards","lastReadPostNo":141},)"
        R"({"id":"a/5","boardId":"a","threadNo":5,"lastPostNo":5,"totalPosts":1,"timestamp":%1,"title":"",)"
        R"("lastReadPostNo":5}]})")
        .arg(kPast);
// The second record lacks the snippet member altogether, unlike the second bookmark, whose snippet
// is present but empty.
const QString kHidden =
    QStringLiteral(
        R"({"hiddenPosts":[{"boardId":"g","postNo":123,"threadNo":100,"hiddenAt":%1,"snippet":"hidden words"},)"
        R"({"boardId":"tv","postNo":9,"threadNo":9,"hiddenAt":%1}]})")
        .arg(kPast);
// The second record has no reason, so the view must cope with that member missing.
const QString kBlocked =
    QStringLiteral(R"({"blocked":[{"id":"Ab3fG7kQ","boardId":"pol","blockedAt":%1,"reason":"spam"},)"
                   R"({"id":"xYz12345","boardId":"g","blockedAt":%1}]})")
        .arg(kPast);

} // namespace

// Each test builds a Ui, which seeds a fresh directory, starts the program's root on it and shows
// the window. The tests then find items by object name or visible text, act through the mouse and
// check the texts, the route or the saved file. Most come with a data function whose rows run one
// by one, each with its own Ui.
class TestLibraryViews : public QObject {
    Q_OBJECT

private slots:
    // The types have to be registered before an engine loads QML that uses them; once per process
    // is enough.
    void initTestCase() { UiRoot::registerQmlTypes(); }
    // Binding errors and the like show up as warnings.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void emptyStates_data();
    void emptyStates();
    void rowsFromTheAppDataFile_data();
    void rowsFromTheAppDataFile();
    void rowActions_data();
    void rowActions();
    void clearingEverything_data();
    void clearingEverything();
    void theWholeRowOpensItsThread_data();
    void theWholeRowOpensItsThread();
    void closedLibraryGroupShowsTheUnreadCount();
    void recordsFromQmlAreKeptAsGiven();

private:
    // The order of the members matters. They are built from top to bottom, so the directory exists
    // before the seed, the seed is written before the host starts, and host and window exist
    // before the root that uses them. Destruction runs the other way, and the directory goes last.
    struct Ui {
        QTemporaryDir dir;
        // Its initializer writes the app-data file. Moved below host, the write would come after
        // the host had been created on an empty directory.
        bool seeded;
        Host host{offlineEndpoints(), dir.path()};
        QQuickWindow window;
        UiRoot root;
        // entries: store name -> saved state JSON, written to the app-data file before the start.
        Ui(const QString& location, const QList<std::pair<QString, QString>>& entries = {})
            : seeded(seed(dir, entries))
            , root(host, &window, location) {
            // The root item gets the window's size by hand after start, as it exists only then.
            // Without a size, the layout would have no room and clicks no target.
            window.resize(1200, 800);
            QVERIFY(root.start());
            root.rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        // Static because it runs while the Ui is still being built, when only dir is ready. With
        // no entries it writes an empty object.
        static bool seed(const QTemporaryDir& dir, const QList<std::pair<QString, QString>>& entries) {
            boost::json::object file;
            // Each state is stored as a string containing JSON, not as a nested object, so the
            // file is encoded twice. savedList undoes both steps.
            for (const auto& [name, state] : entries)
                file[name.toStdString()] = envelope(state).toStdString();
            return filetest::writeAll(QDir(dir.path()).filePath(QStringLiteral("app-data.json")),
                                      QByteArray::fromStdString(boost::json::serialize(file)));
        }
        // Looks below the root item only. Tool tips are drawn in the window's overlay and do not
        // appear here.
        [[nodiscard]] QStringList texts() const { return visibleTexts(root.rootItem()); }
        // The one list of a store's saved state as written in the app-data file.
        boost::json::array savedList(const QString& storeName) {
            // Forces pending changes out first, so the file read next has the newest state.
            host.keyValueFile(QStringLiteral("app-data.json"))->flush();
            const auto file = filetest::parseObject(filetest::readAll(dir.filePath("app-data.json")));
            const auto* entry = file.if_contains(storeName.toStdString());
            // A missing or unexpected entry gives an empty list instead of a failure, so a caller
            // that retries can simply wait for the size it wants.
            if (entry == nullptr || !entry->is_string())
                return {};
            // Second decoding: the entry is a string that has to be parsed again to reach the
            // envelope.
            const auto envelope =
                filetest::parseObject(QByteArray::fromStdString(std::string(entry->get_string())));
            const auto* state = envelope.if_contains("state");
            if (state == nullptr || !state->is_object() || state->get_object().empty())
                return {};
            // Takes the first member whatever it is called, so one function serves bookmarks,
            // entries, hiddenPosts and blocked. This holds as long as a store's list comes first
            // in its state.
            const auto& list = state->get_object().begin()->value();
            return list.is_array() ? list.get_array() : boost::json::array();
        }
        // Moves the pointer over the item where a person sees it, once the layout has settled.
        void hover(QQuickItem* item) {
            // Items get their final place during polishing; a centre computed earlier could point
            // beside the item.
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseMove(&window, centreOf(item));
        }
        // The pointer moves there first because some actions show only under it. The centre is
        // computed again for the click, in case hovering changed the layout.
        void click(QQuickItem* item) {
            hover(item);
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
    };
};

void TestLibraryViews::emptyStates_data() {
    QTest::addColumn<QString>("location");
    // The last text of each row is the one the test waits for, so it should be one that appears
    // only with the empty state.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("headingAction"); // shown only with entries
    QTest::newRow("bookmarks") << "/bookmarks"
                               << QStringList{"Bookmarks", "No bookmarks yet",
                                              "Bookmark posts in threads to save them here"}
                               << "";
    QTest::newRow("history") << "/history"
                             << QStringList{"History", "No history", "Threads you visit will appear here"}
                             << "Clear All";
    QTest::newRow("hidden") << "/hidden"
                            << QStringList{"Hidden Posts", "No hidden posts",
                                           "Right-click a post and select 'Hide Post' to hide it"}
                            << "Unhide All";
    // The heading counts even when the list is empty, hence the zero.
    QTest::newRow("blocked") << "/blocked"
                             << QStringList{"Blocked Users", "0 blocked users", "🚫", "No blocked users",
                                            "Right-click a post and select \"Block Poster\" to hide all "
                                            "their posts."}
                             << "Unblock All";
}

void TestLibraryViews::emptyStates() {
    QFETCH(QString, location);
    QFETCH(QStringList, shown);
    QFETCH(QString, headingAction);
    Ui ui(location);
    // Once the last text is there the view has loaded, and one snapshot serves the checks below.
    QTRY_VERIFY(ui.texts().contains(shown.last()));
    const QStringList texts = ui.texts();
    for (const QString& text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text));
    // This is the placeholder text for a location without a view; it must not stand in for a real
    // one.
    QVERIFY(!texts.contains("Not built yet\n" + location));
    if (!headingAction.isEmpty())
        QVERIFY(!texts.contains(headingAction));
    QVERIFY(visibleNamed(ui.root.rootItem(), "rowAction").isEmpty());
}

void TestLibraryViews::rowsFromTheAppDataFile_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("storeName");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("actionText");
    // The expected snippet is the third line of the saved one: the quote links >>122 and >>>/g/99
    // before it are not shown.
    QTest::newRow("bookmarks") << "/bookmarks" << BookmarksStore::storeName << kBookmarks
                               << QStringList{"/g/", "No.123 · Nov 14, 2023", "first bookmarked words", "/v/",
                                              "No.7 · Nov 14, 2023"}
                               << "✕";
    // The number of posts comes from totalPosts, 42 and 1, and the word stays plural for a single
    // post.
    QTest::newRow("history") << "/history" << HistoryStore::storeName << kHistory
                             << QStringList{"Clear All",
                                            "/g/",
                                            "42 posts · Nov 14, 2023",
                                            "A thread about keyboards",
                                            "/a/",
                                            "1 posts · Nov 14, 2023"}
                             << "✕";
    QTest::newRow("hidden") << "/hidden" << HiddenPostsStore::storeName << kHidden
                            << QStringList{"Unhide All",   "/g/",  "No.123 · Nov 14, 2023",
                                           "hidden words", "/tv/", "No.9 · Nov 14, 2023"}
                            << "Unhide";
    // Ab and xY are the first two characters of the two ids, shown apart from the full id.
    QTest::newRow("blocked") << "/blocked" << BlockedUsersStore::storeName << kBlocked
                             << QStringList{"2 blocked users", "Unblock All", "Ab",
                                            "Ab3fG7kQ",        "xY",          "xYz12345"}
                             << "Unblock";
}

void TestLibraryViews::rowsFromTheAppDataFile() {
    QFETCH(QString, location);
    QFETCH(QString, storeName);
    QFETCH(QString, state);
    QFETCH(QStringList, shown);
    QFETCH(QString, actionText);
    Ui ui(location, {{storeName, state}});
    // Each saved state has two records, so two actions mean that both rows are loaded and built.
    QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "rowAction").size(), 2);
    const QStringList texts = ui.texts();
    for (const QString& text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text));
    QVERIFY(visibleNamed(ui.root.rootItem(), "emptyState").isEmpty());
    for (QQuickItem* action : visibleNamed(ui.root.rootItem(), "rowAction"))
        QCOMPARE(action->property("text").toString(), actionText);
}

void TestLibraryViews::rowActions_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("storeName");
    QTest::addColumn<QString>("state");
    // True for actions that stay transparent until the pointer is over them, as in bookmarks and
    // history; the hidden and blocked views show theirs all the time.
    QTest::addColumn<bool>("hoverOnly");
    QTest::addColumn<QString>("title"); // the action's title, shown while the pointer rests on it
    // A text from the first row, whose action is clicked; keptText is from the second and must
    // survive.
    QTest::addColumn<QString>("removedText");
    QTest::addColumn<QString>("keptText");
    QTest::newRow("remove a bookmark")
        << "/bookmarks" << BookmarksStore::storeName << kBookmarks << true << "Remove bookmark"
        << "first bookmarked words"
        << "No.7 · Nov 14, 2023";
    QTest::newRow("remove a history entry")
        << "/history" << HistoryStore::storeName << kHistory << true << "Remove"
        << "A thread about keyboards"
        << "1 posts · Nov 14, 2023";
    QTest::newRow("unhide a post") << "/hidden" << HiddenPostsStore::storeName << kHidden << false << ""
                                   << "hidden words"
                                   << "No.9 · Nov 14, 2023";
    QTest::newRow("unblock a poster") << "/blocked" << BlockedUsersStore::storeName << kBlocked << false << ""
                                      << "Ab3fG7kQ"
                                      << "xYz12345";
}

void TestLibraryViews::rowActions() {
    QFETCH(QString, location);
    QFETCH(QString, storeName);
    QFETCH(QString, state);
    QFETCH(bool, hoverOnly);
    QFETCH(QString, title);
    QFETCH(QString, removedText);
    QFETCH(QString, keptText);
    Ui ui(location, {{storeName, state}});
    QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "rowAction").size(), 2);
    QQuickItem* first = visibleNamed(ui.root.rootItem(), "rowAction").first();
    // A transparent action is still found by visibleNamed, so the wait above works before hovering
    // and the opacity has to be checked separately.
    QCOMPARE(first->opacity(), hoverOnly ? 0.0 : 1.0);
    ui.hover(first);
    // Retries, so the action may fade in over several frames.
    QTRY_COMPARE(first->opacity(), 1.0);
    if (!title.isEmpty()) // tool tips draw in the window's overlay
        QTRY_VERIFY(visibleTexts(ui.window.contentItem()).contains(title));
    ui.click(first);
    // The removed text going is not enough, since an emptied list would pass too. The second row's
    // text and the one remaining action show that just one record went.
    QTRY_VERIFY(!ui.texts().contains(removedText));
    QVERIFY(ui.texts().contains(keptText));
    QCOMPARE(visibleNamed(ui.root.rootItem(), "rowAction").size(), 1);

    // The change is saved.
    QTRY_COMPARE(ui.savedList(storeName).size(), 1u);
}

void TestLibraryViews::clearingEverything_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("storeName");
    QTest::addColumn<QString>("state");
    // The button's object name, not its label: clearHistory is the one reading Clear All.
    // Bookmarks have no row here, as no such button is expected there.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("emptyText");
    QTest::newRow("history") << "/history" << HistoryStore::storeName << kHistory << "clearHistory"
                             << "No history";
    QTest::newRow("hidden posts") << "/hidden" << HiddenPostsStore::storeName << kHidden << "unhideAll"
                                  << "No hidden posts";
    QTest::newRow("blocked users") << "/blocked" << BlockedUsersStore::storeName << kBlocked << "unblockAll"
                                   << "No blocked users";
}

void TestLibraryViews::clearingEverything() {
    QFETCH(QString, location);
    QFETCH(QString, storeName);
    QFETCH(QString, state);
    QFETCH(QString, button);
    QFETCH(QString, emptyText);
    Ui ui(location, {{storeName, state}});
    // The button appears once the entries are loaded, so waiting for it also waits for the load.
    QTRY_COMPARE(visibleNamed(ui.root.rootItem(), button).size(), 1);
    ui.click(visibleNamed(ui.root.rootItem(), button).first());
    QTRY_VERIFY(ui.texts().contains(emptyText));
    QVERIFY(visibleNamed(ui.root.rootItem(), "rowAction").isEmpty());
    QVERIFY(visibleNamed(ui.root.rootItem(), button).isEmpty()); // shown only with entries
}

void TestLibraryViews::theWholeRowOpensItsThread_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("clicked"); // a text of the first row
    // Even a click on the board link has to lead to the thread rather than to the board.
    QTest::newRow("history, board link") << "/history" << HistoryStore::storeName << kHistory << "/g/";
    QTest::newRow("history, title") << "/history" << HistoryStore::storeName << kHistory
                                    << "A thread about keyboards";
    QTest::newRow("bookmark, snippet")
        << "/bookmarks" << BookmarksStore::storeName << kBookmarks << "first bookmarked words";
}

// Anywhere on a bookmark or history row opens its thread, not only the small board link.
void TestLibraryViews::theWholeRowOpensItsThread() {
    QFETCH(QString, location);
    QFETCH(QString, store);
    QFETCH(QString, state);
    QFETCH(QString, clicked);
    Ui ui(location, {{store, state}});
    QTRY_COMPARE(visibleNamed(ui.root.rootItem(), "boardLink").size(), 2);
    QQuickItem* text = nullptr;
    QQuickItem* row = visibleNamed(ui.root.rootItem(), "boardLink").first();
    // Climbs from the board link to the nearest ancestor with a linkPath property, which is the
    // row. property() returns an invalid value for a name the item lacks, and the loop ends with
    // null if no ancestor has one.
    while (row != nullptr && !row->property("linkPath").isValid())
        row = row->parentItem();
    // Searching within the row avoids an equal text elsewhere in the window, such as another /g/.
    // The assignment sits inside the macro so that each retry searches anew.
    QTRY_VERIFY((text = visibleText(row, clicked)) != nullptr);
    ui.click(text);
    // The bookmark is post 123 of thread 100, so the path must name the thread. Comparing only the
    // start allows something to follow it.
    QTRY_VERIFY2(ui.root.store<Router>()->path().startsWith(QStringLiteral("/board/g/thread/100")),
                 qPrintable(ui.root.store<Router>()->path()));
}

// Closed, the Library group's header carries the filter watcher's unread count; open, the
// Filter Watcher entry does.
void TestLibraryViews::closedLibraryGroupShowsTheUnreadCount() {
    // The first number serves as id and thread: match.arg(1).arg(kPast).arg("false") gives the
    // unseen match m1 in thread 1.
    const QString match = QStringLiteral(R"({"id":"m%1","patternId":"p","boardId":"g","threadNo":%1,)"
                                         R"("subject":"","snippet":"","matchedAt":%2,"seen":%3})");
    // The first arg fills both times. The second puts in all three matches in one pass, so their
    // text is not searched for further places to fill. Matches 1 and 2 are unseen and 3 is seen,
    // so the badge must read 2, not 3.
    const QString watcher =
        QStringLiteral(R"({"patterns":[{"id":"p","pattern":"rust","boards":["g"],"enabled":true,)"
                       R"("createdAt":%1,"matchCount":3}],"matches":[%2,%3,%4],"lastScanAt":%1})")
            .arg(kPast)
            .arg(match.arg(1).arg(kPast).arg("false"), match.arg(2).arg(kPast).arg("false"),
                 match.arg(3).arg(kPast).arg("true"));
    Ui ui("/bookmarks", {{QStringLiteral("ostrivane-filter-watcher-v1"), watcher}});
    QQuickItem* group = nullptr;
    // value(0) gives null while the list is empty, so the wait continues until the group exists.
    QTRY_VERIFY((group = visibleNamed(ui.root.rootItem(), "libraryGroup").value(0)) != nullptr);
    QTRY_COMPARE(visibleNamed(group, "navBadge").size(), 1);
    QCOMPARE(visibleTexts(visibleNamed(group, "navBadge").first()), QStringList{"2"});
    ui.click(group);
    QTRY_VERIFY(visibleNamed(group, "navBadge").isEmpty());
    QTRY_VERIFY(ui.texts().contains("Filter Watcher"));
    // One badge in the whole window and none in the group: the count has moved to the entry, not
    // been doubled.
    QCOMPARE(visibleNamed(ui.root.rootItem(), "navBadge").size(), 1);
}

// The post card and the thread view will build their records in QML; they arrive as script objects.
void TestLibraryViews::recordsFromQmlAreKeptAsGiven() {
    Ui ui("/bookmarks");
    auto* bookmarks = ui.root.store<BookmarksStore>();
    auto* history = ui.root.store<HistoryStore>();
    // With both loads finished, the first record in each store below can only be the one added
    // from QML.
    QTRY_VERIFY(bookmarks->isLoadFinished() && history->isLoadFinished());
    // Uses the program's own engine, so the store names in the script stand for the same objects
    // as the two pointers above.
    QQmlComponent component(ui.root.engine());
    component.setData(R"(
        import QtQuick
        import Ostrivane.Library
        QtObject {
            Component.onCompleted: {
                BookmarksStore.addBookmark({id: "g/5", boardId: "g", threadNo: 1, postNo: 5, timestamp: 1700000000000,
                                            postSnippet: "words", nested: {b: 1, a: [true, null]}})
                HistoryStore.addEntry({id: "g/1", boardId: "g", threadNo: 1, lastPostNo: 5, totalPosts: 2,
                                       timestamp: 3, title: "t", lastReadPostNo: 5})
            }
        })",
                      QUrl());
    // Component.onCompleted runs during create, so both records are in their stores when it
    // returns. The caller owns the created object.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // Comparing the serialized text also checks the order of the members, the nested values the
    // store has no use for, and that the timestamp stays an integer: as a floating-point number it
    // would be written differently.
    QCOMPARE(boost::json::serialize(bookmarks->bookmarkRecords().first()),
             std::string(R"({"id":"g/5","boardId":"g","threadNo":1,"postNo":5,"timestamp":1700000000000,)"
                         R"("postSnippet":"words","nested":{"b":1,"a":[true,null]}})"));
    // The post number is asked for, 5, not the thread's, which is 1 in this record.
    QVERIFY(bookmarks->isBookmarked(5, "g"));
    const auto& entry = history->entryRecords().first();
    // The script passed 3, so a value this large proves that the store replaced it. as_int64
    // throws if the number is kept as another type.
    QVERIFY(entry.at("timestamp").as_int64() > 1700000000000); // set by the store
    QCOMPARE(entry.at("lastReadPostNo").as_int64(), 5);
}

QTEST_MAIN(TestLibraryViews)
#include "tst_libraryviews.moc"
