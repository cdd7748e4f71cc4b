/*
 * Serves the item tiles of an open collection to QML, handing out each row's fields by role
 * without computing anything; duplicate and selected marks must already be set in the rows.
 */
#include "ui/library/collections/collectionitemlistmodel.h"

QVariant CollectionItemListModel::data(const QModelIndex& index, int role) const {
    const CollectionItemRow* row = rowAt(index);
    // An index without a row gives an invalid QVariant, as does an unknown role.
    if (row == nullptr)
        return {};
    switch (role) {
    case ItemIdRole:
        return row->itemId;
    case ThumbnailUrlRole:
        return row->thumbnailUrl;
    case FilenameRole:
        return row->filename;
    case DuplicateRole:
        return row->duplicate;
    case SelectedRole:
        return row->selected;
    case DragPayloadRole:
        return row->dragPayload;
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionItemListModel::roleNames() const {
    return {{ItemIdRole, "itemId"},     {ThumbnailUrlRole, "thumbnailUrl"},
            {FilenameRole, "filename"}, {DuplicateRole, "duplicate"},
            {SelectedRole, "selected"}, {DragPayloadRole, "dragPayload"}};
}
