#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What an item tile of an open collection shows.
struct CollectionItemRow {
    QString itemId;
    QString thumbnailUrl;
    QString filename;
    bool duplicate = false;
    bool selected = false;
    QString dragPayload;

    bool operator==(const CollectionItemRow&) const = default;
};

// The shown items of the open collection, in collection order.
class CollectionItemListModel : public RowListModel<CollectionItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view model")
public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1, ///< the item's id
        ThumbnailUrlRole,              ///< thumbnail URL as stored
        FilenameRole,                  ///< the poster's file name; empty when absent
        DuplicateRole,                 ///< its hash is carried by another item of the collection too
        SelectedRole,                  ///< selected for export or removal
        DragPayloadRole,               ///< JSON text {fromCollectionId, item} a drag carries
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
