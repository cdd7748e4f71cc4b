/*
 * Keeps the thread map's markers as rows that setMarkers brings up to date by marker id, and
 * serves them to QML through data, under the names that roleNames gives.
 */
#include "ui/reading/thread/threadmapmarkerlistmodel.h"

#include "ui/viewstate/rowsync.h"

void ThreadMapMarkerListModel::setMarkers(const QList<threadaids::MapMarker>& markers) {
    syncKeyedRows(*this, markers, [](const threadaids::MapMarker& marker) { return marker.id; });
}

QVariant ThreadMapMarkerListModel::data(const QModelIndex& index, int role) const {
    const threadaids::MapMarker* marker = rowAt(index);
    if (marker == nullptr)
        return {};
    switch (role) {
    case IdRole:
        return marker->id;
    case PositionRole:
        return marker->position;
    case ColorRole:
        return marker->color;
    case TitleRole:
        return marker->title;
    default:
        return {};
    }
}

// A new role needs a name here and a case in data, or QML cannot read it.
QHash<int, QByteArray> ThreadMapMarkerListModel::roleNames() const {
    return {
        {IdRole, "markerId"}, {PositionRole, "position"}, {ColorRole, "markerColor"}, {TitleRole, "title"}};
}
