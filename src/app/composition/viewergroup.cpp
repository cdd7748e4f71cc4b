/*
 * Assembles the media viewer from the groups below it. The decoder and the picture store work over
 * the sites' media cache, and the viewer state joins them with the settings, the shared viewer
 * store, the prefetcher and the user actions. The decoder stays internal, while the pictures and
 * the state are registered with QML.
 */
#include "app/composition/viewergroup.h"

#include "app/composition/downloadsgroup.h"
#include "app/composition/librarygroup.h"
#include "app/composition/settingsgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/composition/viewstategroup.h"
#include "app/decodedpictures.h"
#include "app/offscreenimagedecoder.h"
#include "host/hostbridge.h"
#include "host/qmlinstances.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/reading/viewer/mediaviewerstate.h"

ViewerGroup::ViewerGroup(const ReadingGroup::Needs& needs, std::function<QNetworkAccessManager*()> network,
                         QmlInstances& instances)
    : m_decoder(std::make_unique<OffscreenImageDecoder>(needs.sites.media(), std::move(network)))
    , m_pictures(std::make_unique<DecodedPictures>(needs.sites.media(), *m_decoder)) {
    // The actions outlive this constructor, so they capture pointers to the bridge and the queue
    // instead of the `needs` parameter. Both objects must outlive the viewer state.
    HostBridge* bridge = &needs.bridge;
    DownloadsStore* queue = &needs.downloads.queue();
    MediaViewerState::Actions actions{
        .copyText = [bridge](const QString& text) { return bridge->copyText(text); },
        .openUrl = [bridge](const QString& url) { return bridge->openUrl(url); },
        .enqueue = [queue](const QString& url, const QString& filename,
                           const QString& kind) { return queue->enqueue(url, filename, kind); },
    };
    // Created in the body because it needs the finished actions, which are moved into it.
    m_state = std::make_unique<MediaViewerState>(
        needs.viewState.viewer(), needs.settings.settings(), m_pictures.get(), &needs.viewState.prefetcher(),
        ReverseSearch(ReverseSearch::buildHosts()), std::move(actions));
    m_state->setCollections(&needs.library.collections());
    instances.add(m_pictures.get());
    instances.add(m_state.get());
}

ViewerGroup::~ViewerGroup() = default;
