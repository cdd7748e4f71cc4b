// The command palette without views: its entries for the empty query, typed text, pasted links and
// remembered threads, the selection, and what running an entry does, over the real stores of a data
// directory and a loopback proxy.
#include "../library/librarytesthelpers.h"
#include "../sitesnet/proxyfixture.h"

#include "sites/apiclient.h"
#include "sites/catalogstore.h"
#include "sites/commentmarkup.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/palette/commandpalette.h"
#include "ui/reading/palette/paletteentrylistmodel.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/overlaystore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace librarytest;

namespace {

// The order of this list matters as much as its content, since board entries come out in list
// order and not in the order of the favourites or of the query. The titles are picked for the
// searches: "g" finds board g by its id and board a through "Manga", while words such as
// "keyboard", "desk" and "overview" match no board here.
const QByteArray kBoards =
    R"({"boards":[{"board":"g","title":"Technology"},{"board":"sci","title":"Science & Math"},)"
    R"({"board":"a","title":"Anime & Manga"},{"board":"co","title":"Comics & Cartoons"},)"
    R"({"board":"tv","title":"Television & Film"},{"board":"qa","title":"Question & Answer"},)"
    R"({"board":"fit","title":"Fitness"}]})";

// The keys in the order the palette shows them for an empty query. Tests rely on positions: the
// three toggles sit at rows 8 to 10, and the first favourite board follows at row 11. Adding or
// moving an action means adjusting those numbers too.
const QStringList kActions = {"action:home",        "action:foryou",         "action:settings",
                              "action:bookmarks",   "action:history",        "action:stats",
                              "action:archives",    "action:video",          "action:toggle-nsfw",
                              "action:toggle-blur", "action:toggle-textonly"};

// Boards b0..b<count-1> titled "Board n".
QByteArray manyBoards(int count) {
    QStringList boards;
    // One arg() call fills both %1 markers, so i = 3 gives id "b3" with title "Board 3". Every
    // title therefore matches the query "board".
    for (int i = 0; i < count; ++i)
        boards << QStringLiteral(R"({"board":"b%1","title":"Board %1"})").arg(i);
    return "{\"boards\":[" + boards.join(u',').toUtf8() + "]}";
}

// Builds expected keys the way the palette spells them: "board:" with {"g", "tv"} gives "board:g",
// "board:tv".
QStringList prefixed(const char* prefix, const QStringList& ids) {
    QStringList keys;
    for (const QString& id : ids)
        keys << QString::fromUtf8(prefix) + id;
    return keys;
}

// One history record as JSON text. The values are pasted in without escaping, so a title must not
// hold quotes, backslashes or %-number markers. Without a site the record has no "site" member at
// all, which is how entries of the default site are written here.
QString historyEntry(const char* board, int thread, const char* title, qint64 time,
                     const char* site = nullptr) {
    return QStringLiteral(R"({"boardId":"%1","threadNo":%2,"title":"%3","timestamp":%4%5})")
        .arg(board)
        .arg(thread)
        .arg(title)
        .arg(time)
        .arg(site != nullptr ? QStringLiteral(R"(,"site":"%1")").arg(site) : QString());
}

// The id is made from the post and not the thread: board g, thread 200, post 205 gives "g/205".
// Several bookmarks in one thread thus stay distinct records, although the palette shows the
// thread once.
QString bookmark(const char* board, int thread, int post, const char* snippet, qint64 time) {
    return QStringLiteral(
               R"({"id":"%1/%3","boardId":"%1","threadNo":%2,"postNo":%3,"postSnippet":"%4","timestamp":%5})")
        .arg(board)
        .arg(thread)
        .arg(post)
        .arg(snippet)
        .arg(time);
}

// Watchlist records are identified by thread, as in "po/300". Their addedAt is the time the
// palette compares with the timestamps of history and bookmarks when it sorts threads.
QString watched(const char* board, int thread, const char* title, qint64 addedAt) {
    return QStringLiteral(R"({"id":"%1/%2","boardId":"%1","threadNo":%2,"title":"%3","lastSeenReplyCount":1,)"
                          R"("currentReplyCount":1,"addedAt":%4})")
        .arg(board)
        .arg(thread)
        .arg(title)
        .arg(addedAt);
}

// Each string is one complete JSON object from the helpers above; open() joins them with commas
// into the state of the matching store. Empty lists give empty stores.
struct Library {
    QStringList history;
    QStringList bookmarks;
    QStringList watchlist;
};

} // namespace

// QTest::addColumn and QFETCH need the type known to the meta-type system, and the macro has to
// stand at global scope, hence outside the anonymous namespace.
Q_DECLARE_METATYPE(Library)

class TestCommandPalette : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once for each
    // row, so the names must stay in step. Each run calls open() and gets its own directory and
    // stores.
    void emptyQuery_data();
    void emptyQuery();
    void actionLabelsFollowTheSettings_data();
    void actionLabelsFollowTheSettings();
    void typedQueries_data();
    void typedQueries();
    void rememberedThreads_data();
    void rememberedThreads();
    void selectionStopsAtTheEndsAndResetsOnTyping();
    void runningAnEntry_data();
    void runningAnEntry();
    void openingAsksForAMissingBoardListAndStartsEmpty();

private:
    // Members are initialised in the order of their declaration, not of the initialiser list, and
    // each one uses earlier ones: the proxy feeds the configuration and router, the adapter in run
    // feeds the stores, and the palette takes pointers to them all. Destruction runs backwards, so
    // the palette goes before the stores it points to. Keep that order when adding members.
    struct Fixture {
        Fixture(const QTemporaryDir& dir, const QByteArray& boards)
            // Without a list the site holds its answers back until released.
            : run((proxy.setAnswer("/api/boards.json", {200, boards.isEmpty() ? kBoards : boards}),
                   proxy.holdAnswers(boards.isEmpty()), std::make_unique<Run>(dir.path())))
            , sites(proxy.host().config())
            , router(proxy.bridge())
            , api(router, sites.apiBaseUrl(), std::make_shared<CommentParser>(proxy.host().config()))
            , settings(run->adapter.get())
            , history(run->adapter.get())
            , bookmarks(run->adapter.get())
            , watchlist(run->adapter.get(), api, sites, [] { return ContentSource{}; })
            , catalog(api, sites)
            , navigation(settings, catalog, history)
            , palette({.settings = &settings,
                       .catalog = &catalog,
                       .navigation = &navigation,
                       .overlays = &overlays,
                       .history = &history,
                       .bookmarks = &bookmarks,
                       .watchlist = &watchlist}) {}
        // First, because the initialiser of run sets the board list answer and the hold through a
        // comma expression before it creates the Run. The answer has to be in place before any
        // store can ask for the list.
        ProxyFixture proxy;
        std::unique_ptr<Run> run;
        SiteConfig sites;
        RequestRouter router;
        ApiClient api;
        SettingsStore settings;
        HistoryStore history;
        BookmarksStore bookmarks;
        WatchlistStore watchlist;
        CatalogStore catalog;
        BoardNavigation navigation;
        OverlayStore overlays;
        CommandPalette palette;
        // Watches the entry model for the whole test and reports a breach of the item model rules,
        // such as wrong row signals, as a test failure. Declared last so that it attaches to a
        // finished palette and is gone before the palette is destroyed.
        QAbstractItemModelTester tester{palette.entries(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};

        [[nodiscard]] QStringList keys() const {
            QStringList keys;
            for (const QVariant& key : column(PaletteEntryListModel::KeyRole))
                keys << key.toString();
            return keys;
        }
        // Reads through index() and data() as a view would, so the tests see what the model
        // publishes and not the palette's internal state.
        [[nodiscard]] QVariantList column(int role) const {
            QVariantList values;
            const PaletteEntryListModel& model = *palette.entries();
            for (int i = 0; i < model.rowCount(); ++i)
                values << model.index(i).data(role);
            return values;
        }
        // An absent key gives an empty string, so comparing with a real label fails instead of
        // reading out of range.
        [[nodiscard]] QString label(const QString& key) const {
            const QStringList all = keys();
            const qsizetype at = all.indexOf(key);
            return at < 0 ? QString() : column(PaletteEntryListModel::LabelRole).at(at).toString();
        }
        // The row the model marks as selected, or -1 when none is marked. Tests compare it
        // alongside selectedIndex() because the two are published separately and have to agree.
        [[nodiscard]] int selectedRow() const {
            const QVariantList marks = column(PaletteEntryListModel::SelectedRole);
            return int(marks.indexOf(QVariant(true)));
        }
    };

    // The stores over a data directory holding `settings` (members of the settings state) and the
    // library, the board list loaded, the palette open.
    std::unique_ptr<Fixture> open(const QString& settings = {}, const QByteArray& boards = kBoards,
                                  const Library& library = {});

    // Belongs to the test object so that the directory outlives the fixture open() returns. The
    // next open() replaces it and thereby removes the old directory, so only one fixture may be
    // alive at a time.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Failures end in qFatal() because QVERIFY returns without a value, which a function returning a
// pointer does not allow. The files are written first, then the stores are built and waited for,
// and the palette opens last, so a test starts from loaded data.
std::unique_ptr<TestCommandPalette::Fixture>
TestCommandPalette::open(const QString& settings, const QByteArray& boards, const Library& library) {
    m_dir = std::make_unique<QTemporaryDir>();
    // The caller passes bare members without braces: "blurNsfw":false becomes
    // {"defaultsRevision":2,"blurNsfw":false}. The comma is added only when there is something to
    // follow it, since a trailing one would be invalid JSON.
    const QString settingsState =
        QStringLiteral(R"({"defaultsRevision":2%1})").arg(settings.isEmpty() ? QString() : u',' + settings);
    const QByteArray file =
        appData({{SettingsStore::storeName, envelope(settingsState)},
                 {HistoryStore::storeName,
                  envelope(QStringLiteral(R"({"entries":[%1]})").arg(library.history.join(u',')))},
                 {BookmarksStore::storeName,
                  envelope(QStringLiteral(R"({"bookmarks":[%1]})").arg(library.bookmarks.join(u',')))},
                 {WatchlistStore::storeName,
                  envelope(QStringLiteral(R"({"threads":[%1]})").arg(library.watchlist.join(u',')))}});
    if (!writeAll(QDir(m_dir->path()).filePath(QStringLiteral("app-data.json")), file))
        qFatal("could not seed the data directory");
    auto fixture = std::make_unique<Fixture>(*m_dir, boards);
    for (const PersistedStore* store : std::initializer_list<const PersistedStore*>{
             &fixture->settings, &fixture->history, &fixture->bookmarks, &fixture->watchlist})
        if (!waitLoaded(*store))
            qFatal("the stores did not load");
    // An empty boards argument means the proxy is holding its answers, so waiting here would only
    // run into the five-second limit.
    if (!boards.isEmpty() && !QTest::qWaitFor([&] { return fixture->catalog.boardsLoaded(); }, 5000))
        qFatal("the board list did not load");
    fixture->overlays.openCommandPalette();
    return fixture;
}

void TestCommandPalette::emptyQuery_data() {
    QTest::addColumn<QString>("favorites");
    QTest::addColumn<QByteArray>("boards");
    QTest::addColumn<QStringList>("expected");

    // The favourites are given as tv, zz, g, fit, but the result is g, tv, fit: they act as a
    // filter over the board list, which decides the order. zz drops out because the list has no
    // such board.
    QTest::newRow("favourites in list order, unknown ones skipped")
        << R"("favoriteBoards":["tv","zz","g","fit"])" << kBoards
        << kActions + prefixed("board:", {"g", "tv", "fit"});
    // An explicit empty list differs from a missing member; with the member absent the default
    // favourites apply, as the last test shows.
    QTest::newRow("no favourites") << R"("favoriteBoards":[])" << kBoards << kActions;
    // Twelve favourites are given in reverse. Ordering comes before the cut, so b0 to b9 remain
    // and b11 and b10 are dropped although they are named first.
    QTest::newRow("at most ten")
        << R"("favoriteBoards":["b11","b10","b9","b8","b7","b6","b5","b4","b3","b2","b1","b0"])"
        << manyBoards(14)
        << kActions + prefixed("board:", {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"});
}

void TestCommandPalette::emptyQuery() {
    QFETCH(QString, favorites);
    QFETCH(QByteArray, boards);
    QFETCH(QStringList, expected);
    auto f = open(favorites, boards);
    QCOMPARE(f->keys(), expected);
    QCOMPARE(f->palette.selectedIndex(), 0);
    QCOMPARE(f->selectedRow(), 0);
}

void TestCommandPalette::actionLabelsFollowTheSettings_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("labels"); // of the three toggles
    QTest::addColumn<QStringList>("details");

    // A toggle's label names what running it would do, so it is the opposite of the current state:
    // by default NSFW content is off, the blur is on and text-only mode is off. Of the details,
    // only that of the NSFW toggle changes with its setting.
    QTest::newRow("defaults") << QString()
                              << QStringList{"Enable NSFW Content", "Disable NSFW Blur",
                                             "Enable Text-Only Mode"}
                              << QStringList{"May show sensitive content", "Applies on NSFW boards",
                                             "Hide media thumbnails"};
    QTest::newRow("all on") << R"("showNsfw":true,"blurNsfw":true,"textOnlyMode":true)"
                            << QStringList{"Disable NSFW Content", "Disable NSFW Blur",
                                           "Disable Text-Only Mode"}
                            << QStringList{"Safe mode on", "Applies on NSFW boards", "Hide media thumbnails"};
    QTest::newRow("blur off") << R"("blurNsfw":false)"
                              << QStringList{"Enable NSFW Content", "Enable NSFW Blur",
                                             "Enable Text-Only Mode"}
                              << QStringList{"May show sensitive content", "Applies on NSFW boards",
                                             "Hide media thumbnails"};
}

void TestCommandPalette::actionLabelsFollowTheSettings() {
    QFETCH(QString, settings);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, details);
    auto f = open(settings);
    const QVariantList allLabels = f->column(PaletteEntryListModel::LabelRole);
    const QVariantList allDetails = f->column(PaletteEntryListModel::DetailRole);
    // Rows 8 to 10 are the toggles in kActions. The default favourites come after the actions and
    // do not shift them.
    QCOMPARE(QVariantList(allLabels.mid(8, 3)), QVariantList(labels.cbegin(), labels.cend()));
    QCOMPARE(QVariantList(allDetails.mid(8, 3)), QVariantList(details.cbegin(), details.cend()));
}

void TestCommandPalette::typedQueries_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("boards");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("firstLabel");

    // The slashes are not part of the search. Board g is known, so no extra entry to open it by
    // name appears; board a is found through the "g" in "Manga".
    QTest::newRow("/g/: actions and boards containing g")
        << "/g/" << kBoards << QStringList{"action:settings", "board:g", "board:a"} << "Settings";
    QTest::newRow("board id or title, any case")
        << "TECH" << kBoards << QStringList{"board:g"} << "Technology";
    // The "Open board" entry for a typed word is offered when no listed board matches it, even if
    // an action does. That is why "TECH" above yields board g alone while "overview" also yields a
    // board of that name.
    QTest::newRow("an action by its detail, then the word as a board")
        << "overview" << kBoards << QStringList{"action:home", "board:overview"} << "Home";
    QTest::newRow("zz9: open an unknown board")
        << "zz9" << kBoards << QStringList{"board:zz9"} << "Open board";
    QTest::newRow("no board for words") << "zz 9!" << kBoards << QStringList{} << "";
    // The limit counts boards only: the two actions come on top, giving 14 rows from 20 matching
    // boards. The blur toggle is found by its detail, "Applies on NSFW boards".
    QTest::newRow("at most twelve boards")
        << "board" << manyBoards(20)
        << QStringList{"action:home", "action:toggle-blur"} +
               prefixed("board:", {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10", "b11"})
        << "Home";
    QTest::newRow("a pasted address first") << "https://boards.4chan.org/pol/thread/123456" << kBoards
                                            << QStringList{"thread:pol:123456"} << "Open thread";
    QTest::newRow("a short form, then what else matches")
        << "fit 42" << kBoards << QStringList{"thread:fit:42"} << "Open thread";
    // The address names a board but no thread number, so it is treated as plain text. Nothing
    // matches it, and it cannot stand as a board id either, so the list is empty.
    QTest::newRow("a link that is no thread searches its text")
        << "https://boards.4chan.org/g/catalog" << kBoards << QStringList{} << "";
}

void TestCommandPalette::typedQueries() {
    QFETCH(QString, query);
    QFETCH(QByteArray, boards);
    QFETCH(QStringList, expected);
    QFETCH(QString, firstLabel);
    auto f = open({}, boards);
    // The entries are compared straight after this call without waiting, so the list has to be
    // rebuilt before setQuery() returns.
    f->palette.setQuery(query);
    QCOMPARE(f->keys(), expected);
    QCOMPARE(f->palette.empty(), expected.isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(f->label(expected.first()), firstLabel);
}

void TestCommandPalette::rememberedThreads_data() {
    QTest::addColumn<Library>("library");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("details");

    // The times 7000, 6000 and 5000 decide the order, whichever list a record comes from. Board po
    // is not in the board list, yet its thread is still offered. The typed word as a board stands
    // ahead of the threads, with an empty detail.
    QTest::newRow("most recent first across the three lists")
        << Library{{historyEntry("g", 101, "Mechanical keyboards", 5000)},
                   {bookmark("g", 200, 205, "my keyboard broke", 7000)},
                   {watched("po", 300, "Keyboard origami", 6000)}}
        << "keyboard" << QStringList{"board:keyboard", "thread:g:200", "thread:po:300", "thread:g:101"}
        << QStringList{"", "/g/ No.200", "/po/ No.300", "/g/ No.101"};
    // Three records of thread 101 collapse into one entry. The bookmark at 9000 is the latest, but
    // the detail still gives the thread number 101 and not the bookmarked post 140.
    QTest::newRow("each thread once, by its latest record")
        << Library{{historyEntry("g", 101, "Keyboard thread", 5000)},
                   {bookmark("g", 101, 140, "keyboard reply", 9000)},
                   {watched("g", 101, "Keyboard thread", 1000)}}
        << "keyboard" << QStringList{"board:keyboard", "thread:g:101"} << QStringList{"", "/g/ No.101"};
    // Same board and thread number on two sites: the key carries the site for the second, so the
    // entries are not merged, while their details read the same.
    QTest::newRow("other sites keep their threads apart")
        << Library{{historyEntry("g", 101, "Keyboard thread", 5000),
                    historyEntry("g", 101, "Keyboard thread", 4000, "lainchan")},
                   {},
                   {}}
        << "keyboard" << QStringList{"board:keyboard", "thread:g:101", "thread:lainchan:g:101"}
        << QStringList{"", "/g/ No.101", "/g/ No.101"};
    QStringList many;
    // Thread 1000 + i gets time 100 * i, so 1010 is the newest. Of ten matches the eight latest
    // remain, 1010 down to 1003; the board entry is not counted in the eight.
    for (int i = 1; i <= 10; ++i)
        many << historyEntry("g", 1000 + i, "Desk thread", 100 * i);
    QTest::newRow("at most eight, after the boards")
        << Library{many, {}, {}} << "desk"
        << QStringList{"board:desk",    "thread:g:1010", "thread:g:1009", "thread:g:1008", "thread:g:1007",
                       "thread:g:1006", "thread:g:1005", "thread:g:1004", "thread:g:1003"}
        << QStringList{};
    // The three records fail for different reasons: a title without the word, a board id that
    // contains path characters, and no title at all. The replace() has to match the text
    // historyEntry() writes, including the comma, or the title would stay and the record would
    // match.
    QTest::newRow("titles only; unsafe board ids left out")
        << Library{{historyEntry("g", 101, "Other", 5000), historyEntry("g/../x", 5, "Keyboard", 6000),
                    historyEntry("g", 7, "Keyboard", 6000).replace("\"title\":\"Keyboard\",", "")},
                   {},
                   {}}
        << "keyboard" << QStringList{"board:keyboard"} << QStringList{};
    // The stored title contains the query and belongs to the same thread, so the key alone could
    // not tell the two kinds of entry apart. The empty detail does: a remembered thread would show
    // "/g/ No.123".
    QTest::newRow("none for a thread reference")
        << Library{{historyEntry("g", 123, "g 123 in a title", 5000)}, {}, {}} << "g 123"
        << QStringList{"thread:g:123"} << QStringList{""};
}

void TestCommandPalette::rememberedThreads() {
    QFETCH(Library, library);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, details);
    auto f = open({}, kBoards, library);
    f->palette.setQuery(query);
    QCOMPARE(f->keys(), expected);
    // An empty details list means the row does not check them. A row that expects blank details
    // has to list empty strings, one for each entry.
    if (!details.isEmpty()) {
        const QVariantList shown = f->column(PaletteEntryListModel::DetailRole);
        QCOMPARE(shown, QVariantList(details.cbegin(), details.cend()));
    }
}

void TestCommandPalette::selectionStopsAtTheEndsAndResetsOnTyping() {
    auto f = open(R"("favoriteBoards":["g"])");
    f->palette.moveUp();
    QCOMPARE(f->palette.selectedIndex(), 0);
    // Twelve rows, 11 actions and one favourite, give a last index of 11. Twenty steps go well
    // past it, which shows that the selection stops there and does not wrap round.
    for (int i = 0; i < 20; ++i)
        f->palette.moveDown();
    QCOMPARE(f->palette.selectedIndex(), 11);
    QCOMPARE(f->selectedRow(), 11);
    f->palette.select(3);
    QCOMPARE(f->selectedRow(), 3);
    f->palette.select(99); // outside the list: nothing
    QCOMPARE(f->selectedRow(), 3);
    // Row 3 is selected at this point, so a return to 0 can only come from the new query.
    f->palette.setQuery("s");
    QCOMPARE(f->palette.selectedIndex(), 0);
    QCOMPARE(f->selectedRow(), 0);
    // Closing forgets the query; opening again starts at the top of the empty query's list.
    f->palette.moveDown();
    f->overlays.closeCommandPalette();
    QCOMPARE(f->palette.query(), QString());
    f->overlays.openCommandPalette();
    QCOMPARE(f->keys().size(), 12);
    QCOMPARE(f->selectedRow(), 0);
}

void TestCommandPalette::runningAnEntry_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("location"); // empty: no navigation
    QTest::addColumn<QString>("changedSetting");

    QTest::newRow("home") << "" << 0 << "/"
                          << "";
    QTest::newRow("video feed") << "video" << 0 << "/video"
                                << "";
    QTest::newRow("a board") << "sci" << 0 << "/board/sci"
                             << "";
    QTest::newRow("an unknown board") << "/zz9/" << 0 << "/board/zz9"
                                      << "";
    QTest::newRow("a link opens at its post")
        << "https://boards.4chan.org/g/thread/123#p125" << 0 << "/board/g/thread/123#p125"
        << "";
    // Row 0 is the typed word as a board, so one step down reaches the bookmarked thread. It opens
    // at post 205, the bookmark's own post, although the entry's key names only thread 200.
    QTest::newRow("a remembered bookmark opens at its post") << "keyboard" << 1 << "/board/g/thread/200#p205"
                                                             << "";
    // The last column serves both as the property name on the settings store and as the key of the
    // stored setting. A toggle row leaves the location empty, which makes the test demand that no
    // navigation is requested.
    QTest::newRow("NSFW toggle only changes the setting") << "nsfw content" << 0 << ""
                                                          << "showNsfw";
    QTest::newRow("blur toggle") << "blur" << 0 << ""
                                 << "blurNsfw";
    QTest::newRow("text-only toggle") << "text-only" << 0 << ""
                                      << "textOnlyMode";
    QTest::newRow("the selected one") << "s" << 2 << "/settings"
                                      << "";
}

void TestCommandPalette::runningAnEntry() {
    QFETCH(QString, query);
    QFETCH(int, moves);
    QFETCH(QString, location);
    QFETCH(QString, changedSetting);
    auto f = open({}, kBoards, Library{{}, {bookmark("g", 200, 205, "my keyboard broke", 7000)}, {}});
    // Read before the entry runs, since a toggle is checked as the inverse of this value. For rows
    // that change no setting the name is empty and the value is not used.
    const QVariant before = f->settings.property(changedSetting.toUtf8());
    QSignalSpy navigation(&f->palette, &CommandPalette::navigationRequested);
    f->palette.setQuery(query);
    for (int i = 0; i < moves; ++i)
        f->palette.moveDown();
    // Goes through the key handler and not a direct call, so it also checks that Return is
    // reported as handled.
    QVERIFY(f->palette.handleKey(Qt::Key_Return));
    QCOMPARE(navigation.size(), location.isEmpty() ? 0 : 1);
    if (!location.isEmpty())
        QCOMPARE(navigation.at(0).at(0).toString(), location);
    if (!changedSetting.isEmpty())
        QCOMPARE(f->settings.property(changedSetting.toUtf8()).toBool(), !before.toBool());
    // Holds for toggles as well as for navigation: running an entry closes the palette, and
    // closing clears the query.
    QVERIFY(!f->overlays.isCommandPaletteOpen());
    QCOMPARE(f->palette.query(), QString());
}

void TestCommandPalette::openingAsksForAMissingBoardListAndStartsEmpty() {
    // The board list is still on its way: the palette opens with the actions alone.
    auto f = open({}, {});
    QVERIFY(!f->catalog.boardsLoaded());
    QCOMPARE(f->keys(), kActions);
    f->palette.setQuery("stats");
    f->overlays.closeCommandPalette();
    // Created after the palette was closed, so the opening done inside open() is not counted and
    // exactly one signal is expected.
    QSignalSpy opened(&f->palette, &CommandPalette::opened);
    f->overlays.openCommandPalette();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(f->palette.query(), QString());
    QCOMPARE(f->palette.selectedIndex(), 0);
    QCOMPARE(f->keys(), kActions);
    // The list arriving while the palette is open brings the favourites in.
    f->proxy.release();
    // The answer arrives through the event loop, so the comparison is retried until it holds. No
    // favourites were stored, so the defaults g, a, co and tv appear, in board list order with sci
    // left out between g and a.
    QTRY_COMPARE(f->keys(), kActions + prefixed("board:", {"g", "a", "co", "tv"}));
    QCOMPARE(f->selectedRow(), 0);
}

// Runs on QCoreApplication without a GUI, which is enough because the palette is tested through
// its model and signals. The moc include below is needed because the class with Q_OBJECT is
// defined in a source file.
QTEST_GUILESS_MAIN(TestCommandPalette)
#include "tst_commandpalette.moc"
