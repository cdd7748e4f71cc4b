// The board page and catalog view offscreen with the real stores over a loopback proxy, driven as
// a person would: the cards, the view-mode buttons, the refresh and search events, searching,
// the thread menu, concealed pictures, the pane handle and the layout without the thread pane.
#include "../sitesnet/proxyfixture.h"
#include "catalogtesthelpers.h"

#include "app/uiroot.h"
#include "sites/catalogstore.h"
#include "ui/library/stats/statsstore.h"
#include "ui/reading/catalog/catalogpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/appevents.h"
#include "ui/shell/router.h"
#include "ui/viewstate/overlaystore.h"

#include "support/viewtesthelpers.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace catalogtest;
using namespace viewtest;

namespace {

// /g/ is marked as work-safe and /b/ is not. The picture tests use /b/ to get the NSFW cover.
const QByteArray kBoards =
    R"({"boards":[{"board":"g","title":"Technology","ws_board":1},{"board":"b","title":"Random","ws_board":0}]})";

// No thread has a file, only thread 1 has a poster ID, and only thread 3 contains "wire". The
// tests below count on all three.
const QByteArray kThreads = catalog({op(1, "Keyboards", "mechanical ones", R"(,"id":"Ab12")"),
                                     op(2, "Monitors", "wide ones"), op(3, "Mice", "wireless ones")});

} // namespace

class TestCatalogView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void boardPageShowsTheCatalogBesideThePlaceholder();
    void viewModeButtons_data();
    void viewModeButtons();
    void refreshAndSearchEvents();
    void searchingForNothing();
    void errorPanelRetries();
    void threadMenuHidesByPosterId();
    void concealedPictureRevealsWithoutOpening();
    void failedPictureRetriesWithTheNextCounter();
    void hoverPrefetchesTheThread();
    void openingAThreadKeepsTheCatalogBeside();
    void handleDragStopsAtTheLimits();
    void withoutThePaneTheCatalogFillsTheArea();
    void narrowPagesNarrowTheCatalogThenStack_data();
    void narrowPagesNarrowTheCatalogThenStack();

private:
    struct Ui {
        // Sends picture requests to the proxy as well, under /media, so tests can answer or
        // withhold single thumbnails.
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media")")};
        QQuickWindow window;
        // Declared after the proxy and the window and so destroyed before both, since it uses
        // them.
        std::unique_ptr<UiRoot> root;

        // The configure callback runs after the stored settings are read and before the start, so
        // the first layout already follows it. Without a callback there is no such wait.
        explicit Ui(const QString& location = QStringLiteral("/board/g"),
                    const QByteArray& threads = kThreads,
                    const std::function<void(SettingsStore&)>& configure = {}) {
            proxy.setAnswer("/api/boards.json", {200, kBoards});
            proxy.setAnswer(catalogPath("g"), {200, threads});
            // Both boards give the same threads, so differences between them come from the board
            // alone.
            proxy.setAnswer(catalogPath("b"), {200, threads});
            root = std::make_unique<UiRoot>(proxy.host(), &window, location);
            if (configure) {
                QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
                configure(*settings());
            }
            window.resize(1200, 800);
            QVERIFY(root->start());
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        [[nodiscard]] QStringList texts() const { return visibleTexts(root->rootItem()); }
        // Finds visible items only, so an empty result means that the item is absent or hidden.
        [[nodiscard]] QList<QQuickItem*> named(const QString& name) const {
            return visibleNamed(root->rootItem(), name);
        }
        // Returns null when nothing visible has the name, which the tests use to check that
        // something is gone.
        [[nodiscard]] QQuickItem* one(const QString& name) const {
            const auto found = named(name);
            return found.isEmpty() ? nullptr : found.first();
        }
        // Waits for pending layout work, so that positions read afterwards are final. Without it a
        // click could land where an item used to be.
        bool settle() { return QQuickTest::qWaitForPolish(&window); }
        void resize(int width, int height) {
            window.resize(width, height);
            root->rootItem()->setSize(window.size());
        }
        // Settles the layout before taking the item's centre, and moves the pointer there before
        // pressing, so hover handling runs first as it would for a person.
        void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
            QVERIFY(item != nullptr);
            QVERIFY(settle());
            QTest::mouseMove(&window, centreOf(item));
            QTest::mouseClick(&window, button, {}, centreOf(item));
        }
        [[nodiscard]] int cardCount() const { return int(named("catalogCard").size()); }
    };
};

void TestCatalogView::boardPageShowsTheCatalogBesideThePlaceholder() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    // The title comes from the board list, a separate request from the catalog, so it may appear
    // after the cards.
    QTRY_VERIFY(ui.texts().contains("Technology"));
    QVERIFY(ui.texts().contains("/g/"));
    QVERIFY(ui.texts().contains("3 threads"));
    QVERIFY(ui.texts().contains("Keyboards"));
    QVERIFY(ui.texts().contains("Search /g/..."));
    QVERIFY(ui.texts().contains("Select a thread"));
    const QStringList hint = ui.texts().filter("to jump anywhere instantly.");
    QCOMPARE(hint.size(), 1);
    // The shortcut has to be written for a Ctrl keyboard, without the Mac's command sign.
    QVERIFY(hint.first().contains("Ctrl+K"));
    QVERIFY(!hint.first().contains(QStringLiteral("⌘")));
    // Threads without a file show "No image" and nothing to retry.
    QCOMPARE(ui.texts().count("No image"), 3);
    QCOMPARE(ui.named("retryPicture").size(), 0);
    QCOMPARE(ui.named("catalogColumn").first()->width(), 480.0);
    // Statistics are off by default: nothing counted.
    QCOMPARE(ui.root->store<StatsStore>()->getSummary().value("today").toMap().value("boardsVisited").toInt(),
             0);
    // A board opened while statistics are kept counts as visited today.
    auto* stats = ui.root->store<StatsStore>();
    stats->setTrackingEnabled(true);
    ui.root->store<Router>()->navigate(QStringLiteral("/board/b"));
    // The count is 1 and not 2: /g/ was already open when tracking was switched on, and that does
    // not count afterwards. Entering /g/ again then makes it 2.
    QTRY_COMPARE(stats->getSummary().value("today").toMap().value("boardsVisited").toInt(), 1);
    ui.root->store<Router>()->navigate(QStringLiteral("/board/g"));
    QTRY_COMPARE(stats->getSummary().value("today").toMap().value("boardsVisited").toInt(), 2);
}

void TestCatalogView::viewModeButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("mode");
    QTest::newRow("Gallery") << "viewModeGallery"
                             << "catalogGallery"
                             << "gallery";
    QTest::newRow("Large") << "viewModeLarge"
                           << "catalogLarge"
                           << "large";
    QTest::newRow("List") << "viewModeList"
                          << "catalogList"
                          << "list";
    QTest::newRow("Compact") << "viewModeCompact"
                             << "catalogCompact"
                             << "compact";
    // The button says Grid, but the mode's stored name is "catalog".
    QTest::newRow("Grid") << "viewModeGrid"
                          << "catalogGrid"
                          << "catalog";
}

void TestCatalogView::viewModeButtons() {
    QFETCH(QString, button);
    QFETCH(QString, layout);
    QFETCH(QString, mode);
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    // For the Grid row the page first goes to Compact, so that the press on Grid has a change to
    // make.
    if (mode == "catalog")
        ui.click(ui.one("viewModeCompact"));
    ui.click(ui.one(button));
    QTRY_COMPARE(ui.root->store<CatalogStore>()->viewMode(), mode);
    QTRY_COMPARE(ui.named(layout).size(), 1);
    QTRY_COMPARE(ui.cardCount(), 3);
    // Gallery tiles are recognised by the reply count "R: 1", the other layouts by the subject.
    QVERIFY(ui.texts().contains(mode == "gallery" ? "R: 1" : "Keyboards"));
}

void TestCatalogView::refreshAndSearchEvents() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    auto* events = ui.root->store<AppEvents>();
    const QString path = catalogPath("g");
    // The sidebar's icon of /g/ reads the same catalog once, on its own: count from after it.
    QTest::qWait(300);
    const int base = ui.proxy.hits(path);
    // An event aimed at the thread must not reload the catalog. The short wait gives a wrong
    // request time to reach the proxy before the count is compared.
    events->dispatchRefresh(QStringLiteral("thread"));
    QTest::qWait(100);
    QCOMPARE(ui.proxy.hits(path), base);
    auto* catalog = ui.root->store<CatalogStore>();
    // An event without a target concerns the catalog too, as does "global" below; each causes
    // exactly one request.
    events->dispatchRefresh(QString());
    QTRY_COMPARE(ui.proxy.hits(path), base + 1);
    QTRY_VERIFY(!catalog->isRefreshing()); // a load still in flight would be joined
    events->dispatchRefresh(QStringLiteral("global"));
    QTRY_COMPARE(ui.proxy.hits(path), base + 2);
    QTRY_VERIFY(!catalog->isRefreshing());
    ui.click(ui.one("catalogRefresh"));
    QTRY_COMPARE(ui.proxy.hits(path), base + 3);

    // Looked up inside the catalog's search box, so another field with the same name cannot be
    // taken for it.
    QQuickItem* input = findNamed(ui.one("catalogSearch"), "searchInput");
    events->dispatchSearch(QStringLiteral("thread"));
    QVERIFY(!input->hasActiveFocus());
    events->dispatchSearch(QStringLiteral("catalog"));
    QTRY_VERIFY(input->hasActiveFocus());
}

void TestCatalogView::searchingForNothing() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    // An event without a target puts the focus in the search field, which the key presses below
    // depend on.
    ui.root->store<AppEvents>()->dispatchSearch(QString());
    // The string_view leaves out the literal's closing zero, which a loop over the plain literal
    // would send as a key.
    for (const char key : std::string_view("wire"))
        QTest::keyClick(&ui.window, key);
    QTRY_COMPARE(ui.cardCount(), 1);
    QVERIFY(ui.texts().contains("1 thread"));
    // These keys are added to the text already there, so the search becomes "wirezzz" and matches
    // nothing.
    for (const char key : std::string_view("zzz"))
        QTest::keyClick(&ui.window, key);
    QTRY_VERIFY(ui.texts().contains("No threads found"));
    QVERIFY(ui.texts().contains("Try a different search"));
    QCOMPARE(ui.cardCount(), 0);
}

void TestCatalogView::errorPanelRetries() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    ui.proxy.setAnswer(catalogPath("g"), {503, "{}"});
    // The cards are already loaded, and a failed refresh still replaces them with the error panel.
    ui.root->store<CatalogPage>()->refresh();
    QTRY_VERIFY(ui.texts().contains("Could not load this catalog"));
    QCOMPARE(ui.cardCount(), 0);
    ui.proxy.setAnswer(catalogPath("g"), {200, kThreads});
    // The search finds the label's text item; its parent is the button that takes the click.
    ui.click(visibleText(ui.one("catalogError"), "Retry")->parentItem());
    QTRY_COMPARE(ui.cardCount(), 3);
    QVERIFY(!ui.texts().contains("Could not load this catalog"));
}

void TestCatalogView::threadMenuHidesByPosterId() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    ui.click(ui.named("catalogCard").first(), Qt::RightButton);
    QTRY_VERIFY(ui.one("contextMenu") != nullptr);
    QVERIFY(ui.texts().contains("/g/ Thread No.1"));
    QStringList labels;
    for (QQuickItem* item : ui.named("contextMenuItem"))
        labels << visibleTexts(item).first();
    // The thread has no file, trip or country, so only the two links and the poster ID's pair are
    // offered.
    QCOMPARE(labels, (QStringList{"Copy Link", "Open in Browser", "Hide ID: Ab12", "Highlight ID: Ab12"}));
    // Position 2 is "Hide ID: Ab12", as the comparison above has just established.
    ui.click(ui.named("contextMenuItem").at(2));
    QTRY_COMPARE(ui.cardCount(), 2);
    QVERIFY(ui.one("contextMenu") == nullptr);
    QVERIFY(ui.texts().contains("2 threads"));
    // Neither the right click nor the choice may open the thread.
    QCOMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/g"));
}

void TestCatalogView::concealedPictureRevealsWithoutOpening() {
    // On this NSFW board the first picture is covered as a spoiler and the second merely as NSFW,
    // so both kinds of cover are on screen together.
    Ui ui(QStringLiteral("/board/b"),
          catalog({op(1, "Spoiler", "x", file("1717200000123") + R"(,"spoiler":1)"),
                   op(2, "Plain", "y", file("1717200000124"))}));
    for (const char* tim : {"1717200000123", "1717200000124"})
        ui.proxy.setAnswer(QStringLiteral("/media/b/%1s.jpg").arg(tim), {200, jpeg(), "image/jpeg"});
    QTRY_COMPARE(ui.named("concealCover").size(), 2);
    QVERIFY(ui.texts().contains("SPOILER"));
    QVERIFY(ui.texts().contains("NSFW"));
    QCOMPARE(ui.texts().count("Click to reveal"), 2);
    // Uncovers the plain picture and leaves the spoiler covered. The path check that follows makes
    // sure the click did not reach the card and open its thread.
    ui.click(ui.named("concealCover").at(1));
    QTRY_COMPARE(ui.named("concealCover").size(), 1);
    QCOMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/b"));

    // Without blurring only the spoiler stays covered.
    ui.settings()->setBlurNsfw(false);
    QTRY_COMPARE(ui.named("concealCover").size(), 1);
    QVERIFY(ui.texts().contains("SPOILER"));
}

void TestCatalogView::failedPictureRetriesWithTheNextCounter() {
    // The thumbnail gets no answer at first, so it fails to load and the card offers a retry.
    Ui ui(QStringLiteral("/board/g"), catalog({op(1, "Picture", "x", file("1717200000123"))}));
    const QString thumbnail = QStringLiteral("/media/g/1717200000123s.jpg");
    QTRY_COMPARE(ui.named("retryPicture").size(), 1);
    QVERIFY(ui.texts().contains("No image"));
    QVERIFY(ui.proxy.hits(thumbnail) >= 1);
    // Hovering the card warms its thumbnail first (the plain URL). The sidebar's board icon may
    // ask for the same picture at any moment, so only growth is certain.
    QVERIFY(ui.settle());
    const int beforeHover = ui.proxy.hits(thumbnail);
    QTest::mouseMove(&ui.window, centreOf(ui.one("retryPicture")));
    QTRY_VERIFY(ui.proxy.hits(thumbnail) > beforeHover);
    QVERIFY(ui.settle());
    const int beforeRetry = ui.proxy.hits(thumbnail);
    // From here the picture can load, but the card keeps showing the failure until it is asked to
    // try again.
    ui.proxy.setAnswer(thumbnail, {200, jpeg(), "image/jpeg"});
    ui.click(ui.one("retryPicture"));
    QTRY_VERIFY(ui.proxy.hits(thumbnail) > beforeRetry);
    QTRY_COMPARE(ui.named("cardImage").size(), 1);
    // The first retry adds a counter of 1 to the address. An Image ignores being given the source
    // it already has, so a changed address is what makes it load again.
    QVERIFY(ui.one("cardImage")->property("source").toString().endsWith(QStringLiteral("s.jpg?os_retry=1")));
    QTRY_COMPARE(ui.one("cardImage")->property("status").toInt(), 1); // Image.Ready
    QVERIFY(!ui.texts().contains("No image"));
    // The retry click stays with the picture and does not open the thread.
    QCOMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/g"));
}

void TestCatalogView::hoverPrefetchesTheThread() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    QVERIFY(ui.settle());
    // The third card is thread 3. Resting the pointer on it is enough to fetch the thread, once
    // and without a click.
    QTest::mouseMove(&ui.window, centreOf(ui.named("catalogCard").at(2)));
    QTRY_COMPARE(ui.proxy.hits("/api/g/thread/3.json"), 1);
}

void TestCatalogView::openingAThreadKeepsTheCatalogBeside() {
    Ui ui;
    QTRY_COMPARE(ui.cardCount(), 3);
    ui.click(ui.named("catalogCard").at(1));
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/g/thread/2"));
    QTRY_VERIFY(!ui.texts().contains("Select a thread"));
    // The catalog stays in place beside the opened thread, with all its cards.
    QCOMPARE(ui.cardCount(), 3);
    QVERIFY(ui.one("threadOutlet") != nullptr);
}

void TestCatalogView::handleDragStopsAtTheLimits() {
    Ui ui;
    // Wide enough for the catalog to reach 720 px; at 1200 the window itself would stop it
    // earlier, as the end of this test shows.
    ui.resize(1600, 800);
    QTRY_COMPARE(ui.cardCount(), 3);
    QQuickItem* handle = ui.one("paneResizeHandle");
    QQuickItem* column = ui.one("catalogColumn");
    QVERIFY(ui.settle());
    const QPoint start = centreOf(handle);
    QTest::mousePress(&ui.window, Qt::LeftButton, {}, start);
    // The column starts at the default of 480, so 60 px to the left gives 420.
    QTest::mouseMove(&ui.window, start - QPoint(60, 0));
    QTRY_COMPARE(column->width(), 420.0);
    QTest::mouseMove(&ui.window, QPoint(5, start.y()));
    QTRY_COMPARE(column->width(), 360.0);
    // The button is still held after stopping at 360, and the same drag goes on to the other
    // limit.
    QTest::mouseMove(&ui.window, QPoint(1150, start.y()));
    QTRY_COMPARE(column->width(), 720.0);
    QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, QPoint(1150, start.y()));
    QCOMPARE(ui.settings()->catalogPaneWidth(), 720.0);
    // A narrower window keeps the thread pane readable; the saved width stays for a wider one.
    ui.resize(1200, 800);
    // 492 is the most a 1200 px window grants beside the thread pane. With 460 px for that pane,
    // 248 px remain for everything else in the row.
    QTRY_COMPARE(column->width(), 492.0);
    QCOMPARE(ui.settings()->catalogPaneWidth(), 720.0);
}

void TestCatalogView::withoutThePaneTheCatalogFillsTheArea() {
    // The pane is switched off before the start, so the page never shows the two-pane layout.
    Ui ui(QStringLiteral("/board/g"), kThreads,
          [](SettingsStore& settings) { settings.setUseTriPaneLayout(false); });
    QTRY_COMPARE(ui.cardCount(), 3);
    QVERIFY(!ui.texts().contains("Select a thread"));
    QVERIFY(ui.one("paneResizeHandle") == nullptr);
    QQuickItem* view = ui.one("catalogView");
    // Well over the 720 px that the resizable column stops at, so the catalog has taken the thread
    // pane's room.
    QVERIFY(view->width() > 900);
    ui.click(ui.named("catalogCard").first());
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/g/thread/1"));
    // With no pane to put it in, the thread replaces the catalog.
    QTRY_VERIFY(ui.one("catalogView") == nullptr);
}

void TestCatalogView::narrowPagesNarrowTheCatalogThenStack_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("sidebarCollapsed");
    QTest::addColumn<double>("catalogWidth"); // 0: the panes stack
    QTest::newRow("wide") << 1600 << false << 480.0;
    // A window of this width allows up to 492 px with the full sidebar, so the saved 480 still
    // fits.
    QTest::newRow("just room for the saved width") << 1200 << false << 480.0;
    // 1000 - 468 - 460 leaves 72 px for the rest, with the sidebar collapsed.
    QTest::newRow("narrowed to leave the thread its minimum") << 1000 << true << 468.0;
    // By the same sums the catalog would get 1024 - 248 - 460 = 316 px, less than its minimum of
    // 360, so the panes stack.
    QTest::newRow("stacked with the full sidebar") << 1024 << false << 0.0;
    // Here it would be 860 - 72 - 460 = 328 px, again below 360.
    QTest::newRow("stacked even when collapsed") << 860 << true << 0.0;
}

void TestCatalogView::narrowPagesNarrowTheCatalogThenStack() {
    QFETCH(int, windowWidth);
    QFETCH(bool, sidebarCollapsed);
    QFETCH(double, catalogWidth);
    Ui ui(QStringLiteral("/board/g"), kThreads,
          [&](SettingsStore& settings) { settings.setSidebarCollapsed(sidebarCollapsed); });
    // Done after the page is up, so the layout has to adapt to a changed size and not just start
    // out right.
    ui.resize(windowWidth, 700);
    QTRY_COMPARE(ui.cardCount(), 3);
    QVERIFY(ui.settle());
    if (catalogWidth > 0) {
        QCOMPARE(ui.one("catalogColumn")->width(), catalogWidth);
        QVERIFY(ui.one("threadPane")->width() >= 460);
    } else {
        // In the stacked layout there is neither a catalog column nor a placeholder for the
        // thread.
        QVERIFY(ui.one("catalogColumn") == nullptr);
        QVERIFY(ui.texts().filter("Select a thread").isEmpty());
    }
    ui.click(ui.named("catalogCard").first());
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/g/thread/1"));
    if (catalogWidth > 0) {
        QCOMPARE(ui.cardCount(), 3);
    } else {
        // Stacked, the thread takes the whole page; going back shows the catalog again.
        QTRY_COMPARE(ui.cardCount(), 0);
        // A stacked thread is shown in a different outlet from the one beside the catalog, so
        // exactly one of the two may be visible.
        QVERIFY(ui.one("threadOutlet") == nullptr && ui.one("boardChildOutlet") != nullptr);
        // Allows up to 260 px for the sidebar; the thread has the rest of the window.
        QVERIFY(ui.one("boardChildOutlet")->width() > windowWidth - 260);
    }
}

QTEST_MAIN(TestCatalogView)
#include "tst_catalogview.moc"
