/*
 * Builds the download store over persistence, host bridge, settings and notices, then registers it
 * with the QML instances by bare pointer; ownership stays here.
 */
#include "app/composition/downloadsgroup.h"

#include "app/composition/settingsgroup.h"
#include "app/composition/viewstategroup.h"
#include "host/qmlinstances.h"
#include "ui/downloads/downloadsstore.h"

DownloadsGroup::DownloadsGroup(PersistenceAdapter& persistence, HostBridge& bridge,
                               const SettingsGroup& settings, const ViewStateGroup& viewState,
                               QmlInstances& instances)
    : m_queue(
          std::make_unique<DownloadsStore>(&persistence, bridge, settings.settings(), viewState.notices())) {
    instances.add(m_queue.get());
}

// Defined where DownloadsStore is complete, as unique_ptr's deleter requires.
DownloadsGroup::~DownloadsGroup() = default;
