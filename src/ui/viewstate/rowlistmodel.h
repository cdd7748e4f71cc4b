#pragma once

#include <QAbstractListModel>
#include <QList>

// The row storage of list models: one prepared Row per record, changed by row
// inserts, removals and moves so a view keeps its delegates and scroll position; a reset only
// when the whole list is replaced. Subclasses add the roles.
template <typename Row>
class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }

    void insertRowAt(int at, Row row) {
        beginInsertRows({}, at, at);
        m_rows.insert(at, std::move(row));
        endInsertRows();
    }
    // Rows first..last, inclusive.
    void removeRowsAt(int first, int last) {
        if (first > last)
            return;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
    }
    void removeAllRows() { removeRowsAt(0, int(m_rows.size()) - 1); }
    // Moves the row at `from` to index `to` of the resulting list and gives it new content.
    void moveRowTo(int from, int to, Row row) {
        if (from != to) {
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            m_rows.move(from, to);
            endMoveRows();
        }
        m_rows[to] = std::move(row);
        const QModelIndex changed = index(to);
        emit dataChanged(changed, changed);
    }
    void resetRows(QList<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

protected:
    // The row of a valid index of this model, else null.
    [[nodiscard]] const Row* rowAt(const QModelIndex& index) const {
        if (!this->checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid |
                                         QAbstractItemModel::CheckIndexOption::ParentIsInvalid))
            return nullptr;
        return &m_rows.at(index.row());
    }

private:
    QList<Row> m_rows;
};
