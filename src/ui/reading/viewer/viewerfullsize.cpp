/*
 * Drives the full-size layer of the shown item. On each change, show first settles the state of
 * the item itself, then tells the picture holder which URLs to keep, then starts loads for the
 * items on either side. State reaches the view through set, and a request counter ties each
 * asynchronous result to the item it was asked for.
 */
#include "ui/reading/viewer/viewerfullsize.h"

#include "sites/mediaitems.h"
#include "ui/reading/viewer/fullsizepictures.h"
#include "ui/reading/viewer/viewerfiledetails.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/prefetch.h"

#include <QSet>
#include <qcoro/qcorotask.h>

ViewerFullSize::ViewerFullSize(MediaViewerStore& store, FullSizePictures* pictures, Prefetcher* prefetcher,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_pictures(pictures)
    , m_prefetcher(prefetcher) {}

QString ViewerFullSize::hdText() const {
    if (m_loading)
        return QStringLiteral("HD loading");
    return m_ready ? QStringLiteral("HD ready") : QStringLiteral("Preview");
}

void ViewerFullSize::show(const MediaItem* current) {
    load(current);
    keepNeighbours();
    preloadNeighbours(current != nullptr);
}

void ViewerFullSize::set(bool loading, bool ready, const QString& source) {
    // Readers are signalled only on a real change. atOnce isn't part of this check, so load has to
    // signal that one itself.
    if (loading == m_loading && ready == m_ready && source == m_source)
        return;
    m_loading = loading;
    m_ready = ready;
    m_source = source;
    emit changed();
}

void ViewerFullSize::load(const MediaItem* current) {
    // Counted up even when there is nothing to load, so a result still on its way for the previous
    // item is ignored when it arrives.
    const quint64 request = ++m_request;
    m_atOnce = false;
    if (current == nullptr || !isStillKind(current->type) || current->url.isEmpty()) {
        set(false, false, {});
        return;
    }
    const QString fullUrl = current->url;
    const QString kept = m_pictures != nullptr ? m_pictures->sourceOf(fullUrl) : QString();
    if (!kept.isEmpty()) {
        // Preloaded: drawn with the first frame of the item.
        m_atOnce = true;
        set(false, true, kept);
        // set stays silent if its three values are unchanged, and m_atOnce may still have changed.
        emit changed();
        return;
    }
    // With a separate thumbnail the state is loading until the decode ends; otherwise it is ready
    // straight away with an empty source, and the decoded picture follows later.
    const bool separate = !current->thumbnailUrl.isEmpty() && current->thumbnailUrl != fullUrl;
    set(separate, !separate, {});
    // Without a picture holder nothing will ever finish loading, so the state ends as ready
    // instead of staying at "HD loading".
    if (m_pictures == nullptr) {
        set(false, true, {});
        return;
    }
    QPointer<ViewerFullSize> self(this);
    FullSizePictures* pictures = m_pictures;
    auto loaded = pictures->load(fullUrl);
    QCoro::connect(std::move(loaded), this, [self, pictures, request, fullUrl](bool) {
        // The viewer part may be gone, or another item shown, by the time the load ends; a late
        // result must not replace the newer item's picture.
        if (self == nullptr || request != self->m_request)
            return;
        // A failed load ends as ready too: the preview stays under an empty full-size layer.
        self->set(false, true, pictures->sourceOf(fullUrl));
    });
}

void ViewerFullSize::keepNeighbours() {
    if (m_pictures == nullptr)
        return;
    // At index 4 the stills among 4, 5 and 3 are kept. When the viewer is closed the set stays
    // empty, so nothing is asked to be kept.
    QSet<QString> kept;
    if (m_store.isOpen()) {
        const int index = m_store.currentIndex();
        for (int at : {index, index + 1, index - 1})
            if (const MediaItem* near = m_store.itemAt(at); near != nullptr && isStillKind(near->type))
                kept.insert(near->url);
    }
    m_pictures->keepOnly(kept);
}

void ViewerFullSize::preloadNeighbours(bool shown) {
    if (!shown)
        return;
    const int index = m_store.currentIndex();
    for (int at : {index + 1, index - 1}) {
        const MediaItem* near = m_store.itemAt(at);
        if (near == nullptr)
            continue;
        // Thumbnails are fetched for neighbours of any kind, full-size files only for stills.
        if (m_prefetcher != nullptr)
            m_prefetcher->prefetchImage(near->thumbnailUrl);
        // The full-size still is decoded and kept, so moving there draws it at once.
        if (m_pictures != nullptr && isStillKind(near->type) && !near->url.isEmpty())
            (void)m_pictures->load(near->url);
    }
}
