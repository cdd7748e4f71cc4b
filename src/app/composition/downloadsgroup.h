/*
 * Owns a single download store and lends it out by reference, so whatever keeps that reference
 * must not outlive the group.
 */
#pragma once

#include <memory>

class ViewStateGroup;
class DownloadsStore;
class HostBridge;
class PersistenceAdapter;
class QmlInstances;
class SettingsGroup;

// The downloads queue over the host's download service.
class DownloadsGroup {
public:
    DownloadsGroup(PersistenceAdapter& persistence, HostBridge& bridge, const SettingsGroup& settings,
                   const ViewStateGroup& viewState, QmlInstances& instances);
    // Out of line because DownloadsStore is only forward declared here.
    ~DownloadsGroup();

    [[nodiscard]] DownloadsStore& queue() const { return *m_queue; }

private:
    std::unique_ptr<DownloadsStore> m_queue;
};
