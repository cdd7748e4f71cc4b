#include "app/composition/downloadsgroup.h"

#include "app/composition/commongroup.h"
#include "app/composition/settingsgroup.h"
#include "host/qmlinstances.h"
#include "ui/downloads/downloadsstore.h"

DownloadsGroup::DownloadsGroup(PersistenceAdapter& persistence, HostBridge& bridge,
                               const SettingsGroup& settings, const CommonGroup& common,
                               QmlInstances& instances)
    : m_queue(std::make_unique<DownloadsStore>(&persistence, bridge, settings.settings(), common.notices())) {
    instances.add(m_queue.get());
}

DownloadsGroup::~DownloadsGroup() = default;
