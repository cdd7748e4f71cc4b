#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class ApiClient;
class AppEvents;
class AppShell;
class CatalogStore;
class CommentParser;
class DesktopColorScheme;
class ErrorBoundary;
class Host;
class HostBridge;
class MediaNetworkAccessManagerFactory;
class PersistenceAdapter;
class ProxiedMediaCache;
class QQmlEngine;
class QQmlError;
class QQuickItem;
class QQuickWindow;
class RequestRouter;
class Router;
class ScrollMemory;
class SettingsStore;
class SiteConfig;
class Theme;
class ThreadStore;

// The UI layer: every store plus the QML engine and the root item drawn in the host's window.
// "Reload" destroys it and builds a new one; the host and its window stay.
class UiRoot : public QObject {
    Q_OBJECT
public:
    UiRoot(Host& host, QQuickWindow* window, const QString& location, QObject* parent = nullptr);
    ~UiRoot() override;

    // Registers the C++ types QML uses; once per process.
    static void registerQmlTypes();
    [[nodiscard]] static UiRoot* of(QQmlEngine* engine);

    // Loads the views into the window. Returns false when the root view could not be created.
    bool start();

    [[nodiscard]] HostBridge& bridge() const { return *m_bridge; }
    [[nodiscard]] Router* router() const { return m_router; }
    [[nodiscard]] AppEvents* events() const { return m_events; }
    [[nodiscard]] AppShell* shell() const { return m_shell; }
    [[nodiscard]] ScrollMemory* scrollMemory() const { return m_scrollMemory; }
    [[nodiscard]] ErrorBoundary* errorBoundary() const { return m_errorBoundary; }
    [[nodiscard]] SettingsStore* settings() const { return m_settings; }
    [[nodiscard]] Theme* theme() const { return m_theme; }
    [[nodiscard]] CatalogStore* catalogStore() const { return m_catalogStore; }
    [[nodiscard]] ThreadStore* threadStore() const { return m_threadStore; }
    [[nodiscard]] ProxiedMediaCache* mediaCache() const { return m_mediaCache; }
    [[nodiscard]] QQmlEngine* engine() const { return m_engine; }
    [[nodiscard]] QQuickItem* rootItem() const { return m_rootItem; }

signals:
    void reloadRequested(const QString& location);

private:
    void handleQmlWarnings(const QList<QQmlError>& warnings);
    void prefetchViews(const QList<QUrl>& sources);

    Host& m_host;
    QPointer<QQuickWindow> m_window;
    HostBridge* m_bridge;
    RequestRouter* m_requestRouter;
    std::unique_ptr<SiteConfig> m_siteConfig;
    std::shared_ptr<const CommentParser> m_commentParser;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<PersistenceAdapter> m_persistence;
    SettingsStore* m_settings;
    DesktopColorScheme* m_colorScheme;
    Theme* m_theme;
    CatalogStore* m_catalogStore;
    ThreadStore* m_threadStore;
    ProxiedMediaCache* m_mediaCache;
    Router* m_router;
    AppEvents* m_events;
    AppShell* m_shell;
    ScrollMemory* m_scrollMemory;
    ErrorBoundary* m_errorBoundary;
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<MediaNetworkAccessManagerFactory> m_mediaNetworkFactory; // the engine does not own it
    QQuickItem* m_rootItem = nullptr;
    QList<QObject*> m_prefetched;
};
