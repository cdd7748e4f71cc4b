/*
 * Holds what a media viewer shows: the open flag, the item list, the position and the place it was
 * opened from. The openMedia for QML converts its script values with itemsOf and originOf and
 * passes them to the typed one. The private setters signal only when a value differs. currentItem
 * is worked out from list and index on each read, so a change of either has to be announced.
 */
#include "ui/viewstate/mediaviewerstore.h"

#include "ui/viewstate/scriptvalues.h"

// The model is a child of this store and is deleted with it. Opening another list only replaces
// its contents, so the pointer behind the constant items property stays the same.
MediaViewerStore::MediaViewerStore(QObject* parent)
    : QObject(parent)
    , m_items(new MediaItemListModel(this)) {}

QVariant MediaViewerStore::currentItem() const {
    // An empty list ends here too, since index 0 is not below a count of 0. The wrapped nullptr
    // reaches QML as null, where an empty QVariant would be undefined.
    if (m_currentIndex < 0 || m_currentIndex >= count())
        return QVariant::fromValue(nullptr);
    return MediaItemListModel::itemMap(items().at(m_currentIndex));
}

QVariant MediaViewerStore::openOriginValue() const {
    if (!m_openOrigin)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("x"), m_openOrigin->rect.x()},
                       {QStringLiteral("y"), m_openOrigin->rect.y()},
                       {QStringLiteral("width"), m_openOrigin->rect.width()},
                       {QStringLiteral("height"), m_openOrigin->rect.height()},
                       {QStringLiteral("thumbnailUrl"), m_openOrigin->thumbnailUrl}};
}

// The order matters to listeners. During itemsChanged the old index is still set and may lie
// outside the new list; isOpen changes after list, index and origin, so its handlers see all three
// in place.
void MediaViewerStore::openMedia(QList<MediaItem> items, int index, std::optional<Origin> origin) {
    m_items->setItems(std::move(items));
    emit itemsChanged();
    setCurrentIndex(index);
    setOpenOrigin(std::move(origin));
    setOpen(true);
    // The item at the index changed with the list even when the index did not.
    emit currentItemChanged();
}

void MediaViewerStore::openMedia(const QVariant& items, int index, const QVariant& origin) {
    openMedia(itemsOf(items), index, originOf(origin));
}

void MediaViewerStore::closeMedia() {
    setOpen(false);
    setOpenOrigin(std::nullopt);
}

void MediaViewerStore::clearOpenOrigin() {
    setOpenOrigin(std::nullopt);
}

void MediaViewerStore::next() {
    // On an empty list the bound is -1, so index 0 stays put.
    if (m_currentIndex < count() - 1)
        setCurrentIndex(m_currentIndex + 1);
}

void MediaViewerStore::prev() {
    if (m_currentIndex > 0)
        setCurrentIndex(m_currentIndex - 1);
}

void MediaViewerStore::goTo(int index) {
    setCurrentIndex(index);
}

void MediaViewerStore::setOpen(bool open) {
    if (open == m_isOpen)
        return;
    m_isOpen = open;
    emit isOpenChanged();
}

void MediaViewerStore::setCurrentIndex(int index) {
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit currentIndexChanged();
    emit currentItemChanged();
}

void MediaViewerStore::setOpenOrigin(std::optional<Origin> origin) {
    if (origin == m_openOrigin)
        return;
    m_openOrigin = std::move(origin);
    emit openOriginChanged();
}

std::optional<MediaViewerStore::Origin> MediaViewerStore::originOf(const QVariant& value) {
    const QVariant plain = scriptvalues::plain(value);
    // Without a map there is no origin. Keys missing from a map read as 0 or as an empty string.
    if (plain.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    return Origin{QRectF(map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble(),
                         map.value(QStringLiteral("width")).toDouble(),
                         map.value(QStringLiteral("height")).toDouble()),
                  map.value(QStringLiteral("thumbnailUrl")).toString()};
}

QList<MediaItem> MediaViewerStore::itemsOf(const QVariant& value) {
    QList<MediaItem> items;
    for (const QVariant& entry : scriptvalues::listOf(value)) {
        const QVariantMap map = scriptvalues::mapOf(entry);
        MediaItem item;
        item.url = map.value(QStringLiteral("url")).toString();
        item.thumbnailUrl = map.value(QStringLiteral("thumbnailUrl")).toString();
        item.type = map.value(QStringLiteral("type")).toString();
        const QVariant post = map.value(QStringLiteral("post"));
        // The post may come as a Post value or as a script object. If it is neither, the item
        // keeps its default post and is still added, so rows match the entries given.
        if (post.metaType() == QMetaType::fromType<Post>())
            item.post = post.value<Post>();
        else if (auto object = scriptvalues::jsonObjectOf(post))
            item.post = Post(std::move(*object));
        item.boardId = map.value(QStringLiteral("boardId")).toString();
        item.filename = map.value(QStringLiteral("filename")).toString();
        item.width = map.value(QStringLiteral("width")).toLongLong();
        item.height = map.value(QStringLiteral("height")).toLongLong();
        item.fileSize = map.value(QStringLiteral("fileSize")).toLongLong();
        items.append(std::move(item));
    }
    return items;
}
