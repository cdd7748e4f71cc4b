#pragma once

#include "ui/reading/thread/threadaidrules.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QtQmlIntegration/qqmlintegration.h>

// The thread map's markers; a moved focus rewrites only the rows that changed.
class ThreadMapMarkerListModel : public RowListModel<threadaids::MapMarker> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ThreadAids")
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // "markerId"
        PositionRole,              // "position": percent of the rail
        ColorRole,                 // "markerColor": "#RRGGBB", empty for the accent colour
        TitleRole,                 // "title"
    };

    using RowListModel::RowListModel;

    void setMarkers(const QList<threadaids::MapMarker>& markers);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
