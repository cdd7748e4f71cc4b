#pragma once

#include "host/qmlinstances.h"
#include "ui/shell/routetable.h"
#include "ui/sites/contentsource.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ApiClient;
class CommentParser;
class Host;
class HostBridge;
class MediaNetworkAccessManagerFactory;
class OffscreenImageDecoder;
class PersistenceAdapter;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class RequestRouter;
class SiteConfig;
class ViewComponents;

// The UI layer: every store plus the QML engine and the root item drawn in the host's window.
// "Reload" destroys it and builds a new one; the host and its window stay.
//
// Stores are created by subsystem and kept in one set of instances by type (`keep`): the QML
// singletons of the engine return them, and C++ reaches them with `store<T>()`.
class UiRoot : public QObject {
    Q_OBJECT
public:
    UiRoot(Host& host, QQuickWindow* window, const QString& location, QList<Route> routes = routeTable(),
           QObject* parent = nullptr);
    ~UiRoot() override;

    // Registers the QML modules of the UI layer; the first call in the process does it.
    static void registerQmlTypes();
    [[nodiscard]] static UiRoot* of(QQmlEngine* engine);

    // Loads the views into the window. Returns false when the root view could not be created.
    bool start();

    // The store of exactly type T; null when there is none.
    template <typename T>
    [[nodiscard]] T* store() const {
        return m_instances->find<T>();
    }

    [[nodiscard]] HostBridge& bridge() const { return *m_bridge; }
    [[nodiscard]] ViewComponents& views() const { return *m_views; }
    [[nodiscard]] QQmlEngine* engine() const { return m_engine; }
    [[nodiscard]] QQuickItem* rootItem() const { return m_rootItem; }

signals:
    void reloadRequested(const QString& location);

private:
    void createSettings();
    void createSites();
    void createCommon();
    void createLibrary();
    void createDownloads();
    void createReading();
    void createViewer();
    void createShell(const QString& location, QList<Route> routes);
    // `showNsfw` and `selectedSource` of the settings store, read at each call.
    [[nodiscard]] ContentSourceReader contentSources() const;

    // Keeps an object of the UI layer for C++ (store<T>()) and for the QML singleton of its type.
    template <typename T>
    T* keep(T* object) {
        return m_instances->add(object);
    }

    QmlInstances* m_instances;
    Host& m_host;
    QPointer<QQuickWindow> m_window;
    HostBridge* m_bridge;
    RequestRouter* m_requestRouter;
    std::unique_ptr<SiteConfig> m_siteConfig;
    std::shared_ptr<const CommentParser> m_commentParser;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<PersistenceAdapter> m_persistence;
    std::unique_ptr<OffscreenImageDecoder> m_pictureDecoder;
    std::unique_ptr<MediaNetworkAccessManagerFactory> m_networkFactory;
    QQmlEngine* m_engine = nullptr;
    ViewComponents* m_views = nullptr;
    QQuickItem* m_rootItem = nullptr;
};
