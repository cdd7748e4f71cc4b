#include "sites/boardlistmodel.h"

#include "sites/boardrules.h"

void BoardListModel::setBoards(QList<Board> boards) {
    beginResetModel();
    m_boards = std::move(boards);
    endResetModel();
    emit countChanged();
}

int BoardListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_boards.size());
}

QVariant BoardListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Board& board = m_boards.at(index.row());
    switch (role) {
    case BoardIdRole:
        return board.board();
    case TitleRole:
        return board.title();
    case NsfwRole:
        return isNsfwBoard(board.board(), &board);
    default:
        return {};
    }
}

QHash<int, QByteArray> BoardListModel::roleNames() const {
    return {{BoardIdRole, "boardId"}, {TitleRole, "title"}, {NsfwRole, "nsfw"}};
}
