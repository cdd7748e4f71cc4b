/*
 * Presents the media store's current item to the viewer and routes keys, wheel and presses to the
 * helpers for zoom, full-size pictures, comparison and menus. Navigation only asks the store to
 * move; the store's signals then come back through onIndexChanged and onItemChanged, which bring
 * the helpers and the playback flags in line. The item is looked up in the store at each read, so
 * the getters follow it without a copy that could go stale.
 */
#include "ui/reading/viewer/mediaviewerstate.h"

#include "sites/textformat.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/reading/viewer/viewerfiledetails.h"
#include "ui/reading/viewer/viewertransform.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/mediaviewerstore.h"

// The store and settings are kept by reference and must outlive this object. The menus receive a
// lookup instead of an item, so they act on whatever is current when they ask.
MediaViewerState::MediaViewerState(MediaViewerStore& store, SettingsStore& settings,
                                   FullSizePictures* pictures, Prefetcher* prefetcher,
                                   ReverseSearch reverseSearch, Actions actions, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_settings(settings)
    , m_transform(new ViewerTransform(this))
    , m_fullSize(new ViewerFullSize(store, pictures, prefetcher, this))
    , m_compare(new ViewerComparison(store, this))
    , m_menus(
          new ViewerMenus([this] { return item(); }, std::move(reverseSearch), std::move(actions), this)) {
    connect(m_fullSize, &ViewerFullSize::changed, this, &MediaViewerState::fullSizeChanged);
    connect(m_compare, &ViewerComparison::changed, this, &MediaViewerState::compareChanged);
    connect(&m_store, &MediaViewerStore::currentIndexChanged, this, &MediaViewerState::onIndexChanged);
    connect(&m_store, &MediaViewerStore::currentItemChanged, this, &MediaViewerState::onItemChanged);
    // Opening and closing take the same path as a change of item: on closing, shown() is false and
    // the full-size helper is given null.
    connect(&m_store, &MediaViewerStore::isOpenChanged, this, &MediaViewerState::onItemChanged);
    connect(&m_settings, &SettingsStore::autoplayGifsChanged, this, &MediaViewerState::resetGif);
    // One loop can serve these signals because their member pointers share a single type; a signal
    // with another signature would need its own connect.
    for (auto signal : {&SettingsStore::autoplayVideosChanged, &SettingsStore::playVideoWithAudioChanged,
                        &SettingsStore::reduceMotionChanged})
        connect(&m_settings, signal, this, &MediaViewerState::settingsChanged);
}

MediaViewerState::~MediaViewerState() = default;

const MediaItem* MediaViewerState::itemAt(int index) const {
    return m_store.itemAt(index);
}

const MediaItem* MediaViewerState::item() const {
    return itemAt(m_store.currentIndex());
}

// Being open is not enough: the current index must also yield an item, so callers may use item()
// without a null check once this is true.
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
    // A size of zero or less gives empty text instead of a formatted number.
    return current != nullptr && current->fileSize > 0 ? formatFileSize(current->fileSize) : QString();
}

// The index counts from zero, so index 0 of 5 items reads "1 / 5".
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

QString MediaViewerState::gifTitle() const {
    return m_gifPlaying ? QStringLiteral("Pause GIF (G)") : QStringLiteral("Play GIF (G)");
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

void MediaViewerState::onIndexChanged() {
    m_transform->resetForItem();
    m_menus->itemLeft();
}

void MediaViewerState::onItemChanged() {
    // The serial rises on every call, opening and closing included, so it differs even when the
    // same item is shown again. m_mounted latches: once something has been shown it stays true
    // after closing.
    ++m_itemSerial;
    m_mounted = m_mounted || shown();
    if (shown() && m_collections != nullptr)
        m_collections->ensureLoaded();
    // Every item gets a player of its own; a new one starts in the viewer.
    if (m_pictureInPicture) {
        m_pictureInPicture = false;
        emit pictureInPictureChanged();
    }
    emit itemChanged();
    m_compare->itemsChanged();
    resetGif();
    m_fullSize->show(shown() ? item() : nullptr);
}

// The flag is true for everything that is not a GIF, so it is false only for a GIF that is not
// playing. Moving from a paused GIF to a photo therefore flips it and emits the signals, while
// moving from a playing one emits nothing. A change of the autoplay setting also lands here and
// overrides a manual toggle.
void MediaViewerState::resetGif() {
    const bool playing = !isGif() || m_settings.autoplayGifs();
    if (playing == m_gifPlaying)
        return;
    m_gifPlaying = playing;
    emit gifChanged();
    emit fullSizeChanged();
    emit compareChanged();
}

// Returns whether the key was consumed; a closed viewer consumes none. Navigation goes by key
// code, the rest by the typed text, which follows the keyboard layout. That text is compared with
// case, so "r" rotates but "R" is passed on. A recognised key counts as consumed even when it has
// no effect, such as "g" on a photo.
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
        m_menus->toggleInfo();
    else if (text == QLatin1String("c"))
        m_compare->cycle();
    else if (text == QLatin1String("s"))
        m_menus->quickSave();
    else
        return false;
    return true;
}

// A press that closes a menu stops there, and only the next one closes the viewer. Escape calls
// close() directly, whatever menu is open.
void MediaViewerState::pressBackdrop() {
    if (!m_menus->closeOpenMenu())
        close();
}

void MediaViewerState::close() {
    // The pan has to be ended here, since onItemChanged, which handles the closing, does not touch
    // the transform.
    m_transform->endPan();
    m_store.closeMedia();
}

void MediaViewerState::next() {
    m_store.next();
}

void MediaViewerState::prev() {
    m_store.prev();
}

// Out-of-range targets are dropped, which covers an empty list: End then asks for -1 and Home for
// 0, and neither is below a count of 0.
void MediaViewerState::goTo(int index) {
    if (index >= 0 && index < m_store.count())
        m_store.goTo(index);
}

// The choice lasts until resetGif next runs, on an item change or a change of the autoplay
// setting. Returning early for other kinds keeps their flag true.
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

void MediaViewerState::togglePictureInPicture() {
    // Anything but a video forces this off, and the signal is emitted even if the value stayed
    // false.
    m_pictureInPicture = isVideo() && !m_pictureInPicture;
    emit pictureInPictureChanged();
}

void MediaViewerState::wheel(double deltaY) {
    if (!m_compare->comparing())
        m_transform->wheel(deltaY);
}

void MediaViewerState::doubleClick(double offsetX, double offsetY) {
    if (!m_compare->comparing())
        m_transform->doubleClick(offsetX, offsetY);
}

// While comparing, the press is refused before pressPan is called, so no pan begins; the result
// tells the caller whether one did.
bool MediaViewerState::pressPicture(double x, double y) {
    return !m_compare->comparing() && m_transform->pressPan(x, y);
}

void MediaViewerState::setCollections(CollectionsStore* collections) {
    m_collections = collections;
    m_menus->setCollections(collections);
    // Collections may arrive while an item is already on screen; onItemChanged had none to load at
    // that point, so the loading is made up for here.
    if (collections != nullptr && shown())
        collections->ensureLoaded();
}
