#include "app/uiroot.h"

#include "app/medianetworkaccessmanagerfactory.h"
#include "app/mediasource.h"
#include "app/proxiedimageprovider.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/logging.h"
#include "ui/settings/desktopcolorscheme.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"
#include "ui/shell/appevents.h"
#include "ui/shell/appshell.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/router.h"
#include "ui/shell/scrollmemory.h"
#include "ui/sites/apiclient.h"
#include "ui/sites/boardlistmodel.h"
#include "ui/sites/catalogstore.h"
#include "ui/sites/catalogthreadlistmodel.h"
#include "ui/sites/commentmarkup.h"
#include "ui/sites/postlistmodel.h"
#include "ui/sites/proxiedmediacache.h"
#include "ui/sites/requestrouter.h"
#include "ui/sites/siteconfig.h"
#include "ui/sites/threadstore.h"
#include "ui/storage/persistenceadapter.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr const char* rootProperty = "_ostrivaneUiRoot";
constexpr const char* coreUri = "Ostrivane.Core";

template <typename T, T* (UiRoot::*Getter)() const>
void registerSingleton(const char* name) {
    qmlRegisterSingletonType<T>(coreUri, 1, 0, name, [](QQmlEngine* engine, QJSEngine*) -> QObject* {
        UiRoot* root = UiRoot::of(engine);
        T* object = root != nullptr ? (root->*Getter)() : nullptr;
        if (object != nullptr)
            QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}

} // namespace

UiRoot::UiRoot(Host& host, QQuickWindow* window, const QString& location, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_window(window)
    , m_bridge(new HostBridge(host, this))
    , m_requestRouter(new RequestRouter(*m_bridge, this))
    , m_siteConfig(std::make_unique<SiteConfig>(host.config()))
    , m_commentParser(std::make_shared<CommentParser>(host.config()))
    , m_api(std::make_unique<ApiClient>(*m_requestRouter, m_siteConfig->apiBaseUrl(), m_commentParser))
    , m_persistence(std::make_unique<PersistenceAdapter>(m_bridge))
    , m_settings(new SettingsStore(m_persistence.get(), this))
    , m_colorScheme(new DesktopColorScheme(this))
    , m_theme(new Theme(m_settings, m_colorScheme, this))
    , m_catalogStore(new CatalogStore(*m_api, *m_siteConfig, this))
    , m_threadStore(new ThreadStore(*m_api, *m_siteConfig, this))
    , m_mediaCache(new ProxiedMediaCache(
          *m_requestRouter,
          [config = m_siteConfig.get()](const QString& url) { return config->isProxiedMediaUrl(url); },
          ProxiedMediaCache::defaultByteBound, this))
    , m_router(new Router(location, this))
    , m_events(new AppEvents(this))
    , m_shell(new AppShell(*m_router, host.sessionStorage(), this))
    , m_scrollMemory(new ScrollMemory(
          *m_router, [settings = m_settings] { return settings->restoreNavigation(); }, this))
    , m_errorBoundary(new ErrorBoundary(*m_bridge, *m_events, this)) {
    m_colorScheme->connectToPortal();
    connect(m_errorBoundary, &ErrorBoundary::reloadRequested, this,
            [this] { emit reloadRequested(m_router->locationKey()); });
    connect(m_shell, &AppShell::reloadRequested, this, &UiRoot::reloadRequested);
    connect(m_shell, &AppShell::prefetchViews, this, &UiRoot::prefetchViews);
}

UiRoot::~UiRoot() {
    m_shell->stopIdlePrefetch();
    // The views go before the stores they bind to.
    delete m_rootItem;
    qDeleteAll(m_prefetched);
    delete m_engine;
}

void UiRoot::registerQmlTypes() {
    registerSingleton<Theme, &UiRoot::theme>("Theme");
    registerSingleton<SettingsStore, &UiRoot::settings>("Settings");
    registerSingleton<Router, &UiRoot::router>("Router");
    registerSingleton<AppEvents, &UiRoot::events>("AppEvents");
    registerSingleton<AppShell, &UiRoot::shell>("Shell");
    registerSingleton<ScrollMemory, &UiRoot::scrollMemory>("ScrollMemory");
    registerSingleton<ErrorBoundary, &UiRoot::errorBoundary>("ErrorBoundary");
    registerSingleton<CatalogStore, &UiRoot::catalogStore>("CatalogStore");
    registerSingleton<ThreadStore, &UiRoot::threadStore>("ThreadStore");
    qmlRegisterType<MediaSource>(coreUri, 1, 0, "MediaSource");
    qmlRegisterUncreatableType<BoardListModel>(coreUri, 1, 0, "BoardListModel",
                                               QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<CatalogThreadListModel>(coreUri, 1, 0, "CatalogThreadListModel",
                                                       QStringLiteral("Owned by a store"));
    qmlRegisterUncreatableType<PostListModel>(coreUri, 1, 0, "PostListModel",
                                              QStringLiteral("Owned by a store"));
}

UiRoot* UiRoot::of(QQmlEngine* engine) {
    return engine == nullptr ? nullptr
                             : qobject_cast<UiRoot*>(engine->property(rootProperty).value<QObject*>());
}

bool UiRoot::start() {
    m_engine = new QQmlEngine;
    m_engine->setProperty(rootProperty, QVariant::fromValue<QObject*>(this));
    m_mediaNetworkFactory = std::make_unique<MediaNetworkAccessManagerFactory>(m_host.permissions());
    m_engine->setNetworkAccessManagerFactory(m_mediaNetworkFactory.get());
    m_engine->addImageProvider(QString::fromLatin1(ProxiedMediaCache::providerId),
                               new ProxiedImageProvider(*m_mediaCache));
    connect(m_engine, &QQmlEngine::warnings, this, &UiRoot::handleQmlWarnings);

    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Ostrivane/qml/Main.qml")));
    QObject* created = component.create();
    m_rootItem = qobject_cast<QQuickItem*>(created);
    if (m_rootItem == nullptr) {
        delete created;
        qCCritical(lcShell).noquote() << "the main view could not be created:" << component.errorString();
        return false;
    }
    if (m_window != nullptr)
        m_rootItem->setParentItem(m_window->contentItem());
    m_shell->startIdlePrefetch();
    return true;
}

void UiRoot::handleQmlWarnings(const QList<QQmlError>& warnings) {
    for (const QQmlError& warning : warnings) {
        qCWarning(lcShell).noquote() << warning.toString();
        const QString description = warning.description();
        const bool thrown = description.contains(QLatin1String("Error:"));
        if (!thrown)
            continue;
        const QString name = description.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString message = description.section(QLatin1Char(':'), 1).trimmed();
        // Errors of the routed views are the router's; everything else is the boundary's.
        if (warning.url().path().contains(QLatin1String("/views/")))
            m_shell->reportViewFailure(description, warning.toString());
        else
            m_errorBoundary->capture(name, message, warning.toString(), warning.url().fileName(),
                                     m_router->path());
    }
}

void UiRoot::prefetchViews(const QList<QUrl>& sources) {
    // Compiling a component warms the type cache without showing anything.
    for (const QUrl& source : sources)
        m_prefetched.append(new QQmlComponent(m_engine, source, QQmlComponent::Asynchronous));
}
