#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// "3 items"
[[nodiscard]] QString itemCountText(qsizetype count);

// What a collection tile of the list shows, prepared once per collection.
struct CollectionTile {
    QString collectionId;
    QString name;
    QString countText;
    QStringList mosaic;

    [[nodiscard]] static CollectionTile of(const boost::json::object& collection);
    bool operator==(const CollectionTile&) const = default;
};

// The collections as tiles, in creation order.
class CollectionTileListModel : public RowListModel<CollectionTile> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view model")
public:
    enum Role {
        CollectionIdRole = Qt::UserRole + 1, ///< the collection's id
        NameRole,                            ///< its display name
        CountTextRole,                       ///< "3 items"
        MosaicRole,                          ///< four thumbnail URLs of the first items; "" for an empty cell
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
