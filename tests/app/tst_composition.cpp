// Each subsystem group built without a window, in dependency order, over a loopback proxy and a
// real app-data file: what it hands to QML and the wiring between its stores and the groups below.
#include "../sitesnet/proxyfixture.h"

#include "app/composition/downloadsgroup.h"
#include "app/composition/librarygroup.h"
#include "app/composition/readinggroup.h"
#include "app/composition/settingsgroup.h"
#include "app/composition/shellgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/composition/viewergroup.h"
#include "app/composition/viewstategroup.h"
#include "app/decodedpictures.h"
#include "host/qmlinstances.h"
#include "sites/catalogstore.h"
#include "sites/threadstore.h"
#include "storage/persistenceadapter.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/export/textfilesaver.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/post/postcards.h"
#include "ui/reading/thread/quotetrail.h"
#include "ui/reading/thread/threadkeys.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/reading/viewer/mediaviewerstate.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"
#include "ui/shell/appshell.h"
#include "ui/shell/filterwatchertimer.h"
#include "ui/shell/notices.h"
#include "ui/shell/router.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/overlaystore.h"
#include "ui/viewstate/prefetch.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <qcoro/qcorotask.h>

namespace {

// The groups of one UI layer, each built on the ones before it; `upTo` stops after that many.
struct Groups {
    // Members are destroyed in reverse order, so the proxy, the instances, the persistence and the
    // network manager, declared above the groups, outlive the groups that were given references to
    // them.
    ProxyFixture proxy;
    QmlInstances instances;
    // Takes the proxy's bridge, so it has to stay below `proxy`.
    PersistenceAdapter persistence{&proxy.bridge()};
    QNetworkAccessManager network;
    std::unique_ptr<SettingsGroup> settings;
    std::unique_ptr<SitesGroup> sites;
    std::unique_ptr<ViewStateGroup> viewState;
    std::unique_ptr<LibraryGroup> library;
    std::unique_ptr<DownloadsGroup> downloads;
    std::unique_ptr<ReadingGroup> reading;
    std::unique_ptr<ViewerGroup> viewer;
    std::unique_ptr<ShellGroup> shell;

    // Builds the first `upTo` groups and leaves the later pointers null. With upTo = 3 there are
    // settings, sites and viewState, while library and what follows must not be touched.
    explicit Groups(int upTo, QWindow* window = nullptr) {
        // Gives out the address of the member, so the groups that receive this reader must be gone
        // before `network` is.
        const auto networkReader = [this] { return &network; };
        settings = std::make_unique<SettingsGroup>(persistence, instances);
        if (upTo < 2)
            return;
        sites = std::make_unique<SitesGroup>(proxy.bridge(), instances);
        if (upTo < 3)
            return;
        viewState =
            std::make_unique<ViewStateGroup>(proxy.bridge(), *settings, *sites, networkReader, instances);
        if (upTo < 4)
            return;
        library = std::make_unique<LibraryGroup>(persistence, *settings, *sites, *viewState, instances);
        if (upTo < 5)
            return;
        downloads =
            std::make_unique<DownloadsGroup>(persistence, proxy.bridge(), *settings, *viewState, instances);
        if (upTo < 6)
            return;
        // From here upTo is at least 6, so the five groups below exist and may be dereferenced.
        // The reading and the viewer group are built on this same bundle.
        const ReadingGroup::Needs below{proxy.bridge(), *settings, *sites, *viewState, *library, *downloads};
        reading = std::make_unique<ReadingGroup>(below, instances);
        if (upTo < 7)
            return;
        viewer = std::make_unique<ViewerGroup>(below, networkReader, instances);
        if (upTo < 8)
            return;
        // The window is null unless the test passed one; the caller keeps ownership of it.
        shell = std::make_unique<ShellGroup>(ShellGroup::Needs{proxy.bridge(), proxy.host().sessionStorage(),
                                                               *settings, *library, *reading, window},
                                             QStringLiteral("/"), routeTable(), instances);
    }
    // Resetting a group that was not built does nothing, so the same order serves every `upTo`.
    ~Groups() {
        // Dependents go first, as in the UI root.
        shell.reset();
        viewer.reset();
        reading.reset();
        downloads.reset();
        library.reset();
        viewState.reset();
        // The settings group is left to member destruction, which runs after this body and before
        // the objects declared above it go.
        sites.reset();
    }
    // Runs the event loop for up to 5 seconds until the settings store reports that its stored
    // values are in. A failed QVERIFY marks the test as failed but returns only from this helper.
    void hydrate() const {
        QVERIFY(QTest::qWaitFor([this] { return settings->settings().hasHydrated(); }, 5000));
    }
};

} // namespace

// Each test builds its own Groups, just as far as the group it covers, so the objects of one test
// are gone before the next one starts.
class TstComposition : public QObject {
    Q_OBJECT

private slots:
    void settingsGroupDrawsTheThemeFromTheStore();
    void sitesGroupReadsTheProxy();
    void viewStateGroupHandsItsStoresToQml();
    void libraryGroupOffersUndoForClearedFiltersAndDeletedCollections();
    void downloadsGroupQueuesWithTheSettingsFolder();
    void readingGroupSendsCardDownloadsToTheQueue();
    void viewerGroupSavesToTheLibraryCollections();
    void shellGroupFollowsNavigationAndTheWindow();
};

void TstComposition::settingsGroupDrawsTheThemeFromTheStore() {
    Groups groups(1);
    // Waits for the load to end first, so it cannot overlap with the changes made below.
    groups.hydrate();
    SettingsStore& settings = groups.settings->settings();
    // Pointers are compared: QML has to get the very object the group owns, not a second one with
    // equal content.
    QCOMPARE(groups.instances.find<SettingsStore>(), &settings);
    QCOMPARE(groups.instances.find<Theme>(), &groups.settings->theme());

    // Both themes are set here, so the result does not hang on the stored or default one. The
    // colour is copied while dark is on, and the same Theme must then report another.
    settings.setTheme(QStringLiteral("dark"));
    const QColor dark = groups.settings->theme().background();
    settings.setTheme(QStringLiteral("light"));
    QVERIFY(groups.settings->theme().background() != dark);

    // The content source is read at each call, not captured at build time.
    const ContentSourceReader sources = groups.settings->contentSources();
    settings.setShowNsfw(true);
    settings.setSelectedSource(QStringLiteral("lainchan"));
    QCOMPARE(sources().site, QStringLiteral("lainchan"));
    QVERIFY(sources().showNsfw);
}

void TstComposition::sitesGroupReadsTheProxy() {
    Groups groups(2);
    // The answer has to be in place before the fetch, which asks the proxy for this path.
    groups.proxy.setAnswer("/api/boards.json", {200, R"({"boards":[{"board":"g","title":"Tech"}]})"});
    // waitFor() runs the event loop until the task has ended, so the checks below need no polling.
    QCoro::waitFor(groups.sites->catalogs().fetchBoardsTask(false, false, QStringLiteral("4chan")));
    QVERIFY(groups.sites->catalogs().boardsLoaded());
    // One hit shows both that the boards came through the proxy and that a single fetch asks only
    // once.
    QCOMPARE(groups.proxy.hits("/api/boards.json"), 1);
    QCOMPARE(groups.instances.find<CatalogStore>(), &groups.sites->catalogs());
    QCOMPARE(groups.instances.find<ThreadStore>(), &groups.sites->threads());
}

void TstComposition::viewStateGroupHandsItsStoresToQml() {
    // Nothing waits for the stored settings here, since only the identity of the handed out
    // objects is compared.
    Groups groups(3);
    const ViewStateGroup& viewState = *groups.viewState;
    QCOMPARE(groups.instances.find<Notices>(), &viewState.notices());
    QCOMPARE(groups.instances.find<TextFileSaver>(), &viewState.fileSaver());
    QCOMPARE(groups.instances.find<MediaViewerStore>(), &viewState.viewer());
    QCOMPARE(groups.instances.find<OverlayStore>(), &viewState.overlays());
    QCOMPARE(groups.instances.find<Prefetcher>(), &viewState.prefetcher());
}

void TstComposition::libraryGroupOffersUndoForClearedFiltersAndDeletedCollections() {
    Groups groups(4);
    groups.hydrate();
    FiltersStore& filters = groups.library->filters();
    // Two rules, so the count can be followed all the way: the notice says 2 and ruleCount() is 2
    // again after the undo. This relies on a store that starts without rules.
    filters.addFilter(QVariantMap{{"type", "keyword"}, {"action", "hide"}, {"pattern", "one"}});
    filters.addFilter(QVariantMap{{"type", "keyword"}, {"action", "hide"}, {"pattern", "two"}});
    filters.clearAll();
    Notices& notices = groups.viewState->notices();
    QCOMPARE(notices.text(), QStringLiteral("Cleared 2 filters"));
    QCOMPARE(notices.actionLabel(), QStringLiteral("Undo"));
    // Stands in for a press on the notice's button. The count is read right after it, so the undo
    // must be complete when the call returns.
    notices.runAction();
    QCOMPARE(filters.ruleCount(), 2);

    CollectionsStore& collections = groups.library->collections();
    collections.ensureLoaded();
    // The id is kept because the undo has to bring the collection back under the same one, not as
    // a new collection with the same name.
    const QString id = collections.createCollection(QStringLiteral("Keep"));
    collections.deleteCollection(id);
    // The notice now speaks of the collection, so the next runAction() undoes the deletion and not
    // the clearing of the filters.
    QCOMPARE(notices.text(), QStringLiteral("Deleted collection \u201cKeep\u201d"));
    notices.runAction();
    QVERIFY(collections.getCollection(id).isValid());
    QCOMPARE(groups.instances.find<FilterWatcherStore>(), &groups.library->filterWatcher());
}

void TstComposition::downloadsGroupQueuesWithTheSettingsFolder() {
    Groups groups(5);
    groups.hydrate();
    QCOMPARE(groups.instances.find<DownloadsStore>(), &groups.downloads->queue());
    // Only the settings store is changed while the queue's signal is watched, so the signal shows
    // the wiring between the two. The spy must be attached before the change to catch it.
    QSignalSpy folder(&groups.downloads->queue(), &DownloadsStore::folderChanged);
    groups.settings->settings().setDownloadsDirectory(QStringLiteral("/tmp/elsewhere"));
    QVERIFY(!folder.isEmpty());
}

void TstComposition::readingGroupSendsCardDownloadsToTheQueue() {
    Groups groups(6);
    groups.hydrate();
    // Holds the answers back so that the download cannot finish before the queue is counted.
    groups.proxy.holdAnswers(true);
    // Emitted by hand in place of a card, which leaves only the connection from the cards to the
    // queue under test. Nothing waits before the count, so the file must be queued within the
    // emit.
    emit groups.reading->postCards().downloadRequested(groups.proxy.origin() + QStringLiteral("/media/1.png"),
                                                       QStringLiteral("1.png"), QStringLiteral("image"));
    QCOMPARE(groups.downloads->queue().count(), 1);
    QCOMPARE(groups.instances.find<ThreadPage>(), &groups.reading->threadPage());
    QCOMPARE(groups.instances.find<QuoteTrail>(), &groups.reading->quoteTrail());
    QCOMPARE(groups.instances.find<ThreadKeys>(), &groups.reading->threadKeys());
    // Lets the held answers go while the groups still exist.
    groups.proxy.holdAnswers(false);
}

void TstComposition::viewerGroupSavesToTheLibraryCollections() {
    Groups groups(7);
    QCOMPARE(groups.instances.find<MediaViewerState>(), &groups.viewer->state());
    QCOMPARE(groups.instances.find<DecodedPictures>(), &groups.viewer->pictures());
    // The viewer's collections menu lists the library's collections.
    groups.library->collections().ensureLoaded();
    // Created after the viewer was built, so the menu must follow a change in the store and not
    // just read it once at the start.
    groups.library->collections().createCollection(QStringLiteral("Walls"));
    // Polled, as the menu need not be up to date when createCollection() returns. It also guards
    // the next line, because constFirst() needs a list that is not empty.
    QTRY_VERIFY(groups.viewer->state().menus()->hasCollections());
    QCOMPARE(groups.viewer->state().menus()->collectionEntries().constFirst().toMap().value("name"), "Walls");
}

void TstComposition::shellGroupFollowsNavigationAndTheWindow() {
    // Declared before the groups, so it is destroyed after the shell group that was given its
    // address.
    QWindow window;
    Groups groups(8, &window);
    Router& router = groups.shell->router();
    // The thread page and the board navigation each ask for a different path, so the second check
    // cannot pass on what the first request left behind.
    emit groups.reading->threadPage().navigationRequested(QStringLiteral("/board/g/thread/5"));
    QCOMPARE(router.locationKey(), QStringLiteral("/board/g/thread/5"));
    emit groups.reading->navigation().navigationRequested(QStringLiteral("/board/a"));
    QCOMPARE(router.locationKey(), QStringLiteral("/board/a"));

    FilterWatcherTimer& timer = groups.shell->watcherTimer();
    // The window is not shown yet, which gives the two changes below a known start.
    QVERIFY(!timer.windowVisible());
    window.show();
    QTRY_VERIFY(timer.windowVisible());
    // A minimized window still counts as visible for QWindow::isVisible(), so the timer has to
    // tell the two states apart by more than that.
    window.showMinimized();
    QTRY_VERIFY(!timer.windowVisible());
    QCOMPARE(groups.instances.find<AppShell>(), &groups.shell->shell());
}

QTEST_MAIN(TstComposition)
#include "tst_composition.moc"
