/*
 * Serves a poster's timeline rows to QML, one role per field. setRows takes a whole new list and
 * reconciles it with the current rows by key, and data reads single fields from the result.
 */
#include "ui/reading/thread/postertimelinelistmodel.h"

#include "ui/reading/post/postview.h"
#include "ui/viewstate/rowsync.h"

void PosterTimelineListModel::setRows(const QList<PosterTimelineRow>& rows) {
    // The post number is the key, so it has to be unique within the list; position and time text
    // may change under the same key.
    syncKeyedRows(*this, rows, [](const PosterTimelineRow& row) { return QString::number(row.postNo); });
}

QVariant PosterTimelineListModel::data(const QModelIndex& index, int role) const {
    const PosterTimelineRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case PositionRole:
        return row->position;
    case PostNoRole:
        return row->postNo;
    case TimeTextRole:
        return row->timeText;
    case IsOpRole:
        return row->isOp;
    case ViewRole:
        // The row holds the view weakly, so this is a null pointer once the view has been
        // destroyed.
        return QVariant::fromValue(row->view.data());
    default:
        return {};
    }
}

QHash<int, QByteArray> PosterTimelineListModel::roleNames() const {
    return {{PositionRole, "position"},
            {PostNoRole, "postNo"},
            {TimeTextRole, "timeText"},
            {IsOpRole, "isOp"},
            {ViewRole, "view"}};
}
