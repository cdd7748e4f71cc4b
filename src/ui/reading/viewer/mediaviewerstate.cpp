#include "ui/reading/viewer/mediaviewerstate.h"

#include "sites/textformat.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/reading/viewer/fullsizepictures.h"
#include "ui/reading/viewer/viewerfiledetails.h"
#include "ui/reading/viewer/viewertransform.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/prefetch.h"
#include "ui/viewstate/scriptvalues.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace {

bool isWebUrl(const QString& url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isStillKind(const QString& type) {
    return type == QLatin1String("image") || type == QLatin1String("gif");
}

} // namespace

MediaViewerState::MediaViewerState(MediaViewerStore& store, SettingsStore& settings,
                                   FullSizePictures* pictures, Prefetcher* prefetcher,
                                   ReverseSearch reverseSearch, Actions actions, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_settings(settings)
    , m_pictures(pictures)
    , m_prefetcher(prefetcher)
    , m_reverseSearch(std::move(reverseSearch))
    , m_actions(std::move(actions))
    , m_transform(new ViewerTransform(this)) {
    for (QTimer* timer : {&m_savedTimer, &m_copiedTimer, &m_downloadTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(flashMs);
    }
    connect(&m_savedTimer, &QTimer::timeout, this, [this] {
        m_saved = false;
        emit flashesChanged();
    });
    connect(&m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        emit flashesChanged();
    });
    connect(&m_downloadTimer, &QTimer::timeout, this, [this] {
        m_downloadQueued = false;
        emit flashesChanged();
    });
    connect(&m_store, &MediaViewerStore::currentIndexChanged, this, &MediaViewerState::onIndexChanged);
    connect(&m_store, &MediaViewerStore::currentItemChanged, this, &MediaViewerState::onItemChanged);
    // A comparison belongs to one viewing: the viewer reopens on a single item.
    connect(&m_store, &MediaViewerStore::isOpenChanged, this, [this] {
        if (!m_store.isOpen())
            setCompareIndex(-1);
    });
    connect(&m_store, &MediaViewerStore::isOpenChanged, this, &MediaViewerState::onItemChanged);
    connect(&m_settings, &SettingsStore::autoplayGifsChanged, this, &MediaViewerState::resetGif);
    for (auto signal : {&SettingsStore::autoplayVideosChanged, &SettingsStore::playVideoWithAudioChanged,
                        &SettingsStore::reduceMotionChanged})
        connect(&m_settings, signal, this, &MediaViewerState::settingsChanged);
}

MediaViewerState::~MediaViewerState() = default;

const MediaItem* MediaViewerState::itemAt(int index) const {
    const QList<MediaItem>& items = m_store.items();
    return index >= 0 && index < items.size() ? &items.at(index) : nullptr;
}

const MediaItem* MediaViewerState::item() const {
    return itemAt(m_store.currentIndex());
}

bool MediaViewerState::shown() const {
    return m_store.isOpen() && item() != nullptr;
}

QString MediaViewerState::kind() const {
    const MediaItem* current = item();
    return current != nullptr ? current->type : QString();
}

QString MediaViewerState::url() const {
    const MediaItem* current = item();
    return current != nullptr ? current->url : QString();
}

QString MediaViewerState::previewUrl() const {
    const MediaItem* current = item();
    if (current == nullptr)
        return {};
    return current->thumbnailUrl.isEmpty() ? current->url : current->thumbnailUrl;
}

QString MediaViewerState::fileName() const {
    const MediaItem* current = item();
    return current != nullptr ? viewerFileName(*current) : QString();
}

QString MediaViewerState::dimensionsText() const {
    const MediaItem* current = item();
    return current != nullptr ? viewerDimensionsText(*current) : QString();
}

QString MediaViewerState::sizeText() const {
    const MediaItem* current = item();
    return current != nullptr && current->fileSize > 0 ? formatFileSize(current->fileSize) : QString();
}

QString MediaViewerState::positionText() const {
    return QStringLiteral("%1 / %2").arg(m_store.currentIndex() + 1).arg(m_store.count());
}

QVariantList MediaViewerState::infoRows() const {
    const MediaItem* current = item();
    return current != nullptr ? viewerFileInfoRows(*current) : QVariantList();
}

bool MediaViewerState::hasPrevious() const {
    return m_store.currentIndex() > 0;
}

bool MediaViewerState::hasNext() const {
    return m_store.currentIndex() < m_store.count() - 1;
}

bool MediaViewerState::hasSeveral() const {
    return m_store.count() > 1;
}

QString MediaViewerState::hdText() const {
    if (m_fullSizeLoading)
        return QStringLiteral("HD loading");
    return m_fullSizeReady ? QStringLiteral("HD ready") : QStringLiteral("Preview");
}

QString MediaViewerState::gifTitle() const {
    return m_gifPlaying ? QStringLiteral("Pause GIF (G)") : QStringLiteral("Play GIF (G)");
}

QString MediaViewerState::compareUrl() const {
    const MediaItem* compared = itemAt(m_compareIndex);
    return compared != nullptr ? compared->url : QString();
}

QString MediaViewerState::compareKind() const {
    const MediaItem* compared = itemAt(m_compareIndex);
    return compared != nullptr ? compared->type : QString();
}

QString MediaViewerState::compareTitle() const {
    return comparing() ? QStringLiteral("Cycle compare target (C)")
                       : QStringLiteral("Compare with another item (C)");
}

QVariantList MediaViewerState::reverseSearchEntries() const {
    QVariantList entries;
    for (const QString& name : ReverseSearch::serviceNames())
        entries << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("countText"), QString()}};
    return entries;
}

QString MediaViewerState::saveTitle() const {
    return m_saved ? QStringLiteral("Saved!") : QStringLiteral("Save to collection");
}

QString MediaViewerState::copyTitle() const {
    return m_copied ? QStringLiteral("Copied!") : QStringLiteral("Copy URL");
}

QString MediaViewerState::downloadState() const {
    return m_downloadQueued ? QStringLiteral("queued") : QStringLiteral("idle");
}

QString MediaViewerState::downloadTitle() const {
    return m_downloadQueued ? QStringLiteral("Added to Downloads") : QStringLiteral("Download");
}

bool MediaViewerState::videoAutoplay() const {
    return m_settings.autoplayVideos();
}

bool MediaViewerState::videoMuted() const {
    return !m_settings.playVideoWithAudio();
}

bool MediaViewerState::reduceMotion() const {
    return m_settings.reduceMotion();
}

QString MediaViewerState::timeText(qint64 milliseconds) const {
    return playbackTimeText(milliseconds);
}

void MediaViewerState::setCompareSource(const QString& source) {
    if (source == m_compareSource)
        return;
    m_compareSource = source;
    emit compareChanged();
}

void MediaViewerState::onIndexChanged() {
    m_transform->resetForItem();
    m_infoOpen = false;
    m_collectionMenuOpen = false;
    emit panelsChanged();
    if (m_saved) {
        m_saved = false;
        m_savedTimer.stop();
        emit flashesChanged();
    }
    if (m_compareIndex == m_store.currentIndex())
        setCompareIndex(-1);
}

void MediaViewerState::onItemChanged() {
    ++m_itemSerial;
    m_mounted = m_mounted || shown();
    if (shown() && m_collections != nullptr)
        m_collections->ensureLoaded();
    // Every item gets a player of its own; a new one starts in the viewer.
    if (m_pictureInPicture) {
        m_pictureInPicture = false;
        emit panelsChanged();
    }
    emit itemChanged();
    emit compareTargetChanged();
    emit compareChanged();
    resetGif();
    loadFullSize();
    keepNeighbours();
    preloadNeighbours();
}

void MediaViewerState::resetGif() {
    const bool playing = !isGif() || m_settings.autoplayGifs();
    if (playing == m_gifPlaying)
        return;
    m_gifPlaying = playing;
    emit gifChanged();
    emit fullSizeChanged();
    emit compareChanged();
}

void MediaViewerState::setFullSize(bool loading, bool ready, const QString& source) {
    if (loading == m_fullSizeLoading && ready == m_fullSizeReady && source == m_fullSizeSource)
        return;
    m_fullSizeLoading = loading;
    m_fullSizeReady = ready;
    m_fullSizeSource = source;
    emit fullSizeChanged();
}

void MediaViewerState::loadFullSize() {
    const quint64 request = ++m_fullSizeRequest;
    m_fullSizeAtOnce = false;
    const MediaItem* current = item();
    if (!shown() || !isStillKind(current->type)) {
        setFullSize(false, false, {});
        return;
    }
    const QString fullUrl = current->url;
    if (fullUrl.isEmpty()) {
        setFullSize(false, false, {});
        return;
    }
    const QString kept = m_pictures != nullptr ? m_pictures->sourceOf(fullUrl) : QString();
    if (!kept.isEmpty()) {
        // Preloaded: drawn with the first frame of the item.
        m_fullSizeAtOnce = true;
        setFullSize(false, true, kept);
        emit fullSizeChanged();
        return;
    }
    // Without a separate thumbnail the preview is the full-size file: ready at once.
    const bool separate = !current->thumbnailUrl.isEmpty() && current->thumbnailUrl != fullUrl;
    setFullSize(separate, !separate, {});
    if (m_pictures == nullptr) {
        setFullSize(false, true, {});
        return;
    }
    QPointer<MediaViewerState> self(this);
    FullSizePictures* pictures = m_pictures;
    auto load = pictures->load(fullUrl);
    QCoro::connect(std::move(load), this, [self, pictures, request, fullUrl](bool) {
        if (self == nullptr || request != self->m_fullSizeRequest)
            return;
        // A failed load ends as ready too: the preview stays under an empty full-size layer.
        self->setFullSize(false, true, pictures->sourceOf(fullUrl));
    });
}

void MediaViewerState::keepNeighbours() {
    if (m_pictures == nullptr)
        return;
    QSet<QString> kept;
    if (m_store.isOpen()) {
        const int index = m_store.currentIndex();
        for (int at : {index, index + 1, index - 1})
            if (const MediaItem* near = itemAt(at); near != nullptr && isStillKind(near->type))
                kept.insert(near->url);
    }
    m_pictures->keepOnly(kept);
}

void MediaViewerState::preloadNeighbours() {
    if (!shown())
        return;
    const int index = m_store.currentIndex();
    for (int at : {index + 1, index - 1}) {
        const MediaItem* near = itemAt(at);
        if (near == nullptr)
            continue;
        if (m_prefetcher != nullptr)
            m_prefetcher->prefetchImage(near->thumbnailUrl);
        // The full-size still is decoded and kept, so moving there draws it at once.
        if (m_pictures != nullptr && isStillKind(near->type) && !near->url.isEmpty())
            (void)m_pictures->load(near->url);
    }
}

void MediaViewerState::setCompareIndex(int index) {
    if (index == m_compareIndex)
        return;
    m_compareIndex = index;
    m_compareSource.clear();
    emit compareTargetChanged();
    emit compareChanged();
}

bool MediaViewerState::handleKey(int key, const QString& text) {
    if (!m_store.isOpen())
        return false;
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        next();
        return true;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        prev();
        return true;
    case Qt::Key_Home:
        goTo(0);
        return true;
    case Qt::Key_End:
        goTo(m_store.count() - 1);
        return true;
    case Qt::Key_Space:
        emit videoPlayPauseRequested();
        return true;
    default:
        break;
    }
    if (text == QLatin1String("+") || text == QLatin1String("="))
        m_transform->zoomIn();
    else if (text == QLatin1String("-"))
        m_transform->zoomOut();
    else if (text == QLatin1String("0"))
        m_transform->resetZoom();
    else if (text == QLatin1String("r"))
        m_transform->rotate();
    else if (text == QLatin1String("g"))
        toggleGif();
    else if (text == QLatin1String("i"))
        toggleInfo();
    else if (text == QLatin1String("c"))
        cycleCompare();
    else if (text == QLatin1String("s"))
        quickSave();
    else
        return false;
    return true;
}

void MediaViewerState::pressBackdrop() {
    if (m_reverseMenuOpen) {
        m_reverseMenuOpen = false;
        emit panelsChanged();
    } else if (m_collectionMenuOpen) {
        m_collectionMenuOpen = false;
        emit panelsChanged();
    } else {
        close();
    }
}

void MediaViewerState::close() {
    m_transform->endPan();
    m_store.closeMedia();
}

void MediaViewerState::next() {
    m_store.next();
}

void MediaViewerState::prev() {
    m_store.prev();
}

void MediaViewerState::goTo(int index) {
    if (index >= 0 && index < m_store.count())
        m_store.goTo(index);
}

void MediaViewerState::toggleGif() {
    if (!isGif())
        return;
    m_gifPlaying = !m_gifPlaying;
    emit gifChanged();
    emit fullSizeChanged();
    emit compareChanged();
}

void MediaViewerState::playGif() {
    if (gifHeld())
        toggleGif();
}

void MediaViewerState::cycleCompare() {
    const int count = m_store.count();
    if (count < 2) {
        setCompareIndex(-1);
        return;
    }
    const int current = m_store.currentIndex();
    int candidate = m_compareIndex >= 0 ? m_compareIndex : current;
    do
        candidate = (candidate + 1) % count;
    while (candidate == current);
    setCompareIndex(candidate);
}

void MediaViewerState::togglePictureInPicture() {
    m_pictureInPicture = isVideo() && !m_pictureInPicture;
    emit panelsChanged();
}

void MediaViewerState::toggleInfo() {
    m_infoOpen = !m_infoOpen;
    emit panelsChanged();
}

void MediaViewerState::closeInfo() {
    if (!m_infoOpen)
        return;
    m_infoOpen = false;
    emit panelsChanged();
}

void MediaViewerState::toggleCollectionMenu() {
    m_collectionMenuOpen = !m_collectionMenuOpen;
    m_reverseMenuOpen = false;
    emit panelsChanged();
}

void MediaViewerState::toggleReverseMenu() {
    m_reverseMenuOpen = !m_reverseMenuOpen;
    m_collectionMenuOpen = false;
    emit panelsChanged();
}

void MediaViewerState::closeMenus() {
    if (!m_collectionMenuOpen && !m_reverseMenuOpen)
        return;
    m_collectionMenuOpen = false;
    m_reverseMenuOpen = false;
    emit panelsChanged();
}

void MediaViewerState::flash(bool& flag, QTimer& timer) {
    flag = true;
    timer.start();
    emit flashesChanged();
}

void MediaViewerState::download() {
    const MediaItem* current = item();
    if (current == nullptr || !m_actions.enqueue)
        return;
    const QString id = current->url.isEmpty() ? QString()
                                              : m_actions.enqueue(current->url, viewerDownloadName(*current),
                                                                  viewerDownloadKind(current->type));
    if (id.isEmpty()) {
        m_downloadTimer.stop();
        m_downloadQueued = false;
        emit flashesChanged();
        return;
    }
    flash(m_downloadQueued, m_downloadTimer);
}

void MediaViewerState::copyUrl() {
    const MediaItem* current = item();
    if (current == nullptr || current->url.isEmpty() || !m_actions.copyText)
        return;
    if (m_actions.copyText(current->url).isEmpty())
        flash(m_copied, m_copiedTimer);
}

void MediaViewerState::openInBrowser() {
    const MediaItem* current = item();
    if (current != nullptr && isWebUrl(current->url) && m_actions.openUrl)
        (void)m_actions.openUrl(current->url);
}

void MediaViewerState::reverseSearch(int service) {
    const MediaItem* current = item();
    closeMenus();
    if (current == nullptr || !isStillKind(current->type) || !isWebUrl(current->url) || !m_actions.openUrl)
        return;
    const QString address = m_reverseSearch.searchUrl(service, current->url);
    if (!address.isEmpty())
        (void)m_actions.openUrl(address);
}

void MediaViewerState::wheel(double deltaY) {
    if (!comparing())
        m_transform->wheel(deltaY);
}

void MediaViewerState::doubleClick(double offsetX, double offsetY) {
    if (!comparing())
        m_transform->doubleClick(offsetX, offsetY);
}

bool MediaViewerState::pressPicture(double x, double y) {
    return !comparing() && m_transform->pressPan(x, y);
}

void MediaViewerState::setCollections(CollectionsStore* collections) {
    if (m_collections != nullptr)
        disconnect(m_collections, nullptr, this, nullptr);
    m_collections = collections;
    if (collections != nullptr) {
        connect(collections, &CollectionsStore::collectionsChanged, this,
                &MediaViewerState::collectionsChanged);
        if (shown())
            collections->ensureLoaded();
    }
    emit collectionsChanged();
}

QVariantList MediaViewerState::collectionEntries() const {
    QVariantList entries;
    if (m_collections == nullptr)
        return entries;
    for (const QVariant& entry : m_collections->collections()) {
        const QVariantMap collection = scriptvalues::mapOf(entry);
        const qsizetype count = scriptvalues::listOf(collection.value(QStringLiteral("items"))).size();
        entries << QVariantMap{{QStringLiteral("id"), collection.value(QStringLiteral("id"))},
                               {QStringLiteral("name"), collection.value(QStringLiteral("name"))},
                               {QStringLiteral("countText"), QString::number(count)}};
    }
    return entries;
}

bool MediaViewerState::hasCollections() const {
    return !collectionEntries().isEmpty();
}

QVariantMap MediaViewerState::collectionItemOf(const MediaItem& item) {
    return {{QStringLiteral("boardId"), item.boardId},
            {QStringLiteral("threadNo"), threadNoOf(item.post)},
            {QStringLiteral("postNo"), item.post.no()},
            {QStringLiteral("url"), item.url},
            {QStringLiteral("thumbnailUrl"), item.thumbnailUrl},
            {QStringLiteral("filename"), item.filename},
            {QStringLiteral("imageHash"), item.post.md5()},
            {QStringLiteral("type"), item.type}};
}

void MediaViewerState::saveToCollection(const QString& collectionId) {
    const MediaItem* current = item();
    if (current == nullptr || m_collections == nullptr || collectionId.isEmpty())
        return;
    m_collections->addItem(collectionId, collectionItemOf(*current));
    m_collections->setLastUsedCollection(collectionId);
    m_collectionMenuOpen = false;
    emit panelsChanged();
    flash(m_saved, m_savedTimer);
}

void MediaViewerState::quickSave() {
    if (m_collections == nullptr)
        return;
    // The last used collection, else the first; nothing without collections.
    const QString target = m_collections->quickSaveCollectionId();
    if (!target.isEmpty())
        saveToCollection(target);
}
