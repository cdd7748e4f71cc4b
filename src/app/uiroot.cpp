#include "app/uiroot.h"

#include "app/decodedpictures.h"
#include "app/fullsizeimageprovider.h"
#include "app/glyphprovider.h"
#include "app/heaprelief.h"
#include "app/iconprovider.h"
#include "app/localmediafile.h"
#include "app/medianetworkaccessmanagerfactory.h"
#include "app/mediasource.h"
#include "app/offscreenimagedecoder.h"
#include "app/pdfpageprovider.h"
#include "app/pdfpages.h"
#include "app/proxiedimageprovider.h"
#include "app/routeoutlet.h"
#include "app/scrollkeys.h"
#include "app/viewcomponents.h"
#include "app/viewportsensor.h"
#include "app/windowkeysensor.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/logging.h"
#include "host/qmlinstances.h"
#include "ui/common/autohideheader.h"
#include "ui/common/mediaviewerstore.h"
#include "ui/common/overlaystore.h"
#include "ui/common/prefetch.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/export/textfilesaver.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/collections/collectionitemlistmodel.h"
#include "ui/library/collections/collectionsbrowser.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/library/collections/collectiontilelistmodel.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"
#include "ui/library/filterwatcher/hitnotifier.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/stats/statsstore.h"
#include "ui/library/watchlist/watchlistlistmodel.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/reading/boardlayout.h"
#include "ui/reading/catalogcardlistmodel.h"
#include "ui/reading/catalogpage.h"
#include "ui/reading/gallerylayoutmodel.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/navigation/boardpicture.h"
#include "ui/reading/navigation/boardpreviews.h"
#include "ui/reading/navigation/sidebarboardlist.h"
#include "ui/reading/postcardlistmodel.h"
#include "ui/reading/postcards.h"
#include "ui/reading/postview.h"
#include "ui/reading/readinglogging.h"
#include "ui/reading/replytreerules.h"
#include "ui/reading/thread/quotetrail.h"
#include "ui/reading/thread/threaditemlistmodel.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/reading/threadcards.h"
#include "ui/reading/thumbnailstate.h"
#include "ui/reading/viewer/mediaviewerstate.h"
#include "ui/reading/viewer/viewertransform.h"
#include "ui/settings/desktopcolorscheme.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"
#include "ui/shell/appevents.h"
#include "ui/shell/appshell.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/filterwatchertimer.h"
#include "ui/shell/notices.h"
#include "ui/shell/router.h"
#include "ui/shell/scrollmemory.h"
#include "ui/sites/apiclient.h"
#include "ui/sites/boardlistmodel.h"
#include "ui/sites/catalogstore.h"
#include "ui/sites/catalogthreadlistmodel.h"
#include "ui/sites/commentmarkup.h"
#include "ui/sites/languages.h"
#include "ui/sites/postlistmodel.h"
#include "ui/sites/proxiedmediacache.h"
#include "ui/sites/requestrouter.h"
#include "ui/sites/siteconfig.h"
#include "ui/sites/threadstore.h"
#include "ui/sites/translator.h"
#include "ui/storage/persistenceadapter.h"

#include <QDBusConnection>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

void qml_register_types_Ostrivane();
void qml_register_types_Ostrivane_Common();
void qml_register_types_Ostrivane_Downloads();
void qml_register_types_Ostrivane_Export();
void qml_register_types_Ostrivane_Library();
void qml_register_types_Ostrivane_Reading();
void qml_register_types_Ostrivane_Settings();
void qml_register_types_Ostrivane_Shell();
void qml_register_types_Ostrivane_Sites();

namespace {

constexpr const char* rootProperty = "_ostrivaneUiRoot";
constexpr auto mainView = "qrc:/Ostrivane/qml/shell/Main.qml";

} // namespace

UiRoot::UiRoot(Host& host, QQuickWindow* window, const QString& location, QList<Route> routes,
               QObject* parent)
    : QObject(parent)
    , m_instances(new QmlInstances(this))
    , m_host(host)
    , m_window(window)
    , m_bridge(new HostBridge(host, this))
    , m_requestRouter(new RequestRouter(*m_bridge, this))
    , m_siteConfig(std::make_unique<SiteConfig>(host.config()))
    , m_commentParser(std::make_shared<CommentParser>(host.config()))
    , m_api(std::make_unique<ApiClient>(*m_requestRouter, m_siteConfig->apiBaseUrl(), m_commentParser))
    , m_persistence(std::make_unique<PersistenceAdapter>(m_bridge)) {
    keep(m_bridge);
    createSettings();
    createSites();
    createCommon();
    createLibrary();
    createDownloads();
    createReading();
    createShell(location, std::move(routes));
    if (window != nullptr)
        new HeapRelief(window, this);
}

UiRoot::~UiRoot() {
    store<AppShell>()->stopIdlePrefetch();
    // The application body goes: a reload or closing the window ends the usage session.
    store<StatsStore>()->endSession();
    store<FilterWatcherTimer>()->stop();
    // The views go before the stores they bind to, and the engine before its network factory.
    delete m_rootItem;
    delete m_views;
    delete m_engine;
}

void UiRoot::createSettings() {
    auto* settings = keep(new SettingsStore(m_persistence.get(), this));
    auto* colorScheme = keep(new DesktopColorScheme(this));
    colorScheme->connectToPortal();
    keep(new Theme(settings, colorScheme, this));
}

void UiRoot::createSites() {
    keep(new CatalogStore(*m_api, *m_siteConfig, this));
    keep(new ThreadStore(*m_api, *m_siteConfig, this));
    keep(new ProxiedMediaCache(
        *m_requestRouter,
        [config = m_siteConfig.get()](const QString& url) { return config->isProxiedMediaUrl(url); },
        ProxiedMediaCache::defaultByteBound, this));
}

void UiRoot::createCommon() {
    // Notices at the bottom of the window, and the hand-over of exported files that announces them.
    auto* notices = keep(new Notices(this));
    keep(new TextFileSaver(*m_bridge, *notices, this));
    // The shared view state of the reading views.
    keep(new MediaViewerStore(this));
    keep(new OverlayStore(this));
    auto* media = store<ProxiedMediaCache>();
    auto decoder = std::make_unique<OffscreenImageDecoder>(
        *media, [this] { return m_engine != nullptr ? m_engine->networkAccessManager() : nullptr; });
    keep(new Prefetcher(*store<CatalogStore>(), *store<ThreadStore>(), *media, *m_siteConfig,
                        contentSources(), std::move(decoder), PrefetchedImages::process(), this));
}

void UiRoot::createLibrary() {
    // The user's library: one persisted store per subfolder of ui/library, created at start (the
    // collections store loads on first use).
    auto* bookmarks = keep(new BookmarksStore(m_persistence.get(), this));
    bookmarks->setContentSources(contentSources());
    keep(new HistoryStore(m_persistence.get(), this));
    keep(new HiddenPostsStore(m_persistence.get(), this));
    keep(new BlockedUsersStore(m_persistence.get(), this));
    auto* filters = keep(new FiltersStore(m_persistence.get(), this));
    keep(new StatsStore(m_persistence.get(), this));
    keep(new WatchlistStore(m_persistence.get(), *m_api, *m_siteConfig, contentSources(), this));
    FilterWatcherServices watcher;
    watcher.api = m_api.get();
    watcher.sites = m_siteConfig.get();
    watcher.settings = store<SettingsStore>();
    watcher.catalogs = store<CatalogStore>();
    watcher.notifier = keep(new DesktopNotifier(QDBusConnection::sessionBus(), this));
    keep(new FilterWatcherStore(m_persistence.get(), watcher, this));
    // Loaded on first use: by the collections view or the media viewer (ensureLoaded).
    auto* collections = keep(new CollectionsStore(m_persistence.get(), this));

    // Clearing the filters and deleting a collection act at once; the notice offers the way back.
    auto* notices = store<Notices>();
    connect(filters, &FiltersStore::filtersCleared, notices, [notices, filters](int count) {
        notices->show(count == 1 ? QStringLiteral("Cleared 1 filter")
                                 : QStringLiteral("Cleared %1 filters").arg(count),
                      QStringLiteral("Undo"), [filters] { filters->undoClearAll(); });
    });
    connect(collections, &CollectionsStore::collectionDeleted, notices,
            [notices, collections](const QString& name) {
                notices->show(QStringLiteral("Deleted collection \u201c%1\u201d").arg(name),
                              QStringLiteral("Undo"), [collections] { collections->undoDeleteCollection(); });
            });
}

void UiRoot::createDownloads() {
    // The downloads queue over the host's download service.
    keep(
        new DownloadsStore(m_persistence.get(), *m_bridge, *store<SettingsStore>(), *store<Notices>(), this));
}

void UiRoot::createReading() {
    // The reading views' own state: board navigation, post rendering, catalog and thread views.
    // Post translation: one cache and one table of requests in flight for every post view.
    keep(new Translator(*m_requestRouter, m_bridge->config().translateEndpoint, systemLocaleName, this));
    // Board navigation: the sidebar and the home overview.
    auto* settings = store<SettingsStore>();
    auto* navigation =
        keep(new BoardNavigation(*settings, *store<CatalogStore>(), *store<HistoryStore>(), this));
    navigation->setNotices(store<Notices>());
    auto* previews =
        keep(new BoardPreviews(*m_api, *m_siteConfig, contentSources(), BoardPreviewCaches::process(), this));
    connect(settings, &SettingsStore::showNsfwChanged, previews, &BoardPreviews::contentSourceChanged);
    connect(settings, &SettingsStore::selectedSourceChanged, previews, &BoardPreviews::contentSourceChanged);

    // The board page and its catalog.
    ThreadMenuActions menuActions;
    menuActions.copyText = [this](const QString& text) { return m_bridge->copyText(text); };
    menuActions.openUrl = [this](const QString& url) { m_bridge->openUrl(url); };
    menuActions.download = [queue = store<DownloadsStore>()](const QString& url, const QString& filename,
                                                             const QString& kindHint) {
        queue->enqueue(url, filename, kindHint);
    };
    menuActions.notify = [notices = store<Notices>()](const QString& message, bool isError) {
        if (isError)
            notices->showError(message);
        else
            notices->show(message);
    };
    keep(new CatalogPage(*store<CatalogStore>(), *store<SettingsStore>(), *store<FiltersStore>(),
                         *m_siteConfig, *store<OverlayStore>(), store<Prefetcher>(), std::move(menuActions),
                         this));
    keep(new BoardLayout(*store<SettingsStore>(), this));

    // Post cards: the open thread's posts as cards see them, and the cards' actions.
    const PostView::Context postContext{m_commentParser.get(), m_siteConfig.get()};
    keep(new ThreadCards(*store<ThreadStore>(), postContext, *store<MediaViewerStore>(), this));
    PostCards::Services postServices;
    postServices.bridge = m_bridge;
    postServices.overlays = store<OverlayStore>();
    postServices.viewer = store<MediaViewerStore>();
    postServices.bookmarks = store<BookmarksStore>();
    postServices.hidden = store<HiddenPostsStore>();
    postServices.blocked = store<BlockedUsersStore>();
    postServices.filters = store<FiltersStore>();
    postServices.notices = store<Notices>();
    keep(new PostCards(postServices, postContext, this));
    keep(new ReplyTreeRules(this));
    connect(store<PostCards>(), &PostCards::downloadRequested, store<DownloadsStore>(),
            &DownloadsStore::enqueue);

    // The thread view.
    ThreadPage::Services thread;
    thread.threads = store<ThreadStore>();
    thread.cards = store<ThreadCards>();
    thread.settings = settings;
    thread.catalog = store<CatalogStore>();
    thread.filters = store<FiltersStore>();
    thread.hidden = store<HiddenPostsStore>();
    thread.blocked = store<BlockedUsersStore>();
    thread.history = store<HistoryStore>();
    thread.watchlist = store<WatchlistStore>();
    thread.stats = store<StatsStore>();
    thread.sites = m_siteConfig.get();
    auto* threadPage = keep(new ThreadPage(thread, this));
    // The back stack of quote jumps inside the open thread.
    keep(new QuoteTrail(*threadPage, this));

    createViewer();
}

void UiRoot::createViewer() {
    // The media viewer: its full-size pictures are decoded off the GUI thread and kept only for
    // the current item and its neighbours.
    m_pictureDecoder = std::make_unique<OffscreenImageDecoder>(*store<ProxiedMediaCache>(), [this] {
        return m_engine != nullptr ? m_engine->networkAccessManager() : nullptr;
    });
    auto* pictures = keep(new DecodedPictures(*store<ProxiedMediaCache>(), *m_pictureDecoder, this));
    MediaViewerState::Actions actions;
    actions.copyText = [this](const QString& text) { return m_bridge->copyText(text); };
    actions.openUrl = [this](const QString& url) { return m_bridge->openUrl(url); };
    actions.enqueue = [queue = store<DownloadsStore>()](const QString& url, const QString& filename,
                                                        const QString& kind) {
        return queue->enqueue(url, filename, kind);
    };
    auto* viewer = keep(new MediaViewerState(*store<MediaViewerStore>(), *store<SettingsStore>(), pictures,
                                             store<Prefetcher>(), ReverseSearch(ReverseSearch::buildHosts()),
                                             std::move(actions), this));
    viewer->setCollections(store<CollectionsStore>());
}

ContentSourceReader UiRoot::contentSources() const {
    const SettingsStore* settings = store<SettingsStore>();
    return [settings] { return ContentSource{settings->showNsfw(), settings->selectedSource()}; };
}

void UiRoot::createShell(const QString& location, QList<Route> routes) {
    auto* router = keep(new Router(location, std::move(routes), this));
    auto* events = keep(new AppEvents(this));
    connect(store<ThreadPage>(), &ThreadPage::navigationRequested, router, &Router::navigate);
    connect(store<BoardNavigation>(), &BoardNavigation::navigationRequested, router, &Router::navigate);
    auto* shell = keep(new AppShell(*router, m_host.sessionStorage(), this));
    auto* settings = store<SettingsStore>();
    keep(new ScrollMemory(
        *router, [settings] { return settings->restoreNavigation(); }, this));
    auto* boundary = keep(new ErrorBoundary(*m_bridge, *events, this));

    // The filter watcher's scans while the window is shown (started with the views).
    auto* watcher = store<FilterWatcherStore>();
    auto* scanTimer = keep(new FilterWatcherTimer([watcher] { return watcher->hasEnabledPattern(); },
                                                  [watcher] { watcher->scanAll(); }, this));
    if (m_window != nullptr) {
        const auto shown = [](QWindow::Visibility visibility) {
            return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
        };
        scanTimer->setWindowVisible(shown(m_window->visibility()));
        connect(m_window, &QWindow::visibilityChanged, scanTimer,
                [scanTimer, shown](QWindow::Visibility visibility) {
                    scanTimer->setWindowVisible(shown(visibility));
                });
    } else {
        scanTimer->setWindowVisible(false);
    }

    connect(boundary, &ErrorBoundary::reloadRequested, this,
            [this, router] { emit reloadRequested(router->locationKey()); });
    connect(shell, &AppShell::reloadRequested, this, &UiRoot::reloadRequested);
    connect(shell, &AppShell::prefetchViews, this, [this](const QList<QUrl>& sources) {
        if (m_views != nullptr)
            m_views->prefetch(sources);
        // Preparing the collections view is the collections store's first use.
        for (const Route& route : flattenRoutes(store<Router>()->routes()))
            if (route.viewName == QLatin1String("CollectionsView") && sources.contains(route.source()))
                store<CollectionsStore>()->ensureLoaded();
    });
}

void UiRoot::registerQmlTypes() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Each module's types live in a static library; calling its registration links them in.
    qml_register_types_Ostrivane_Sites();
    qml_register_types_Ostrivane_Settings();
    qml_register_types_Ostrivane_Shell();
    qml_register_types_Ostrivane_Common();
    qml_register_types_Ostrivane_Library();
    qml_register_types_Ostrivane_Downloads();
    qml_register_types_Ostrivane_Export();
    qml_register_types_Ostrivane_Reading();
    qml_register_types_Ostrivane();
}

UiRoot* UiRoot::of(QQmlEngine* engine) {
    return engine == nullptr ? nullptr
                             : qobject_cast<UiRoot*>(engine->property(rootProperty).value<QObject*>());
}

bool UiRoot::start() {
    m_engine = new QQmlEngine;
    // The module's files are compiled in under qrc:/Ostrivane; its files import it by name.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setProperty(rootProperty, QVariant::fromValue<QObject*>(this));
    m_instances->attachTo(*m_engine);
    m_networkFactory = std::make_unique<MediaNetworkAccessManagerFactory>(m_host.permissions());
    m_engine->setNetworkAccessManagerFactory(m_networkFactory.get());
    m_engine->addImageProvider(QString::fromLatin1(IconProvider::providerId), new IconProvider);
    m_engine->addImageProvider(QString::fromLatin1(GlyphProvider::providerId), new GlyphProvider);
    m_engine->addImageProvider(QString::fromLatin1(PdfPageProvider::providerId), new PdfPageProvider);
    m_engine->addImageProvider(QString::fromLatin1(ProxiedMediaCache::providerId),
                               new ProxiedImageProvider(*store<ProxiedMediaCache>()));
    m_engine->addImageProvider(QString::fromLatin1(DecodedPictures::providerId),
                               new FullSizeImageProvider(*store<DecodedPictures>()));
    // Warnings (binding failures and the like) are logged; they never replace the app. Views
    // fail through their component's status or an explicit report.
    connect(m_engine, &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            qCWarning(lcShell).noquote() << warning.toString();
    });

    QSet<QUrl> lazySources;
    for (const Route& route : flattenRoutes(store<Router>()->routes()))
        if (route.lazy && route.built())
            lazySources.insert(route.source());
    m_views = new ViewComponents(*m_engine, lazySources);

    QQmlComponent component(m_engine, QUrl(QString::fromLatin1(mainView)));
    QObject* created = component.create();
    m_rootItem = qobject_cast<QQuickItem*>(created);
    if (m_rootItem == nullptr) {
        delete created;
        qCCritical(lcShell).noquote() << "the main view could not be created:" << component.errorString();
        return false;
    }
    if (m_window != nullptr)
        m_rootItem->setParentItem(m_window->contentItem());
    store<AppShell>()->startIdlePrefetch();
    store<StatsStore>()->startSession();
    store<FilterWatcherTimer>()->start();
    return true;
}
