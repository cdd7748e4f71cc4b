// The sidebar and the home overview offscreen with the real stores against a loopback proxy that
// counts every request: the skeleton, lazy board pictures (only tiles and icons near the viewport
// read their board's catalog), text-only mode, the retry counter, "Continue Reading", the refresh
// event, safe mode and the source buttons, collapsing, and the board filter.
#include "../sitesnet/proxyfixture.h"
#include "../storage/filetesthelpers.h"

#include "app/uiroot.h"
#include "sites/boardrules.h"
#include "sites/catalogstore.h"
#include "ui/reading/catalog/catalogpage.h"
#include "ui/reading/navigation/boardpicture.h"
#include "ui/reading/navigation/boardpreviews.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/appevents.h"
#include "ui/shell/notices.h"
#include "ui/shell/router.h"

#include "support/viewtesthelpers.h"
#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// Encodes a small picture in memory, so the fixture can serve a PNG that really decodes without a
// file on disk. One image does for all thumbnails; their paths end in .jpg, but the answer names
// its type as image/png.
QByteArray pngBytes() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every board of 4chan's category table (75 with NSFW content shown), titled after its id.
QByteArray boardList() {
    // Builds the JSON by hand: arg puts the id in both places marked %1, so board a becomes
    // {"board":"a","title":"Board a"}. The filter test depends on these titles.
    QStringList boards;
    for (const BoardCategory& category : boardCategories())
        for (const QString& id : category.boardIds)
            boards << QStringLiteral(R"({"board":"%1","title":"Board %1"})").arg(id);
    return (QStringLiteral(R"({"boards":[)") + boards.join(u',') + QStringLiteral("]}")).toUtf8();
}

// The path without its query, which is how the fixture is asked for hits; the query of the latest
// request is read separately with lastQuery.
QString catalogPath(const QString& boardId) {
    return QStringLiteral("/api/%1/catalog.json").arg(boardId);
}

} // namespace

// Each test creates its own Ui, which seeds the saved data, sets up the proxy's answers and starts
// the interface on the home page. The test then acts through clicks, scrolling or the stores, and
// checks two sides: what is visible, and which requests reached the proxy. Most requests come
// later than the action, so those checks wait, while checks that something was not asked first
// give it time to happen.
class TestNavigationViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }
    // Each test has its own server: pictures found for another one's address do not apply.
    void init() { BoardPreviewCaches::process() = {}; }

    void skeletonUntilTheBoardsArrive();
    void onlyPicturesNearTheViewportReadCatalogs();
    void textOnlyTilesReadNoCatalogs();
    void boardsWithoutALiveFileFallBackWithoutRetry();
    void retryCountsUpOnTheTile();
    void continueReadingInSafeMode();
    void everyRefreshReloadsTheBoardList();
    void failedBoardListShowsItsErrorWithRetry();
    void safeModeAndSources();
    void sourceSwitchGoesHomeAndAsksNothingOfTheOldBoard();
    void continueReadingOpensOnItsOwnSite_data();
    void continueReadingOpensOnItsOwnSite();
    void collapsedSidebarKeepsFavouritesAsIcons();
    void filterHidesFavouritesAndUnmatchedGroups();

private:
    // The order of the members matters: the root uses both the window and the proxy's host, so it
    // is declared last and destroyed first.
    struct Ui {
        // Sends media requests to /media on the same loopback server, so thumbnails are answered
        // and counted like the API calls.
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media")")};
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;

        // settings: members of the saved settings; history: the saved history entries (JSON list).
        explicit Ui(const QString& settings = {}, const QString& history = {},
                    const std::function<void(ProxyFixture&)>& answers = {}) {
            // The settings and history have to be on disk before the root below is created and
            // started, since the interface takes its initial state from them.
            seed(settings, history);
            proxy.setAnswer("/api/boards.json", {200, boardList()});
            // Every board gets its own number, starting with 1001. It appears in the catalog's one
            // thread and in the thumbnail's path, so the picture request of one board cannot be
            // mistaken for that of another.
            int tim = 1000;
            for (const BoardCategory& category : boardCategories())
                for (const QString& id : category.boardIds) {
                    ++tim;
                    proxy.setAnswer(
                        catalogPath(id),
                        {200, QStringLiteral(R"([{"page":1,"threads":[{"no":1,"tim":%1,"ext":".png"}]}])")
                                  .arg(tim)
                                  .toUtf8()});
                    proxy.setAnswer(QStringLiteral("/media/%1/%2s.jpg").arg(id).arg(tim),
                                    {200, pngBytes(), "image/png"});
                }
            // Runs after the defaults, so a test can replace single answers, and before the root
            // exists, so even the first request meets the changed ones.
            if (answers)
                answers(proxy);
            root = std::make_unique<UiRoot>(proxy.host(), &window, QStringLiteral("/"));
            window.resize(1200, 800);
            QVERIFY(root->start());
            // The root item does not get its size from the window here, so it is set by hand; what
            // counts as near the viewport depends on it.
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        // Writes both stores in their saved form, each state wrapped with a version. The settings
        // argument is spliced in as bare members without braces: "showNsfw":true becomes
        // {"defaultsRevision":2,"showNsfw":true}. An empty history becomes an empty list.
        void seed(const QString& settings, const QString& history) {
            const auto entry = [](const QString& state) {
                return QStringLiteral(R"({"state":%1,"version":0})").arg(state);
            };
            std::initializer_list<std::pair<QString, QString>> entries = {
                {SettingsStore::storeName, entry(QStringLiteral(R"({"defaultsRevision":2%1})")
                                                     .arg(settings.isEmpty() ? "" : "," + settings))},
                {QStringLiteral("ostrivane-history-v1"),
                 entry(QStringLiteral(R"({"entries":%1})").arg(history.isEmpty() ? "[]" : history))}};
            QVERIFY(filetest::writeAll(QDir(proxy.host().dataDirectory()).filePath("app-data.json"),
                                       filetest::appData(entries)));
        }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        [[nodiscard]] QStringList texts() const { return visibleTexts(root->rootItem()); }
        [[nodiscard]] QList<QQuickItem*> named(const QString& name) const {
            return visibleNamed(root->rootItem(), name);
        }
        // Searches hidden tiles as well, unlike named(), so a test can ask for a tile before its
        // picture is in view. Gives null when no tile has that id.
        [[nodiscard]] QQuickItem* tile(const QString& boardId) const {
            for (QQuickItem* tile : findAllNamed(root->rootItem(), "boardTile"))
                if (tile->property("boardId").toString() == boardId)
                    return tile;
            return nullptr;
        }
        // Boards whose catalog was read at least once.
        [[nodiscard]] QStringList catalogsRead() const {
            // The result follows the order of the category table, not the order of the requests,
            // so it says which catalogs were read but not when.
            QStringList read;
            for (const BoardCategory& category : boardCategories())
                for (const QString& id : category.boardIds)
                    if (proxy.hits(catalogPath(id)) > 0)
                        read << id;
            return read;
        }
        // Waits for the first tile and then for the layout to settle, as positions and clicks
        // depend on it. It returns a bool so that the QVERIFY stands in the test itself and a
        // failure ends the test there.
        bool waitForTiles() {
            return QTest::qWaitFor([this] { return !named("boardTile").isEmpty(); }, 5000) &&
                   QQuickTest::qWaitForPolish(&window);
        }
        // Fails on null, so a lookup that found nothing can be passed in directly. The polish
        // comes first because the click goes to the item's centre as laid out at that moment.
        void click(QQuickItem* item) {
            QVERIFY(item != nullptr);
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseMove(&window, centreOf(item));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
        // Takes 0 for the top and 1 for the very end. The range is the content's height less the
        // visible height: with 3000 px of content in an 800 px viewport, 0.5 scrolls to 1100.
        void scrollHomeTo(qreal fraction) {
            QQuickItem* scroller = findNamed(root->rootItem(), "mainScroller");
            const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
            scroller->setProperty("contentY", end * fraction);
        }
    };
};

void TestNavigationViews::skeletonUntilTheBoardsArrive() {
    // The answers are held back before the root starts. Held later, the board list could arrive
    // first and the skeleton would be gone before it was checked.
    Ui ui({}, {}, [](ProxyFixture& proxy) { proxy.holdAnswers(true); });
    QTRY_COMPARE(ui.named("homeSkeleton").size(), 1);
    QVERIFY(ui.named("boardTile").isEmpty());
    QVERIFY(!ui.texts().contains("Boards"));
    ui.proxy.release();
    QVERIFY(ui.waitForTiles());
    QVERIFY(ui.named("homeSkeleton").isEmpty());
    QVERIFY(ui.texts().contains("Boards"));
    QVERIFY(ui.texts().contains("Favorites"));
    QVERIFY(ui.texts().contains("Anime & Manga"));
    QVERIFY(!ui.texts().contains("Adult (NSFW)")); // safe mode
}

// Shows that reading is lazy by comparing the catalogs asked for at the top of the page with those
// asked for after scrolling to the end.
void TestNavigationViews::onlyPicturesNearTheViewportReadCatalogs() {
    Ui ui(R"("showNsfw":true)");
    QVERIFY(ui.waitForTiles());
    QTRY_VERIFY(ui.catalogsRead().contains("a"));
    // Gives further reads time to arrive after the first one. Without this pause, the absent
    // boards below might only be late.
    QTest::qWait(300);
    const QStringList early = ui.catalogsRead();
    // The last categories are far below both the overview's and the sidebar's viewports.
    for (const char* far : {"cm", "r", "aco", "t", "hr"})
        QVERIFY2(!early.contains(far), far);
    // The bound is loose on purpose, since the exact number depends on the layout; reading all 75
    // boards would break it.
    QVERIFY2(early.size() < 50, qPrintable(early.join(' ')));
    // The icon and the tile each look the board up for themselves, so a board in view in both
    // places is asked for twice.
    QCOMPARE(ui.proxy.hits(catalogPath("a")), 2); // one lookup for its icon, one for its tile

    ui.scrollHomeTo(1.0);
    QTRY_VERIFY(ui.catalogsRead().contains("cm"));
    // A tile beyond the viewport still exists, so the check is that it has a real height once it
    // has been reached.
    QTRY_VERIFY(ui.tile("cm")->property("implicitHeight").toReal() > 0);
    QCOMPARE(ui.proxy.hits(catalogPath("cm")), 1); // the tile; its icon is still far down the sidebar
}

// The single catalog read belongs to the favourite's icon. Any other board in the list would have
// been asked for by a tile, which text-only mode must not do.
void TestNavigationViews::textOnlyTilesReadNoCatalogs() {
    // Collapsed, the sidebar looks up its favourites' icons only.
    Ui ui(R"("textOnlyMode":true,"sidebarCollapsed":true,"favoriteBoards":["g"])");
    QVERIFY(ui.waitForTiles());
    QTRY_COMPARE(ui.proxy.hits(catalogPath("g")), 1);
    // Scrolling brings new tiles near the viewport, the very thing that makes them read catalogs
    // in the normal mode. The pause then leaves time for a request that should not come.
    ui.scrollHomeTo(0.5);
    QTest::qWait(300);
    QCOMPARE(ui.catalogsRead(), QStringList({"g"}));
    QVERIFY(!ui.named("tileFallback").isEmpty());
    QVERIFY(ui.named("tileImage").isEmpty());
    QVERIFY(ui.named("tileRetry").isEmpty());
}

// The catalog answers properly but its only file is deleted, so there is no picture to ask for.
// That counts as a final result and not as a failure: the placeholder stays, and neither the tile
// nor the icon offers Retry.
void TestNavigationViews::boardsWithoutALiveFileFallBackWithoutRetry() {
    Ui ui(R"("favoriteBoards":["g"])", {}, [](ProxyFixture& proxy) {
        proxy.setAnswer(catalogPath("g"),
                        {200, R"([{"page":1,"threads":[{"no":1,"tim":5,"filedeleted":1}]}])"});
    });
    QVERIFY(ui.waitForTiles());
    // Waits until both the icon and the tile have asked, so that the checks below look at the
    // outcome and not at a lookup still to start.
    QTRY_VERIFY(ui.proxy.hits(catalogPath("g")) >= 2);
    QQuickItem* tile = ui.tile("g");
    QTRY_VERIFY(visibleNamed(tile, "tileShimmer").isEmpty());
    QCOMPARE(visibleNamed(tile, "tileFallback").size(), 1);
    QVERIFY(visibleNamed(tile, "tileRetry").isEmpty());
    // The tile's placeholder is the board's id in capitals, while the icon's, checked further
    // down, keeps it in small letters.
    QVERIFY(visibleTexts(tile).contains("G"));
    QVERIFY(ui.named("boardIconRetry").isEmpty());
    QVERIFY(ui.texts().contains("g")); // the two-letter placeholder of its icon
}

void TestNavigationViews::retryCountsUpOnTheTile() {
    // g's thumbnail is missing (404): the tile offers "Retry", each press asks again with the next count.
    Ui ui(R"("favoriteBoards":["g"])", {}, [](ProxyFixture& proxy) {
        proxy.setAnswer(catalogPath("g"),
                        {200, R"([{"page":1,"threads":[{"no":1,"tim":77,"ext":".png"}]}])"});
    });
    QVERIFY(ui.waitForTiles());
    QQuickItem* tile = ui.tile("g");
    QTRY_COMPARE(visibleNamed(tile, "tileRetry").size(), 1);
    const QString thumb = QStringLiteral("/media/g/77s.jpg");
    // The first load has already asked for this path, so the count is taken here and only the two
    // presses are measured against it.
    const int before = ui.proxy.hits(thumb);
    ui.click(visibleNamed(tile, "tileRetry").first());
    // The count goes into the query, which makes each attempt a different address. The failed
    // result of the last address therefore does not stand in for a new request.
    QTRY_COMPARE(ui.proxy.lastQuery(thumb), QStringLiteral("os_retry=1"));
    // The button has to be back before the second press. It is looked up again each time, in case
    // the tile has made a new one.
    QTRY_COMPARE(visibleNamed(tile, "tileRetry").size(), 1);
    ui.click(visibleNamed(tile, "tileRetry").first());
    QTRY_COMPARE(ui.proxy.lastQuery(thumb), QStringLiteral("os_retry=2"));
    QVERIFY(ui.proxy.hits(thumb) >= before + 2);
    // The sidebar's icon of g failed the same way: a button titled after the board.
    QTRY_VERIFY(!ui.named("boardIconRetry").isEmpty());
}

// The saved entry has no title and no site. The card falls back to the thread's number as its
// title and shows no site name before the board. Safe mode does not hide the card of an NSFW
// board; it is blurred and can still be opened.
void TestNavigationViews::continueReadingInSafeMode() {
    Ui ui(
        {},
        R"([{"boardId":"b","threadNo":100,"title":"","totalPosts":42,"thumbnail":"","timestamp":1700000000000}])");
    QVERIFY(ui.waitForTiles());
    QTRY_COMPARE(ui.named("continueReading").size(), 1);
    for (const char* text : {"Continue Reading", "Thread No.100", "/b/ · 42 posts"})
        QVERIFY2(ui.texts().contains(text), text);
    QCOMPARE(ui.named("continueBlur").size(), 1); // b is NSFW and blurNsfw is on
    // The setting takes effect on the card already shown, without a reload.
    ui.settings()->setBlurNsfw(false);
    QTRY_VERIFY(ui.named("continueBlur").isEmpty());
    ui.click(ui.named("continueReading").first());
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/b/thread/100"));
}

void TestNavigationViews::everyRefreshReloadsTheBoardList() {
    Ui ui;
    QVERIFY(ui.waitForTiles());
    // The starting count: exactly one request for the first load, so the 2 and 3 below stand for
    // one reload per refresh.
    QCOMPARE(ui.proxy.hits("/api/boards.json"), 1);
    ui.root->store<AppEvents>()->dispatchRefresh("thread"); // any target
    QTRY_COMPARE(ui.proxy.hits("/api/boards.json"), 2);
    ui.click(ui.named("refreshButton").first()); // the sidebar's "Refresh": target "global"
    QTRY_COMPARE(ui.proxy.hits("/api/boards.json"), 3);
}

// A failed load replaces the tiles with an error that carries the HTTP status.
void TestNavigationViews::failedBoardListShowsItsErrorWithRetry() {
    Ui ui({}, {}, [](ProxyFixture& proxy) { proxy.setAnswer("/api/boards.json", {502, ""}); });
    QTRY_COMPARE(ui.named("boardsError").size(), 1);
    QVERIFY(ui.texts().contains("Could not load boards"));
    QVERIFY(ui.texts().contains("Failed to fetch boards: 502"));
    // The answer is changed before the press, because Retry sends its request at once.
    ui.proxy.setAnswer("/api/boards.json", {200, boardList()});
    ui.click(findNamed(ui.root->rootItem(), "boardsRetry"));
    QVERIFY(ui.waitForTiles());
    QTRY_VERIFY(ui.named("boardsError").isEmpty());
    // Two requests in all, the failed one and the one from the button, so nothing was retried
    // without being asked.
    QCOMPARE(ui.proxy.hits("/api/boards.json"), 2);
}

void TestNavigationViews::safeModeAndSources() {
    Ui ui;
    QVERIFY(ui.waitForTiles());
    // In safe mode 4chan is the only source on offer; turning it off below brings the number of
    // buttons to six.
    QCOMPARE(ui.named("sourceButton").size(), 1);
    QVERIFY(ui.texts().contains("Safe Mode"));
    ui.click(ui.named("safeModeToggle").first());
    QTRY_COMPARE(ui.named("sourceButton").size(), 6);
    QVERIFY(ui.texts().contains("NSFW On"));
    QVERIFY(ui.settings()->showNsfw());

    // The buttons are made again whenever the choice changes: look them up each time.
    const auto endchan = [&ui]() -> QQuickItem* {
        for (QQuickItem* button : ui.named("sourceButton"))
            if (button->property("siteId").toString() == "endchan")
                return button;
        return nullptr;
    };
    ui.click(endchan());
    QTRY_COMPARE(ui.settings()->selectedSource(), QStringLiteral("endchan"));
    QTRY_VERIFY(ui.proxy.lastQuery("/api/boards.json").contains("source=endchan"));
    QTRY_VERIFY(endchan() != nullptr && endchan()->property("current").toBool());

    ui.click(ui.named("safeModeToggle").first());
    // endchan is no longer on offer once safe mode is back, so the selection must fall back to
    // 4chan by itself.
    QTRY_COMPARE(ui.settings()->selectedSource(), QStringLiteral("4chan"));
    QTRY_COMPARE(ui.named("sourceButton").size(), 1);
    // Requests for 4chan carry no source parameter at all; its absence is how the two kinds are
    // told apart.
    QTRY_VERIFY(!ui.proxy.lastQuery("/api/boards.json").contains("source="));
}

// The open board and thread belong to the old site: switching goes to the new site's home and
// never asks the new site for them.
void TestNavigationViews::sourceSwitchGoesHomeAndAsksNothingOfTheOldBoard() {
    // Declared before the Ui because the handlers inside its proxy keep a reference to this list,
    // which must outlive them.
    QStringList asked; // "path?query" of the thread's and of every non-4chan catalog request
    Ui ui(R"("showNsfw":true)", {}, [&asked](ProxyFixture& proxy) {
        // One path serves both sites, so the answer depends on the source in the query.
        proxy.setAnswering("/api/boards.json", [](const QUrlQuery& query) {
            if (query.queryItemValue("source") == "2chan")
                return ProxyFixture::Answer{200, R"({"boards":[{"board":"b","title":"Futaba b"}]})"};
            return ProxyFixture::Answer{200, boardList()};
        });
        proxy.setAnswering("/api/v/thread/300.json", [&asked](const QUrlQuery& query) {
            asked << "v/300?" + query.toString();
            return ProxyFixture::Answer{200, R"({"posts":[{"no":300,"resto":0,"com":"op"}]})"};
        });
        // Other sites' catalogs come through this one path with the board in the query, whereas
        // 4chan's have a path per board.
        proxy.setAnswering("/api/catalog", [&asked](const QUrlQuery& query) {
            asked << "catalog?" + query.toString();
            return ProxyFixture::Answer{200, "[]"};
        });
    });
    QVERIFY(ui.waitForTiles());
    auto* router = ui.root->store<Router>();
    router->navigate("/board/v/thread/300");
    QTRY_COMPARE(asked, QStringList{"v/300?mode=minimal"});
    // Waits for /v/'s catalog as well, so that no request for the old board is still to come when
    // the source is switched.
    QTRY_VERIFY(ui.proxy.lastQuery(catalogPath("v")) == "mode=minimal");

    const auto futaba = [&ui]() -> QQuickItem* {
        for (QQuickItem* button : ui.named("sourceButton"))
            if (button->property("siteId").toString() == "2chan")
                return button;
        return nullptr;
    };
    ui.click(futaba());
    QTRY_COMPARE(ui.settings()->selectedSource(), QStringLiteral("2chan"));
    // Compared without a wait: by the time the new source is selected, the router is already home.
    QCOMPARE(router->path(), QStringLiteral("/"));
    QTRY_VERIFY(ui.proxy.lastQuery("/api/boards.json").contains("source=2chan"));
    // The new home has to be shown and laid out before the requests are checked, as its tiles send
    // their own once they are in place.
    QTRY_VERIFY(ui.texts().contains("Boards"));
    QVERIFY(QQuickTest::qWaitForPolish(&ui.window));
    // 2chan is asked for its own boards' pictures, never for /v/ or its thread.
    QCOMPARE(asked.filter(QRegularExpression("v/300|board=v")).join(" "),
             QStringLiteral("v/300?mode=minimal"));
    // 4chan's path for /v/ was not asked again either: its last query is still the one from
    // before, with no source added.
    QCOMPARE(ui.proxy.lastQuery(catalogPath("v")), QStringLiteral("mode=minimal"));
}

void TestNavigationViews::continueReadingOpensOnItsOwnSite_data() {
    QTest::addColumn<bool>("showNsfw");
    QTest::newRow("NSFW on: 2chan is selected and asked") << true;
    QTest::newRow("safe mode: refused with a notice") << false;
}

// The most recent thread was read on 2chan; 4chan has a thread of the same board and number.
// "Continue Reading" opens 2chan's, on 2chan, with 2chan's reading position.
void TestNavigationViews::continueReadingOpensOnItsOwnSite() {
    QFETCH(bool, showNsfw);
    // Collects the source named in each request for the thread, which shows both how often it was
    // asked for and of which site.
    QStringList asked;
    // The two saved entries share their id, board and number and differ by site. The 2chan one has
    // the later timestamp, 1700000000002 against 1700000000001, so it is the one the card shows.
    Ui ui(showNsfw ? R"("showNsfw":true,"blurNsfw":false)" : R"("blurNsfw":false)",
          R"([{"id":"b/1000","boardId":"b","threadNo":1000,"title":"Futaba thread","totalPosts":4,)"
          R"("lastPostNo":1003,"lastReadPostNo":1001,"site":"2chan","timestamp":1700000000002},)"
          R"({"id":"b/1000","boardId":"b","threadNo":1000,"title":"Other thread","totalPosts":9,)"
          R"("lastPostNo":1008,"lastReadPostNo":1008,"timestamp":1700000000001}])",
          [&asked](ProxyFixture& proxy) {
              proxy.setAnswering("/api/b/thread/1000.json", [&asked](const QUrlQuery& query) {
                  asked << query.queryItemValue("source");
                  QStringList posts{R"({"no":1000,"resto":0,"com":"op"})"};
                  // Replies 1001 to 1003 name post 1000 as their thread, which puts the last read
                  // post, 1001, in the middle.
                  for (int no = 1001; no <= 1003; ++no)
                      posts << QStringLiteral(R"({"no":%1,"resto":1000,"com":"reply"})").arg(no);
                  return ProxyFixture::Answer{200, ("{\"posts\":[" + posts.join(',') + "]}").toUtf8()};
              });
          });
    QVERIFY(ui.waitForTiles());
    QTRY_COMPARE(ui.named("continueReading").size(), 1);
    for (const char* text : {"Futaba thread", "2chan/Futaba · /b/ · 4 posts"})
        QVERIFY2(ui.texts().contains(text), text);
    ui.click(ui.named("continueReading").first());
    // In safe mode the click ends in a notice alone: the page, the selected source and the list of
    // requests must all stay as they were.
    if (!showNsfw) {
        QTRY_COMPARE(ui.root->store<Notices>()->text(),
                     QStringLiteral("Turn off Safe Mode to read threads of 2chan/Futaba"));
        QCOMPARE(ui.root->store<Router>()->path(), QStringLiteral("/"));
        QCOMPARE(ui.settings()->selectedSource(), QStringLiteral("4chan"));
        QVERIFY(asked.isEmpty());
        return;
    }
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/b/thread/1000"));
    QCOMPARE(ui.settings()->selectedSource(), QStringLiteral("2chan"));
    auto* page = ui.root->store<ThreadPage>();
    QTRY_VERIFY(page->hasPosts());
    // The saved position of the 2chan entry is 1001, so the first unread post is 1002. The other
    // entry's position, 1008, lies past the last post and could not give this text.
    QCOMPARE(page->resumeBannerText(), QStringLiteral("Jump to first unread (#1002)"));
    // Exactly one request, and it names 2chan: 4chan was not asked for its thread of the same
    // number first.
    QCOMPARE(asked, QStringList{"2chan"});
}

void TestNavigationViews::collapsedSidebarKeepsFavouritesAsIcons() {
    // Three favourites are saved but only two can show, so the count of 2 below also proves that
    // the hidden board leaves no empty place.
    Ui ui(R"("favoriteBoards":["g","b","a"])"); // b is hidden in safe mode
    QVERIFY(ui.waitForTiles());
    QVERIFY(ui.named("favoriteTile").isEmpty());
    ui.click(ui.named("collapseSidebar").first());
    QTRY_VERIFY(ui.settings()->sidebarCollapsed());
    QTRY_COMPARE(ui.named("favoriteTile").size(), 2);
    // The filter, the library group and the quick controls have no room in the 64 px bar and are
    // left out of view.
    QVERIFY(ui.named("boardFilter").isEmpty());
    QVERIFY(ui.named("libraryGroup").isEmpty());
    QVERIFY(!ui.texts().contains("Quick Controls"));
    QVERIFY(ui.texts().contains("S"));
    QCOMPARE(findNamed(ui.root->rootItem(), "sidebar")->width(), 64.0);
    ui.click(ui.named("expandSidebar").first());
    // Expanding goes through the same saved setting as collapsing, and the width returns to 240
    // px.
    QTRY_VERIFY(!ui.settings()->sidebarCollapsed());
    QTRY_COMPARE(findNamed(ui.root->rootItem(), "sidebar")->width(), 240.0);
}

void TestNavigationViews::filterHidesFavouritesAndUnmatchedGroups() {
    Ui ui(R"("favoriteBoards":["g"])");
    QVERIFY(ui.waitForTiles());
    QTRY_VERIFY(ui.texts().contains("FAVORITES"));
    // The click gives the field the focus; the keys below are sent to the window, which passes
    // them to whatever has it.
    ui.click(findNamed(ui.named("boardFilter").first(), "searchInput"));
    // Typed one character at a time, so the list is filtered at every step. "board cg" matches the
    // title "Board cgl" regardless of case and no other, which leaves one group with one row.
    for (const char c : std::string("board cg"))
        QTest::keyClick(&ui.window, c);
    // The favourites go while a filter is typed, even though g is still one, so a match is not
    // listed in two places.
    QTRY_VERIFY(!ui.texts().contains("FAVORITES"));
    QCOMPARE(ui.named("boardGroup").size(), 1);
    QCOMPARE(ui.named("boardRow").size(), 1);
    QVERIFY(ui.texts().contains("/cgl/"));
}

QTEST_MAIN(TestNavigationViews)
#include "tst_navigationviews.moc"
