#pragma once

#include "host/qmlinstances.h"
#include "ui/shell/routetable.h"

#include <QObject>
#include <QPointer>
#include <memory>

class ViewStateGroup;
class DownloadsGroup;
class GlobalKeys;
class Host;
class HostBridge;
class LibraryGroup;
class MediaNetworkAccessManagerFactory;
class PersistenceAdapter;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class ReadingGroup;
class SettingsGroup;
class ShellGroup;
class SitesGroup;
class ViewComponents;
class ViewerGroup;

// The UI layer: the stores of each subsystem, built in dependency order, plus the QML engine and
// the root item drawn in the host's window. "Reload" destroys it and builds a new one; the host
// and its window stay.
//
// Each group owns its subsystem's stores and adds them to one set of instances by type: the QML
// singletons of the engine return them from there. C++ reaches a store through its group.
class UiRoot : public QObject {
    Q_OBJECT
public:
    UiRoot(Host& host, QQuickWindow* window, const QString& location, QList<Route> routes = routeTable(),
           QObject* parent = nullptr);
    ~UiRoot() override;

    // Registers the QML modules of the UI layer; the first call in the process does it.
    static void registerQmlTypes();

    // Loads the views into the window. Returns false when the root view could not be created.
    bool start();

    [[nodiscard]] const SettingsGroup& settings() const { return *m_settings; }
    [[nodiscard]] const SitesGroup& sites() const { return *m_sites; }
    [[nodiscard]] const ViewStateGroup& viewState() const { return *m_viewState; }
    [[nodiscard]] const LibraryGroup& library() const { return *m_library; }
    [[nodiscard]] const DownloadsGroup& downloads() const { return *m_downloads; }
    [[nodiscard]] const ReadingGroup& reading() const { return *m_reading; }
    [[nodiscard]] const ViewerGroup& viewer() const { return *m_viewer; }
    [[nodiscard]] const ShellGroup& shell() const { return *m_shell; }

    // The instance of exactly type T that the QML singleton of T returns; null when there is none.
    // For tests that look a store up by its type.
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
    void connectShell();
    void createEngine();

    QmlInstances* m_instances;
    Host& m_host;
    QPointer<QQuickWindow> m_window;
    HostBridge* m_bridge;
    std::unique_ptr<PersistenceAdapter> m_persistence;
    // In dependency order: each group is built from the ones above it and destroyed before them.
    std::unique_ptr<SettingsGroup> m_settings;
    std::unique_ptr<SitesGroup> m_sites;
    std::unique_ptr<ViewStateGroup> m_viewState;
    std::unique_ptr<LibraryGroup> m_library;
    std::unique_ptr<DownloadsGroup> m_downloads;
    std::unique_ptr<ReadingGroup> m_reading;
    std::unique_ptr<ViewerGroup> m_viewer;
    std::unique_ptr<ShellGroup> m_shell;
    std::unique_ptr<GlobalKeys> m_globalKeys;
    std::unique_ptr<MediaNetworkAccessManagerFactory> m_networkFactory;
    QQmlEngine* m_engine = nullptr;
    ViewComponents* m_views = nullptr;
    QQuickItem* m_rootItem = nullptr;
};
