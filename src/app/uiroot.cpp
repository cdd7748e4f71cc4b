/*
 * Builds the application's groups of stores and services, then the QML engine and the main view on
 * top of them, and takes it all down in reverse dependency. The constructor makes everything that
 * needs no engine; start() adds the engine, the view components and the root item, and only then
 * sets the background work going. The groups share one QmlInstances, which is attached to the
 * engine so that QML-side items can find them. Reload requests from the shell and its error
 * boundary leave through a single signal.
 */
#include "app/uiroot.h"

#include "app/composition/downloadsgroup.h"
#include "app/composition/librarygroup.h"
#include "app/composition/readinggroup.h"
#include "app/composition/settingsgroup.h"
#include "app/composition/shellgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/composition/viewergroup.h"
#include "app/composition/viewstategroup.h"
#include "app/decodedpictures.h"
#include "app/fullsizeimageprovider.h"
#include "app/globalkeys.h"
#include "app/glyphprovider.h"
#include "app/heaprelief.h"
#include "app/iconprovider.h"
#include "app/medianetworkaccessmanagerfactory.h"
#include "app/pdfpageprovider.h"
#include "app/proxiedimageprovider.h"
#include "app/viewcomponents.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/logging.h"
#include "sites/proxiedmediacache.h"
#include "storage/persistenceadapter.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/library/stats/statsstore.h"
#include "ui/shell/appshell.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/filterwatchertimer.h"
#include "ui/shell/router.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

// Generated with each QML module and declared by hand here, so that registerQmlTypes can call
// them.
void qml_register_types_Ostrivane();
void qml_register_types_Ostrivane_ViewState();
void qml_register_types_Ostrivane_Downloads();
void qml_register_types_Ostrivane_Export();
void qml_register_types_Ostrivane_Library();
void qml_register_types_Ostrivane_Reading();
void qml_register_types_Ostrivane_Settings();
void qml_register_types_Ostrivane_Shell();
void qml_register_types_Ostrivane_Sites();

namespace {

constexpr auto mainView = "qrc:/Ostrivane/qml/shell/Main.qml";

} // namespace

UiRoot::UiRoot(Host& host, QQuickWindow* window, const QString& location, QList<Route> routes,
               QObject* parent)
    : QObject(parent)
    , m_instances(new QmlInstances(this))
    , m_host(host)
    , m_window(window)
    , m_bridge(m_instances->add(new HostBridge(host, this)))
    , m_persistence(std::make_unique<PersistenceAdapter>(m_bridge)) {
    // The groups are made before the engine, so they get a function to ask later instead of a
    // manager. It gives null while there is no engine, and its callers must expect that.
    const auto network = [this] { return m_engine != nullptr ? m_engine->networkAccessManager() : nullptr; };
    QmlInstances& kept = *m_instances;
    // Each group takes references to groups made above it, so this order is fixed: a group moved
    // up would be handed an empty pointer's target.
    m_settings = std::make_unique<SettingsGroup>(*m_persistence, kept);
    m_sites = std::make_unique<SitesGroup>(*m_bridge, kept);
    m_viewState = std::make_unique<ViewStateGroup>(*m_bridge, *m_settings, *m_sites, network, kept);
    m_library = std::make_unique<LibraryGroup>(*m_persistence, *m_settings, *m_sites, *m_viewState, kept);
    m_downloads =
        std::make_unique<DownloadsGroup>(*m_persistence, *m_bridge, *m_settings, *m_viewState, kept);
    const ReadingGroup::Needs below{*m_bridge, *m_settings, *m_sites, *m_viewState, *m_library, *m_downloads};
    m_reading = std::make_unique<ReadingGroup>(below, kept);
    m_viewer = std::make_unique<ViewerGroup>(below, network, kept);
    m_shell = std::make_unique<ShellGroup>(
        ShellGroup::Needs{*m_bridge, host.sessionStorage(), *m_settings, *m_library, *m_reading, window},
        location, std::move(routes), kept);
    connectShell();
    // Without a window there is nothing to take keys from; start() likewise leaves the root item
    // out of any scene then.
    if (window != nullptr) {
        new HeapRelief(window, this);
        m_globalKeys =
            std::make_unique<GlobalKeys>(window, GlobalKeys::Services{.overlays = &m_viewState->overlays(),
                                                                      .viewer = &m_viewer->state(),
                                                                      .events = &m_shell->events(),
                                                                      .router = &m_shell->router()});
    }
}

UiRoot::~UiRoot() {
    // Stopped first, because the prefetch handler uses m_views, which is deleted below.
    m_shell->shell().stopIdlePrefetch();
    // The application body goes: a reload or closing the window ends the usage session.
    m_library->stats().endSession();
    m_shell->watcherTimer().stop();
    // The views go before the stores they bind to, and the engine before its network factory.
    delete m_rootItem;
    // The view components were made on the engine, so they have to go before it.
    delete m_views;
    delete m_engine;
    // The groups are destroyed after this body and may still hold the network function; it must
    // find null there, not a deleted engine.
    m_engine = nullptr;
}

void UiRoot::connectShell() {
    Router* router = &m_shell->router();
    // The boundary's request is sent on with the router's location key; the shell's own signal,
    // connected next, is passed on as it is.
    connect(&m_shell->errorBoundary(), &ErrorBoundary::reloadRequested, this,
            [this, router] { emit reloadRequested(router->locationKey()); });
    connect(&m_shell->shell(), &AppShell::reloadRequested, this, &UiRoot::reloadRequested);
    connect(&m_shell->shell(), &AppShell::prefetchViews, this, [this, router](const QList<QUrl>& sources) {
        // Null until start() has made the engine.
        if (m_views != nullptr)
            m_views->prefetch(sources);
        // Preparing the collections view is the collections store's first use.
        for (const Route& route : flattenRoutes(router->routes()))
            if (route.viewName == QLatin1String("CollectionsView") && sources.contains(route.source()))
                m_library->collections().ensureLoaded();
    });
}

void UiRoot::registerQmlTypes() {
    // One flag for the process, so a second UiRoot, or a second call, registers nothing again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Each module's types live in a static library; calling its registration links them in.
    qml_register_types_Ostrivane_Sites();
    qml_register_types_Ostrivane_Settings();
    qml_register_types_Ostrivane_Shell();
    qml_register_types_Ostrivane_ViewState();
    qml_register_types_Ostrivane_Library();
    qml_register_types_Ostrivane_Downloads();
    qml_register_types_Ostrivane_Export();
    qml_register_types_Ostrivane_Reading();
    qml_register_types_Ostrivane();
}

// The order matters: the instances are attached to the engine and the view components added before
// the main view is created, since a RouteOutlet in it looks them up while loading. After a failure
// the engine and the components stay until the destructor deletes them.
bool UiRoot::start() {
    createEngine();
    // Routes that are not lazy or not built are left out, and routes sharing a source count once.
    QSet<QUrl> lazySources;
    for (const Route& route : flattenRoutes(m_shell->router().routes()))
        if (route.lazy && route.built())
            lazySources.insert(route.source());
    m_views = m_instances->add(new ViewComponents(*m_engine, lazySources));

    // A local is enough: the file is compiled in, so it loads at once, and the created object
    // outlives its component.
    QQmlComponent component(m_engine, QUrl(QString::fromLatin1(mainView)));
    QObject* created = component.create();
    m_rootItem = qobject_cast<QQuickItem*>(created);
    if (m_rootItem == nullptr) {
        // Something was created that is not an item, or nothing at all; delete accepts both.
        delete created;
        qCCritical(lcShell).noquote() << "the main view could not be created:" << component.errorString();
        return false;
    }
    if (m_window != nullptr)
        m_rootItem->setParentItem(m_window->contentItem());
    // Started last, so that none of this runs when the main view fails. The destructor stops the
    // three in the same order.
    m_shell->shell().startIdlePrefetch();
    m_library->stats().startSession();
    m_shell->watcherTimer().start();
    return true;
}

void UiRoot::createEngine() {
    // Has no parent on purpose of order: it is deleted by hand between the views and the network
    // factory.
    m_engine = new QQmlEngine;
    // The module's files are compiled in under qrc:/Ostrivane; its files import it by name.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_instances->attachTo(*m_engine);
    // The engine does not own its factory, so it is kept in a member, which outlives the engine.
    // It is set before any QML runs, because a network manager already made would not come from
    // it.
    m_networkFactory = std::make_unique<MediaNetworkAccessManagerFactory>(m_host.permissions());
    m_engine->setNetworkAccessManagerFactory(m_networkFactory.get());
    // The engine takes ownership of image providers, so none of these is kept or deleted here.
    m_engine->addImageProvider(QString::fromLatin1(IconProvider::providerId), new IconProvider);
    m_engine->addImageProvider(QString::fromLatin1(GlyphProvider::providerId), new GlyphProvider);
    m_engine->addImageProvider(QString::fromLatin1(PdfPageProvider::providerId), new PdfPageProvider);
    m_engine->addImageProvider(QString::fromLatin1(ProxiedMediaCache::providerId),
                               new ProxiedImageProvider(m_sites->media()));
    m_engine->addImageProvider(QString::fromLatin1(DecodedPictures::providerId),
                               new FullSizeImageProvider(m_viewer->pictures()));
    // Warnings (binding failures and the like) are logged; they never replace the app. Views
    // fail through their component's status or an explicit report.
    connect(m_engine, &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            qCWarning(lcShell).noquote() << warning.toString();
    });
}
