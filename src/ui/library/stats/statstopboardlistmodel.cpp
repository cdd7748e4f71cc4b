/*
 * Serves prepared top-board rows to QML by role; a row that rowAt() does not find, or an unknown
 * role, gives an invalid QVariant.
 */
#include "ui/library/stats/statstopboardlistmodel.h"

QVariant StatsTopBoardListModel::data(const QModelIndex& index, int role) const {
    const StatsTopBoardRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case BoardIdRole:
        return row->boardId;
    case RankTextRole:
        return row->rankText;
    case ViewsTextRole:
        return row->viewsText;
    case FractionRole:
        return row->fraction;
    case LinkPathRole:
        return row->linkPath;
    default:
        return {};
    }
}

// QML delegates bind to these names, so a rename here must be repeated there.
QHash<int, QByteArray> StatsTopBoardListModel::roleNames() const {
    return {{BoardIdRole, "boardId"},
            {RankTextRole, "rankText"},
            {ViewsTextRole, "viewsText"},
            {FractionRole, "fraction"},
            {LinkPathRole, "linkPath"}};
}
