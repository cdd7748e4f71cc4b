/*
 * Turns a collection's JSON object into the ready-made strings of one tile and hands those strings
 * to QML by role. CollectionTile::of does the formatting up front, so data() only picks a field
 * from a prepared row.
 */
#include "ui/library/collections/collectiontilelistmodel.h"

#include "ui/library/collections/collectionsstore.h"
#include "ui/library/records/librarytext.h"

namespace {

constexpr int mosaicCells = 4;

} // namespace

QString itemCountText(qsizetype count) {
    return QStringLiteral("%1 items").arg(count);
}

CollectionTile CollectionTile::of(const boost::json::object& collection) {
    const auto& items = CollectionsStore::itemsOf(collection);
    CollectionTile tile{scalarTextAt(collection, "id"),
                        scalarTextAt(collection, "name"),
                        itemCountText(qsizetype(items.size())),
                        {}};
    // An item that is not an object still takes a cell, as an empty string, so later thumbnails
    // keep their position.
    for (const auto& item : items) {
        if (tile.mosaic.size() == mosaicCells)
            break;
        tile.mosaic << (item.is_object() ? scalarTextAt(item.get_object(), "thumbnailUrl") : QString());
    }
    // Pads short collections: two items give two URLs followed by two empty strings.
    while (tile.mosaic.size() < mosaicCells)
        tile.mosaic << QString();
    return tile;
}

QVariant CollectionTileListModel::data(const QModelIndex& index, int role) const {
    const CollectionTile* tile = rowAt(index);
    if (tile == nullptr)
        return {};
    switch (role) {
    case CollectionIdRole:
        return tile->collectionId;
    case NameRole:
        return tile->name;
    case CountTextRole:
        return tile->countText;
    case MosaicRole:
        return tile->mosaic;
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionTileListModel::roleNames() const {
    return {{CollectionIdRole, "collectionId"},
            {NameRole, "name"},
            {CountTextRole, "countText"},
            {MosaicRole, "mosaic"}};
}
