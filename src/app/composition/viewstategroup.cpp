/*
 * Creates the state shared by the views and registers it with QML. The file saver reports through
 * the notices, so these are built first; the prefetcher draws on the site stores, the media cache
 * and the current settings.
 */
#include "app/composition/viewstategroup.h"

#include "app/composition/settingsgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/offscreenimagedecoder.h"
#include "host/qmlinstances.h"
#include "ui/export/textfilesaver.h"
#include "ui/shell/notices.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/overlaystore.h"
#include "ui/viewstate/prefetch.h"

// The prefetcher owns an image decoder of its own, separate from the viewer's. It receives the
// content sources as a reader, so a changed setting is seen at the next call without rebuilding
// it.
ViewStateGroup::ViewStateGroup(HostBridge& bridge, const SettingsGroup& settings, const SitesGroup& sites,
                               std::function<QNetworkAccessManager*()> network, QmlInstances& instances)
    : m_notices(std::make_unique<Notices>())
    , m_fileSaver(std::make_unique<TextFileSaver>(bridge, *m_notices))
    , m_viewer(std::make_unique<MediaViewerStore>())
    , m_overlays(std::make_unique<OverlayStore>())
    , m_prefetcher(std::make_unique<Prefetcher>(
          sites.catalogs(), sites.threads(), sites.media(), sites.config(), settings.contentSources(),
          std::make_unique<OffscreenImageDecoder>(sites.media(), std::move(network)))) {
    instances.add(m_notices.get());
    instances.add(m_fileSaver.get());
    instances.add(m_viewer.get());
    instances.add(m_overlays.get());
    instances.add(m_prefetcher.get());
}

ViewStateGroup::~ViewStateGroup() = default;
