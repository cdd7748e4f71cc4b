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
#include "app/qmlposttranslation.h"
#include "app/routeoutlet.h"
#include "app/scrollkeys.h"
#include "app/viewcomponents.h"
#include "app/viewportsensor.h"
#include "app/windowkeysensor.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/logging.h"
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

namespace {

constexpr const char* rootProperty = "_ostrivaneUiRoot";
constexpr const char* coreUri = "Ostrivane.Core";
constexpr auto mainView = "qrc:/Ostrivane/qml/shell/Main.qml";

// Singleton names already registered in this process (registration is process-wide).
QSet<QString>& registeredSingletons() {
    static QSet<QString> names;
    return names;
}

} // namespace

template <typename T>
T* UiRoot::expose(const QString& name, T* object) {
    keep(object);
    m_singletons.insert(name, object);
    m_registrars.append({name, [](const QString& typeName) {
                             qmlRegisterSingletonType<T>(
                                 coreUri, 1, 0, qPrintable(typeName),
                                 [typeName](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                     UiRoot* root = UiRoot::of(engine);
                                     QObject* object = root != nullptr ? root->singleton(typeName) : nullptr;
                                     if (object != nullptr)
                                         QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
                                     return object;
                                 });
                         }});
    return object;
}

UiRoot::UiRoot(Host& host, QQuickWindow* window, const QString& location, QList<Route> routes,
               QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_window(window)
    , m_bridge(new HostBridge(host, this))
    , m_requestRouter(new RequestRouter(*m_bridge, this))
    , m_siteConfig(std::make_unique<SiteConfig>(host.config()))
    , m_commentParser(std::make_shared<CommentParser>(host.config()))
    , m_api(std::make_unique<ApiClient>(*m_requestRouter, m_siteConfig->apiBaseUrl(), m_commentParser))
    , m_persistence(std::make_unique<PersistenceAdapter>(m_bridge)) {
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
    auto* settings = expose(QStringLiteral("Settings"), new SettingsStore(m_persistence.get(), this));
    auto* colorScheme = keep(new DesktopColorScheme(this));
    colorScheme->connectToPortal();
    expose(QStringLiteral("Theme"), new Theme(settings, colorScheme, this));
}

void UiRoot::createSites() {
    expose(QStringLiteral("CatalogStore"), new CatalogStore(*m_api, *m_siteConfig, this));
    expose(QStringLiteral("ThreadStore"), new ThreadStore(*m_api, *m_siteConfig, this));
    keep(new ProxiedMediaCache(
        *m_requestRouter,
        [config = m_siteConfig.get()](const QString& url) { return config->isProxiedMediaUrl(url); },
        ProxiedMediaCache::defaultByteBound, this));
}

void UiRoot::createCommon() {
    // Notices at the bottom of the window, and the hand-over of exported files that announces them.
    auto* notices = expose(QStringLiteral("Notices"), new Notices(this));
    expose(QStringLiteral("FileExport"), new TextFileSaver(*m_bridge, *notices, this));
    // The shared view state of the reading views.
    expose(QStringLiteral("MediaViewerStore"), new MediaViewerStore(this));
    expose(QStringLiteral("OverlayStore"), new OverlayStore(this));
    auto* media = store<ProxiedMediaCache>();
    auto decoder = std::make_unique<OffscreenImageDecoder>(
        *media, [this] { return m_engine != nullptr ? m_engine->networkAccessManager() : nullptr; });
    expose(QStringLiteral("Prefetch"),
           new Prefetcher(*store<CatalogStore>(), *store<ThreadStore>(), *media, *m_siteConfig,
                          contentSources(), std::move(decoder), PrefetchedImages::process(), this));
}

void UiRoot::createLibrary() {
    // The user's library: one persisted store per subfolder of ui/library, created at start (the
    // collections store loads on first use).
    auto* bookmarks = expose(QStringLiteral("BookmarksStore"), new BookmarksStore(m_persistence.get(), this));
    bookmarks->setContentSources(contentSources());
    expose(QStringLiteral("HistoryStore"), new HistoryStore(m_persistence.get(), this));
    expose(QStringLiteral("HiddenPostsStore"), new HiddenPostsStore(m_persistence.get(), this));
    expose(QStringLiteral("BlockedUsersStore"), new BlockedUsersStore(m_persistence.get(), this));
    auto* filters = expose(QStringLiteral("FiltersStore"), new FiltersStore(m_persistence.get(), this));
    expose(QStringLiteral("StatsStore"), new StatsStore(m_persistence.get(), this));
    expose(QStringLiteral("WatchlistStore"),
           new WatchlistStore(m_persistence.get(), *m_api, *m_siteConfig, contentSources(), this));
    FilterWatcherServices watcher;
    watcher.api = m_api.get();
    watcher.sites = m_siteConfig.get();
    watcher.settings = store<SettingsStore>();
    watcher.catalogs = store<CatalogStore>();
    watcher.notifier = keep(new DesktopNotifier(QDBusConnection::sessionBus(), this));
    expose(QStringLiteral("FilterWatcherStore"), new FilterWatcherStore(m_persistence.get(), watcher, this));
    // Loaded on first use: by the collections view or the media viewer (ensureLoaded).
    auto* collections =
        expose(QStringLiteral("CollectionsStore"), new CollectionsStore(m_persistence.get(), this));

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
    expose(
        QStringLiteral("DownloadsStore"),
        new DownloadsStore(m_persistence.get(), *m_bridge, *store<SettingsStore>(), *store<Notices>(), this));
}

void UiRoot::createReading() {
    // The reading views' own state: board navigation, post rendering, catalog and thread views.
    // Post translation: one cache and one table of requests in flight for every post view.
    keep(new Translator(*m_requestRouter, m_bridge->config().translateEndpoint, systemLocaleName, this));
    // Board navigation: the sidebar and the home overview.
    auto* settings = store<SettingsStore>();
    auto* navigation =
        expose(QStringLiteral("BoardNavigation"),
               new BoardNavigation(*settings, *store<CatalogStore>(), *store<HistoryStore>(), this));
    navigation->setNotices(store<Notices>());
    auto* previews =
        expose(QStringLiteral("BoardPreviews"), new BoardPreviews(*m_api, *m_siteConfig, contentSources(),
                                                                  BoardPreviewCaches::process(), this));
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
    expose(QStringLiteral("CatalogPage"),
           new CatalogPage(*store<CatalogStore>(), *store<SettingsStore>(), *store<FiltersStore>(),
                           *m_siteConfig, *store<OverlayStore>(), store<Prefetcher>(), std::move(menuActions),
                           this));
    expose(QStringLiteral("BoardLayout"), new BoardLayout(*store<SettingsStore>(), this));

    // Post cards: the open thread's posts as cards see them, and the cards' actions.
    const PostView::Context postContext{m_commentParser.get(), m_siteConfig.get()};
    expose(QStringLiteral("ThreadCards"),
           new ThreadCards(*store<ThreadStore>(), postContext, *store<MediaViewerStore>(), this));
    PostCards::Services postServices;
    postServices.bridge = m_bridge;
    postServices.overlays = store<OverlayStore>();
    postServices.viewer = store<MediaViewerStore>();
    postServices.bookmarks = store<BookmarksStore>();
    postServices.hidden = store<HiddenPostsStore>();
    postServices.blocked = store<BlockedUsersStore>();
    postServices.filters = store<FiltersStore>();
    postServices.notices = store<Notices>();
    expose(QStringLiteral("PostCards"), new PostCards(postServices, postContext, this));
    expose(QStringLiteral("ReplyTreeRules"), new ReplyTreeRules(this));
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
    auto* threadPage = expose(QStringLiteral("ThreadPage"), new ThreadPage(thread, this));
    // The back stack of quote jumps inside the open thread.
    expose(QStringLiteral("QuoteTrail"), new QuoteTrail(*threadPage, this));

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
    auto* viewer =
        expose(QStringLiteral("MediaViewerState"),
               new MediaViewerState(*store<MediaViewerStore>(), *store<SettingsStore>(), pictures,
                                    store<Prefetcher>(), ReverseSearch(ReverseSearch::buildHosts()),
                                    std::move(actions), this));
    viewer->setCollections(store<CollectionsStore>());
}

ContentSourceReader UiRoot::contentSources() const {
    const SettingsStore* settings = store<SettingsStore>();
    return [settings] { return ContentSource{settings->showNsfw(), settings->selectedSource()}; };
}

void UiRoot::createShell(const QString& location, QList<Route> routes) {
    auto* router = expose(QStringLiteral("Router"), new Router(location, std::move(routes), this));
    auto* events = expose(QStringLiteral("AppEvents"), new AppEvents(this));
    connect(store<ThreadPage>(), &ThreadPage::navigationRequested, router, &Router::navigate);
    connect(store<BoardNavigation>(), &BoardNavigation::navigationRequested, router, &Router::navigate);
    auto* shell = expose(QStringLiteral("Shell"), new AppShell(*router, m_host.sessionStorage(), this));
    auto* settings = store<SettingsStore>();
    expose(QStringLiteral("ScrollMemory"),
           new ScrollMemory(
               *router, [settings] { return settings->restoreNavigation(); }, this));
    auto* boundary = expose(QStringLiteral("ErrorBoundary"), new ErrorBoundary(*m_bridge, *events, this));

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
    qmlRegisterType<MediaSource>(coreUri, 1, 0, "MediaSource");
    qmlRegisterType<LocalMediaFile>(coreUri, 1, 0, "LocalMediaFile");
    qmlRegisterType<PdfPages>(coreUri, 1, 0, "PdfPages");
    qmlRegisterType<RouteOutlet>(coreUri, 1, 0, "RouteOutlet");
    qmlRegisterType<ViewportSensor>(coreUri, 1, 0, "ViewportSensor");
    qmlRegisterType<BoardPicture>(coreUri, 1, 0, "BoardPicture");
    qmlRegisterType<SidebarBoardList>(coreUri, 1, 0, "SidebarBoardList");
    qmlRegisterType<QmlPostTranslation>(coreUri, 1, 0, "PostTranslation");
    qmlRegisterType<AutoHideHeader>(coreUri, 1, 0, "AutoHideHeader");
    qmlRegisterType<GalleryLayoutModel>(coreUri, 1, 0, "GalleryLayoutModel");
    qmlRegisterType<WindowKeySensor>(coreUri, 1, 0, "WindowKeySensor");
    qmlRegisterType<ScrollKeys>(coreUri, 1, 0, "ScrollKeys");
    qmlRegisterUncreatableType<ThreadItemListModel>(coreUri, 1, 0, "ThreadItemListModel",
                                                    QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<BoardListModel>(coreUri, 1, 0, "BoardListModel",
                                               QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<CatalogThreadListModel>(coreUri, 1, 0, "CatalogThreadListModel",
                                                       QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<CatalogCardListModel>(coreUri, 1, 0, "CatalogCardListModel",
                                                     QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<PostListModel>(coreUri, 1, 0, "PostListModel",
                                              QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<MediaItemListModel>(coreUri, 1, 0, "MediaItemListModel",
                                                   QStringLiteral("Owned by a store"));
    qmlRegisterType<ThumbnailState>(coreUri, 1, 0, "ThumbnailState");
    qmlRegisterUncreatableType<ViewerTransform>(coreUri, 1, 0, "ViewerTransform",
                                                QStringLiteral("Owned by the media viewer"));
    qmlRegisterUncreatableType<PostView>(coreUri, 1, 0, "PostView", QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<PostCardListModel>(coreUri, 1, 0, "PostCardListModel",
                                                  QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<DownloadListModel>(coreUri, 1, 0, "DownloadListModel",
                                                  QStringLiteral("Owned by a store"));
    qmlRegisterType<CollectionsBrowser>(coreUri, 1, 0, "CollectionsBrowser");
    qmlRegisterUncreatableType<CollectionTileListModel>(coreUri, 1, 0, "CollectionTileListModel",
                                                        QStringLiteral("Owned by a view model"));
    qmlRegisterUncreatableType<CollectionItemListModel>(coreUri, 1, 0, "CollectionItemListModel",
                                                        QStringLiteral("Owned by a view model"));
}

void UiRoot::registerExposedTypes() {
    for (const auto& [name, registrar] : std::as_const(m_registrars)) {
        if (registeredSingletons().contains(name))
            continue;
        registeredSingletons().insert(name);
        registrar(name);
    }
}

UiRoot* UiRoot::of(QQmlEngine* engine) {
    return engine == nullptr ? nullptr
                             : qobject_cast<UiRoot*>(engine->property(rootProperty).value<QObject*>());
}

bool UiRoot::start() {
    registerExposedTypes();
    m_engine = new QQmlEngine;
    // The module's files are compiled in under qrc:/Ostrivane; its files import it by name.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setProperty(rootProperty, QVariant::fromValue<QObject*>(this));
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
