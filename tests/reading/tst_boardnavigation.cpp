// Board navigation without views: the favourites, the sidebar's board rows, the source buttons and
// safe mode, the home sections and "Continue Reading", and the board pictures' lookups, against a
// loopback proxy and a real app-data file.
#include "../library/librarytesthelpers.h"
#include "../sitesnet/proxyfixture.h"

#include "sites/apiclient.h"
#include "sites/catalogstore.h"
#include "sites/commentmarkup.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "ui/library/history/historystore.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/navigation/boardpicture.h"
#include "ui/reading/navigation/boardpreviews.h"
#include "ui/reading/navigation/sidebarboardlist.h"
#include "ui/settings/settingsstore.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace librarytest;

namespace {

// Only "b" is marked as not work-safe, and "qa" is in none of the categories. The order differs on
// purpose from what the tests expect: "g" comes before "qa" and "a" comes third, so a result in
// document order would fail.
const QByteArray kFourchanBoards =
    R"({"boards":[{"board":"g","title":"Technology"},{"board":"sci","title":"Science & Math"},)"
    R"({"board":"a","title":"Anime & Manga"},{"board":"co","title":"Comics & Cartoons"},)"
    R"({"board":"tv","title":"Television & Film"},{"board":"qa","title":"Question & Answer"},)"
    R"({"board":"b","title":"Random","ws_board":0}]})";

// Puts all threads on a single page in the given order, which is the order the picture lookup goes
// through them. An empty list gives an empty page.
QByteArray catalogOf(const QList<QByteArray>& threads) {
    return "[{\"page\":1,\"threads\":[" + threads.join(',') + "]}]";
}

// `members` comes without a leading comma, since the comma is added here. With `"showNsfw":true`
// the result is {"defaultsRevision":2,"showNsfw":true}; with nothing, only the revision is saved
// and the other settings keep their defaults.
QString settingsState(const QString& members) {
    return QStringLiteral(R"({"defaultsRevision":2%1})").arg(members.isEmpty() ? QString() : u',' + members);
}

} // namespace

// Each test opens its own fixture on a fresh directory, so saved settings, history, hit counts and
// picture caches do not carry over from one test to the next.
class TestBoardNavigation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void favoritesKeepStoredOrderAndHideNsfwInSafeMode();
    void sidebarRowsFollowTheFilterAndKeepFoldedGroups();
    void otherSitesListTheirBoardsFlat();
    void sourceButtons_data();
    void sourceButtons();
    void switchingSourceReloadsTheBoardList();
    void safeModeReturnsToFourchan();
    void homeSections();
    void continueReading();
    void picturesTakeTheFirstLiveFileAndJoinLookups();
    void lookupsWithoutAPictureAreTriedAgain();
    void picturesOutOfViewOrTextOnlyRequestNothing();
    void retryCountsUpAndResets();
    void safeModeAndNsfwPicturesAreKeptApart();
    void fallbackColors_data();
    void fallbackColors();
    void homeColumns_data();
    void homeColumns();

private:
    // Members are built in declaration order, whatever the initializer list says, and each one
    // uses those above it: the proxy gives the configuration, the router and the API follow, then
    // the stores and the navigation. Destruction runs the other way, so `previews` goes before the
    // navigation its callback asks and the caches it refers to. Keep this order when adding a
    // member.
    struct Fixture {
        explicit Fixture(const QTemporaryDir& dir)
            : run(std::make_unique<Run>(dir.path()))
            , sites(proxy.host().config())
            , router(proxy.bridge())
            , api(router, sites.apiBaseUrl(), std::make_shared<CommentParser>(proxy.host().config()))
            , settings(run->adapter.get())
            , history(run->adapter.get())
            , catalog(api, sites)
            , navigation(settings, catalog, history)
            , previews(
                  api, sites, [this] { return navigation.contentSource(); }, caches) {
            // The previews get their source through a callback and are not told when it changes.
            // These two connections tell them; without them a picture would keep the result of the
            // old mode or site.
            QObject::connect(&settings, &SettingsStore::showNsfwChanged, &previews,
                             &BoardPreviews::contentSourceChanged);
            QObject::connect(&settings, &SettingsStore::selectedSourceChanged, &previews,
                             &BoardPreviews::contentSourceChanged);
        }
        // The added member points pictures at the proxy itself, so the expected addresses are its
        // origin plus "/media/".
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media")")};
        // Both stores share this run's adapter, so it is declared before them and outlives them.
        std::unique_ptr<Run> run;
        SiteConfig sites;
        RequestRouter router;
        ApiClient api;
        SettingsStore settings;
        HistoryStore history;
        CatalogStore catalog;
        BoardNavigation navigation;
        BoardPreviewCaches caches;
        BoardPreviews previews;

        // Keeps the order of the entries. An entry without a board id gives an empty string and is
        // not dropped, so it shows up in a comparison.
        QStringList ids(const QVariantList& entries) const {
            QStringList found;
            for (const QVariant& entry : entries)
                found << entry.toMap().value("boardId").toString();
            return found;
        }
        // Checks the source as well as the loaded state, because after a switch the list of the
        // previous site may still count as loaded. It returns at once when the wanted source is
        // already there, so it cannot show that the same site was loaded again. False means five
        // seconds went by.
        bool waitForBoards(const QString& source) {
            return QTest::qWaitFor([&] { return catalog.boardsLoaded() && catalog.boardsSource() == source; },
                                   5000);
        }
        // Activation comes last, when kind, previews and board are known, so a lookup starts with
        // its final values. With `active` false no request goes out until `setActive(true)`. The
        // picture holds a pointer to this fixture's previews, so it must be destroyed before the
        // fixture; a local declared after the fixture is.
        std::unique_ptr<BoardPicture> picture(BoardPicture::Kind kind, const QString& boardId,
                                              bool active = true) {
            auto made = std::make_unique<BoardPicture>();
            made->setKind(kind);
            made->setPreviews(&previews);
            made->setBoardId(boardId);
            made->setActive(active);
            return made;
        }
    };

    // Starts with the given settings members saved, the 4chan board list answered and loaded.
    std::unique_ptr<Fixture> open(const QString& settings = {}, const QByteArray& boards = kFourchanBoards);
    static QStringList sidebarRows(const SidebarBoardList& list);

    // Outlives the fixture, which is a local of the test function, while `cleanup` runs after that
    // function has returned.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest calls this before every test function and again for every data row.
void TestBoardNavigation::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestBoardNavigation::cleanup() {
    m_dir.reset();
}

// The settings must be on disk before the fixture exists, because its stores load them from there.
// The function returns a value, so QVERIFY, which expands to a plain return, cannot be used; a
// failed setup ends the whole program through qFatal instead.
std::unique_ptr<TestBoardNavigation::Fixture> TestBoardNavigation::open(const QString& settings,
                                                                        const QByteArray& boards) {
    if (!seed(*m_dir, SettingsStore::storeName, settingsState(settings)))
        qFatal("could not seed the settings");
    auto fixture = std::make_unique<Fixture>(*m_dir);
    // Set before the waits below let events run, so the first board request finds its answer.
    fixture->proxy.setAnswer("/api/boards.json", {200, boards});
    if (!waitLoaded(fixture->settings) || !waitLoaded(fixture->history))
        qFatal("the stores did not load");
    // The source is known only once the settings have loaded. A test that seeds "lainchan" waits
    // for that site's list here, not for the default one.
    if (!fixture->waitForBoards(fixture->settings.selectedSource()))
        qFatal("the board list did not load");
    return fixture;
}

// "kind:title" for headings and groups ("+" when folded), the board id for boards.
QStringList TestBoardNavigation::sidebarRows(const SidebarBoardList& list) {
    // Board rows lose their kind, so a favourite and the same board inside a group look alike and
    // only their position tells them apart. A folded group reads "group:Technology+".
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        const QModelIndex index = list.index(i);
        const QString kind = index.data(SidebarBoardList::KindRole).toString();
        if (kind == u"board")
            rows << index.data(SidebarBoardList::BoardIdRole).toString();
        else
            rows << kind + u':' + index.data(SidebarBoardList::TitleRole).toString() +
                        (index.data(SidebarBoardList::CollapsedRole).toBool() ? QStringLiteral("+")
                                                                              : QString());
    }
    return rows;
}

void TestBoardNavigation::favoritesKeepStoredOrderAndHideNsfwInSafeMode() {
    // "zz" is not on the site any more; "b" is NSFW by its own record.
    auto f = open(R"("favoriteBoards":["zz","b","qa","g"])");
    // Opening costs exactly one board request.
    QCOMPARE(f->proxy.hits("/api/boards.json"), 1);
    QCOMPARE(f->ids(f->navigation.favorites()), QStringList({"qa", "g"}));

    // Now "b" returns to its stored place before "qa", while "zz" is still left out.
    f->settings.setShowNsfw(true);
    QVERIFY(f->waitForBoards("4chan"));
    QCOMPARE(f->ids(f->navigation.favorites()), QStringList({"b", "qa", "g"}));
    QCOMPARE(f->settings.favoriteBoards(), QStringList({"zz", "b", "qa", "g"})); // skipped, not dropped
}

void TestBoardNavigation::sidebarRowsFollowTheFilterAndKeepFoldedGroups() {
    auto f = open(R"("favoriteBoards":["qa","g"])");
    SidebarBoardList list;
    // Attached before the list gets its navigation, so filling the model is checked too, as is
    // every later fold and filter. A broken model contract is reported as a test failure.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setNavigation(&f->navigation);
    // "qa" belongs to no category: a favourite, never a row of its own below.
    const QStringList all = {
        "heading:Favorites",   "qa", "g", "group:Anime & Manga", "a", "group:Technology", "g", "sci",
        "group:Entertainment", "co", "tv"};
    // "g" appears twice, as a favourite and in its group. "b" is missing because the settings
    // start in safe mode.
    QCOMPARE(sidebarRows(list), all);

    // Folding removes the rows of "g" and "sci" but keeps the group's heading, which is needed to
    // unfold it.
    list.toggleGroup("Technology");
    QCOMPARE(sidebarRows(list), QStringList({"heading:Favorites", "qa", "g", "group:Anime & Manga", "a",
                                             "group:Technology+", "group:Entertainment", "co", "tv"}));

    list.setFilterText("Com"); // "co" by its title, case aside; the favourites go while filtering
    QCOMPARE(sidebarRows(list), QStringList({"group:Entertainment", "co"}));
    // The match sits in the folded group. Its heading shows that there is one, but filtering does
    // not unfold the group.
    list.setFilterText("sci");
    QCOMPARE(sidebarRows(list), QStringList({"group:Technology+"}));
    list.setFilterText("nothing like it");
    QCOMPARE(sidebarRows(list), QStringList());

    // The favourites come back, and the fold made before filtering has survived it.
    list.setFilterText({});
    QCOMPARE(sidebarRows(list), QStringList({"heading:Favorites", "qa", "g", "group:Anime & Manga", "a",
                                             "group:Technology+", "group:Entertainment", "co", "tv"}));
}

void TestBoardNavigation::otherSitesListTheirBoardsFlat() {
    // NSFW is switched on as well, because safe mode offers no site but 4chan.
    auto f = open(R"("showNsfw":true,"selectedSource":"lainchan","favoriteBoards":["tech"])",
                  R"({"boards":[{"board":"tech","title":"Technology"},{"board":"λ","title":"Programming"},)"
                  R"({"board":"g","title":"Generic"}]})");
    SidebarBoardList list;
    list.setNavigation(&f->navigation);
    // There are no group rows here. "tech" comes first as a favourite and again in the flat list,
    // which follows the order of the site's answer.
    QCOMPARE(sidebarRows(list), QStringList({"heading:Favorites", "tech", "tech", "λ", "g"}));
    list.setFilterText("PROG");
    QCOMPARE(sidebarRows(list), QStringList({"λ"}));
    QVERIFY(f->proxy.lastQuery("/api/boards.json").contains("source=lainchan"));

    // The 4chan table serves every site's overview: only "g" happens to be in it.
    const QVariantList sections = f->navigation.homeSections();
    QCOMPARE(sections.size(), 1);
    QCOMPARE(sections.first().toMap().value("name").toString(), QStringLiteral("Technology"));
    QCOMPARE(f->ids(sections.first().toMap().value("boards").toList()), QStringList({"g"}));
}

void TestBoardNavigation::sourceButtons_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("current");
    // No saved members at all: the defaults are safe mode and 4chan.
    QTest::newRow("safe mode") << QString() << QStringList({"4chan"}) << "4chan";
    QTest::newRow("nsfw on") << R"("showNsfw":true,"selectedSource":"endchan")"
                             << QStringList({"4chan", "8kun", "lainchan", "endchan", "kohlchan", "2chan"})
                             << "endchan";
}

void TestBoardNavigation::sourceButtons() {
    QFETCH(QString, settings);
    QFETCH(QStringList, ids);
    QFETCH(QString, current);
    auto f = open(settings);
    QStringList shown;
    // A list, not a single value, so that two current buttons or none at all would fail the
    // comparison.
    QStringList currents;
    for (const QVariant& button : f->navigation.sourceButtons()) {
        const QVariantMap map = button.toMap();
        shown << map.value("id").toString();
        if (map.value("current").toBool())
            currents << map.value("id").toString();
    }
    QCOMPARE(shown, ids);
    QCOMPARE(currents, QStringList({current}));
    // 4chan leads in both rows, so its badge and title can be checked without looking at the data.
    const QVariantMap first = f->navigation.sourceButtons().first().toMap();
    QCOMPARE(first.value("badge").toString(), QStringLiteral("4CH"));
    QCOMPARE(first.value("title").toString(), QStringLiteral("Switch source to 4chan"));
}

void TestBoardNavigation::switchingSourceReloadsTheBoardList() {
    auto f = open(R"("showNsfw":true)");
    QCOMPARE(f->proxy.hits("/api/boards.json"), 1);
    f->navigation.switchSource("4chan"); // the current site: nothing happens
    // Gives an unwanted request time to arrive; without the pause the count could still be 1
    // simply because nothing had been sent yet.
    QTest::qWait(50);
    QCOMPARE(f->proxy.hits("/api/boards.json"), 1);

    f->navigation.switchSource("8kun");
    QCOMPARE(f->settings.selectedSource(), QStringLiteral("8kun"));
    QVERIFY(f->waitForBoards("8kun"));
    QVERIFY(f->proxy.lastQuery("/api/boards.json").contains("source=8kun"));
    // The starting point for the check at the end, which expects two more requests: one for going
    // back to 4chan and one for choosing 8kun again.
    const int hits = f->proxy.hits("/api/boards.json");
    QVERIFY(hits >= 2);

    // Loaded already, yet loaded again when chosen: the switch forces the request.
    f->navigation.switchSource("4chan");
    QVERIFY(f->waitForBoards("4chan"));
    f->navigation.switchSource("8kun");
    // A list kept from before could satisfy `waitForBoards` without a request, so this waits for
    // the proxy to see the query.
    QVERIFY(QTest::qWaitFor([&] { return f->proxy.lastQuery("/api/boards.json").contains("source=8kun"); }));
    QVERIFY(f->proxy.hits("/api/boards.json") >= hits + 2);
}

void TestBoardNavigation::safeModeReturnsToFourchan() {
    auto f = open(R"("showNsfw":true,"selectedSource":"kohlchan")");
    QVERIFY(f->proxy.lastQuery("/api/boards.json").contains("source=kohlchan"));
    // The setting and the site change within the call, so both are checked without waiting. Only
    // the new board list takes time.
    f->navigation.toggleSafeMode();
    QVERIFY(!f->settings.showNsfw());
    QCOMPARE(f->settings.selectedSource(), QStringLiteral("4chan"));
    QVERIFY(f->waitForBoards("4chan"));
    const QString query = f->proxy.lastQuery("/api/boards.json");
    // In safe mode the request names its mode and leaves the source out. The query is printed on
    // failure, since the condition alone would not show which half broke.
    QVERIFY2(query.contains("mode=appstore") && !query.contains("source="), qPrintable(query));

    f->navigation.toggleSafeMode();
    QVERIFY(f->settings.showNsfw());
    QCOMPARE(f->settings.selectedSource(), QStringLiteral("4chan")); // the site stays where it was
    // The site has not changed, yet the list is requested again, because the mode is part of the
    // query.
    QVERIFY(QTest::qWaitFor([&] { return f->proxy.lastQuery("/api/boards.json").contains("mode=minimal"); }));
}

void TestBoardNavigation::homeSections() {
    auto f = open();
    QStringList names;
    for (const QVariant& section : f->navigation.homeSections())
        names << section.toMap().value("name").toString();
    // Categories without a loaded board are skipped; "b" (Misc) stays hidden in safe mode.
    QCOMPARE(names, QStringList({"Anime & Manga", "Technology", "Entertainment"}));

    f->settings.setShowNsfw(true);
    // The fourth section is the one holding "b". The wait covers the time the board list needs
    // after the change of mode.
    QVERIFY(QTest::qWaitFor([&] { return f->navigation.homeSections().size() == 4; }));
    const QVariantMap misc = f->navigation.homeSections().last().toMap();
    QCOMPARE(misc.value("name").toString(), QStringLiteral("Misc (NSFW)"));
    // The flag comes from "ws_board":0 in the board's record.
    QCOMPARE(misc.value("boards").toList().first().toMap().value("nsfw").toBool(), true);
}

void TestBoardNavigation::continueReading() {
    auto f = open();
    // Without history the card is an empty map.
    QVERIFY(f->navigation.continueReading().isEmpty());

    // The empty title makes the card fall back to the thread number, giving "Thread No.100".
    f->history.addEntry(QVariantMap{{"boardId", "b"},
                                    {"threadNo", 100},
                                    {"title", ""},
                                    {"totalPosts", 5},
                                    {"thumbnail", "https://x/t.jpg"}});
    QVariantMap card = f->navigation.continueReading();
    QCOMPARE(card.value("title").toString(), QStringLiteral("Thread No.100"));
    QCOMPARE(card.value("details").toString(), QStringLiteral("/b/ · 5 posts"));
    QCOMPARE(card.value("path").toString(), QStringLiteral("/board/b/thread/100"));
    // "b" is not in the safe-mode list: the rule decides by its id; the card still shows.
    QVERIFY(card.value("blurred").toBool());
    // The same entry, with only the blur setting changed, is no longer blurred; the card is worked
    // out again on each call.
    f->settings.setBlurNsfw(false);
    QVERIFY(!f->navigation.continueReading().value("blurred").toBool());

    // The entry added last takes over the card. It has a title, so no number is shown, and it
    // needs no thumbnail.
    f->history.addEntry(
        QVariantMap{{"boardId", "g"}, {"threadNo", 7}, {"title", "Keyboards"}, {"totalPosts", 1}});
    card = f->navigation.continueReading();
    QCOMPARE(card.value("title").toString(), QStringLiteral("Keyboards"));
    QCOMPARE(card.value("path").toString(), QStringLiteral("/board/g/thread/7"));
}

void TestBoardNavigation::picturesTakeTheFirstLiveFileAndJoinLookups() {
    auto f = open();
    // Thread 1 has no file and the file of thread 2 is deleted, so thread 3 supplies the picture.
    // Thread 4 would do as well but comes too late.
    f->proxy.setAnswer(
        "/api/g/catalog.json",
        {200, catalogOf({R"({"no":1})", R"({"no":2,"tim":1002,"ext":".png","filedeleted":1})",
                         R"({"no":3,"tim":1003,"ext":".gif"})", R"({"no":4,"tim":1004,"ext":".jpg"})"})});
    auto first = f->picture(BoardPicture::Kind::Tile, "g");
    // Made before any event is handled, so the first lookup is still running and this picture
    // joins it. That is why one request serves both.
    auto second = f->picture(BoardPicture::Kind::Tile, "g");
    QVERIFY(first->looking());
    QTRY_VERIFY(!first->looking() && !second->looking());
    QCOMPARE(f->proxy.hits("/api/g/catalog.json"), 1);
    const QString origin = f->proxy.origin();
    QCOMPARE(first->pictureUrl(), origin + "/media/g/1003.gif"); // GIFs play on tiles
    QCOMPARE(second->pictureUrl(), first->pictureUrl());
    QCOMPARE(first->badge(), QStringLiteral("GIF"));
    // Switches to the still thumbnail, 1003s.jpg in place of 1003.gif, while the badge goes on
    // saying what the file is.
    first->setAutoplayGifs(false);
    QCOMPARE(first->pictureUrl(), origin + "/media/g/1003s.jpg");
    QCOMPARE(first->badge(), QStringLiteral("GIF"));

    // Icons look up on their own, once; a later picture comes from the cache at once.
    auto icon = f->picture(BoardPicture::Kind::Icon, "g");
    QTRY_VERIFY(!icon->looking());
    // An icon takes the still thumbnail even of a GIF and carries no badge.
    QCOMPARE(icon->pictureUrl(), origin + "/media/g/1003s.jpg");
    QCOMPARE(icon->badge(), QString());
    QCOMPARE(f->proxy.hits("/api/g/catalog.json"), 2);
    // Not active, yet it has its picture: being out of view holds back requests, not results
    // already in the cache.
    auto again = f->picture(BoardPicture::Kind::Icon, "g", false);
    QCOMPARE(again->pictureUrl(), icon->pictureUrl());
    auto tileAgain = f->picture(BoardPicture::Kind::Tile, "g");
    QVERIFY(!tileAgain->looking());
    QCOMPARE(f->proxy.hits("/api/g/catalog.json"), 2);
}

void TestBoardNavigation::lookupsWithoutAPictureAreTriedAgain() {
    auto f = open();
    // Two ways to end without a picture: "g" answers properly but its one file is deleted, and "a"
    // answers with a server error.
    f->proxy.setAnswer("/api/g/catalog.json",
                       {200, catalogOf({R"({"no":1,"tim":5,"ext":".jpg","filedeleted":1})"})});
    f->proxy.setAnswer("/api/a/catalog.json", {500, "{}"});
    for (const QString board : {"g", "a"}) {
        const QString path = "/api/" + board + "/catalog.json";
        auto first = f->picture(BoardPicture::Kind::Icon, board);
        QTRY_VERIFY(!first->looking());
        QVERIFY(first->pictureUrl().isEmpty());
        QVERIFY(!first->failed()); // nothing to retry
        // The empty result was not kept, so this picture asks again and the count reaches 2. Had
        // it been cached, one bad answer would leave the board without a picture.
        auto second = f->picture(BoardPicture::Kind::Icon, board);
        QTRY_VERIFY(!second->looking());
        QCOMPARE(f->proxy.hits(path), 2);
    }
}

void TestBoardNavigation::picturesOutOfViewOrTextOnlyRequestNothing() {
    auto f = open();
    f->proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1,"tim":9,"ext":".jpg"})"})});
    auto icon = f->picture(BoardPicture::Kind::Icon, "g", false);
    auto tile = f->picture(BoardPicture::Kind::Tile, "g", false);
    // Built by hand because the fixture's helper has no text-only option, which has to be set
    // before the picture becomes active.
    auto textOnly = std::make_unique<BoardPicture>();
    textOnly->setKind(BoardPicture::Kind::Tile);
    textOnly->setTextOnly(true);
    textOnly->setPreviews(&f->previews);
    textOnly->setBoardId("g");
    textOnly->setActive(true);
    // Time for a wrong request to reach the proxy before the count is compared with 0.
    QTest::qWait(100);
    QCOMPARE(f->proxy.hits("/api/g/catalog.json"), 0);
    QVERIFY(!textOnly->looking());
    QVERIFY(textOnly->pictureUrl().isEmpty());

    tile->setActive(true); // scrolled near
    QTRY_VERIFY(!tile->pictureUrl().isEmpty());
    // One request, from the tile alone: the inactive icon and the text-only picture still ask for
    // nothing.
    QCOMPARE(f->proxy.hits("/api/g/catalog.json"), 1);
}

void TestBoardNavigation::retryCountsUpAndResets() {
    auto f = open();
    f->proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1,"tim":9,"ext":".png"})"})});
    f->proxy.setAnswer("/api/a/catalog.json", {200, catalogOf({R"({"no":1,"tim":8,"ext":".png"})"})});
    auto tile = f->picture(BoardPicture::Kind::Tile, "g");
    QTRY_VERIFY(!tile->pictureUrl().isEmpty());
    // Taken before the first failure, so it has no retry suffix. Both later checks append to this
    // address, which shows that the number is replaced: the second retry gives "?os_retry=2", not
    // two suffixes.
    const QString url = tile->pictureUrl();
    tile->markFailed();
    QVERIFY(tile->failed());
    tile->retry();
    QVERIFY(!tile->failed());
    QCOMPARE(tile->pictureUrl(), url + "?os_retry=1");
    tile->markFailed();
    tile->retry();
    QCOMPARE(tile->pictureUrl(), url + "?os_retry=2");

    // Another board starts from zero, so its address comes without a suffix.
    tile->setBoardId("a");
    QCOMPARE(tile->retryCount(), 0);
    QTRY_COMPARE(tile->pictureUrl(), f->proxy.origin() + "/media/a/8s.jpg");
}

void TestBoardNavigation::safeModeAndNsfwPicturesAreKeptApart() {
    // The key joins mode, source and board. The same board therefore has separate entries for the
    // two modes and for each site.
    QCOMPARE(BoardPreviews::cacheKey(false, "4chan", "g"), QStringLiteral("appstore:4chan:g"));
    QCOMPARE(BoardPreviews::cacheKey(true, "8kun", "pol"), QStringLiteral("standard:8kun:pol"));
    auto f = open();
    f->proxy.setAnswer("/api/g/catalog.json", {200, catalogOf({R"({"no":1,"tim":9,"ext":".png"})"})});
    auto icon = f->picture(BoardPicture::Kind::Icon, "g");
    QTRY_VERIFY(!icon->pictureUrl().isEmpty());
    // Marked only so that the reset after the change of mode can be seen.
    icon->markFailed();
    f->settings.setShowNsfw(true); // a new key: the picture starts over
    QVERIFY(!icon->failed());
    QTRY_COMPARE(f->proxy.hits("/api/g/catalog.json"), 2);
    QVERIFY(f->proxy.lastQuery("/api/g/catalog.json").contains("mode=minimal"));
    QTRY_VERIFY(!icon->pictureUrl().isEmpty()); // the answer has arrived, not only the request
    // The first entry stays beside the new one.
    QVERIFY(f->caches.icons.contains("appstore:4chan:g") && f->caches.icons.contains("standard:4chan:g"));
}

// Different ids may share a colour: "b" and the empty id both give #3b82f6, and "g" and
// "technology" both give #14b8a6.
void TestBoardNavigation::fallbackColors_data() {
    QTest::addColumn<QString>("boardId");
    QTest::addColumn<QString>("colour");
    QTest::newRow("g") << "g"
                       << "#14b8a6";
    QTest::newRow("a") << "a"
                       << "#6366f1";
    QTest::newRow("co") << "co"
                        << "#f97316";
    QTest::newRow("b") << "b"
                       << "#3b82f6";
    // Long ids wrap past 32 bits; negative sums count by their size.
    QTest::newRow("wraps negative") << "abcdefghijklmnop"
                                    << "#3b82f6";
    QTest::newRow("negative") << "technology"
                              << "#14b8a6";
    QTest::newRow("positive after wrapping") << "international"
                                             << "#6366f1";
    // An empty id still gets a colour, so a picture without a board has something to show.
    QTest::newRow("empty") << ""
                           << "#3b82f6";
}

void TestBoardNavigation::fallbackColors() {
    QFETCH(QString, boardId);
    QFETCH(QString, colour);
    // The colour depends on the id alone, so no fixture is opened.
    QCOMPARE(BoardPicture::fallbackColorOf(boardId), colour);
}

void TestBoardNavigation::homeColumns_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    // Pairs on both sides of each step: 639 still gives 2 columns and 640 gives 3. The fraction in
    // 767.5 must not be rounded up to 768, which would give 4. From 1536 to 2560 the count stays
    // at 7.
    const QList<std::pair<qreal, int>> table = {{320, 2},  {639, 2},  {640, 3},  {767.5, 3},
                                                {768, 4},  {1023, 4}, {1024, 5}, {1279, 5},
                                                {1280, 6}, {1535, 6}, {1536, 7}, {2560, 7}};
    for (const auto& [width, columns] : table)
        QTest::addRow("%g px", width) << width << columns;
}

void TestBoardNavigation::homeColumns() {
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QCOMPARE(BoardNavigation::homeColumnsFor(width), columns);
}

// No display is needed, since the tests compare addresses and states and draw nothing. The
// application object still provides the event loop that the requests and waits depend on.
QTEST_GUILESS_MAIN(TestBoardNavigation)
#include "tst_boardnavigation.moc"
