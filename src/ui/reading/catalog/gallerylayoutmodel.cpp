/*
 * Lays the source's rows out as masonry tiles and offers, as a list model, the rows whose tiles
 * meet the viewport. A change to the source or geometry recomputes m_tiles in relayout and then
 * resets the shown rows; a change to the viewport or margin leaves the tiles alone and turns into
 * row insertions and removals. m_shown maps a row of this model to a source row, which in turn
 * indexes m_tiles, so relayout has to run before updateShown.
 */
#include "ui/reading/catalog/gallerylayoutmodel.h"

#include <algorithm>

GalleryLayoutModel::GalleryLayoutModel(QObject* parent)
    : QAbstractListModel(parent) {}

void GalleryLayoutModel::setSource(QAbstractItemModel* source) {
    if (source == m_source)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    m_aspectRole = -1;
    if (m_source != nullptr) {
        // Stays -1 when the source has no such role, and relayout then gives each tile the
        // fallback ratio.
        m_aspectRole = m_source->roleNames().key("aspectRatio", -1);
        const auto changed = [this] {
            relayout();
            updateShown(true);
        };
        m_connections = {
            connect(m_source, &QAbstractItemModel::modelReset, this, changed),
            connect(m_source, &QAbstractItemModel::rowsInserted, this, changed),
            connect(m_source, &QAbstractItemModel::rowsRemoved, this, changed),
            connect(m_source, &QAbstractItemModel::rowsMoved, this, changed),
            connect(m_source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                        // Source rows are translated to rows of this model: with m_shown {4, 7, 9}
                        // and source rows 5 to 8 changed, only row 1 reports it.
                        for (int i = 0; i < m_shown.size(); ++i) {
                            const int row = m_shown.at(i);
                            if (row >= from.row() && row <= to.row())
                                emit dataChanged(index(i), index(i), roles);
                        }
                    })};
    }
    relayout();
    updateShown(true);
}

void GalleryLayoutModel::setColumns(int columns) {
    // relayout divides by the column count and takes the minimum over the columns, so there must
    // be at least one.
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    relayout();
    updateShown(true);
}

void GalleryLayoutModel::setWidth(double width) {
    if (qFuzzyCompare(width, m_width))
        return;
    m_width = width;
    relayout();
    updateShown(true);
}

void GalleryLayoutModel::setSpacing(double spacing) {
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    relayout();
    updateShown(true);
}

void GalleryLayoutModel::setViewportTop(double top) {
    if (qFuzzyCompare(top, m_viewportTop))
        return;
    m_viewportTop = top;
    emit viewportChanged();
    updateShown(false);
}

void GalleryLayoutModel::setViewportHeight(double height) {
    if (qFuzzyCompare(height, m_viewportHeight))
        return;
    m_viewportHeight = height;
    emit viewportChanged();
    updateShown(false);
}

void GalleryLayoutModel::setMargin(double margin) {
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    emit viewportChanged();
    updateShown(false);
}

// Puts each card in the column that ends highest, the leftmost on a tie. Width 210, spacing 10 and
// 2 columns give columns of 100; ratios 1, 2 and 0 then give heights 100, 50 and 75, the third
// tile goes under the second at y 60, and the content height is 135.
void GalleryLayoutModel::relayout() {
    const int count = m_source != nullptr ? m_source->rowCount() : 0;
    m_tiles.resize(count);
    const double columnWidth = std::max(0.0, (m_width - m_spacing * (m_columns - 1)) / m_columns);
    QList<double> bottoms(m_columns, 0.0);
    for (int row = 0; row < count; ++row) {
        double ratio = m_aspectRole >= 0 ? m_source->index(row, 0).data(m_aspectRole).toDouble() : 0;
        // Written as a negation so that NaN is caught along with zero and negative ratios.
        if (!(ratio > 0))
            ratio = 4.0 / 3.0;
        const auto shortest = std::min_element(bottoms.begin(), bottoms.end());
        const int column = int(shortest - bottoms.begin());
        Tile& tile = m_tiles[row];
        tile.x = column * (columnWidth + m_spacing);
        tile.y = *shortest;
        tile.height = columnWidth / ratio;
        *shortest += tile.height + m_spacing;
    }
    const double height =
        count == 0 ? 0 : std::max(0.0, *std::max_element(bottoms.begin(), bottoms.end()) - m_spacing);
    // qFuzzyCompare is of no use against zero, which an empty gallery has, so both sides are
    // shifted by 1.
    if (!qFuzzyCompare(height + 1, m_contentHeight + 1))
        m_contentHeight = height;
    emit layoutChanged();
}

// The window's edges are inclusive: top 1000, height 800 and margin 400 keep tiles touching 600 to
// 2200.
void GalleryLayoutModel::updateShown(bool reset) {
    const double top = m_viewportTop - m_margin;
    const double bottom = m_viewportTop + m_viewportHeight + m_margin;
    QList<int> shown;
    for (int row = 0; row < m_tiles.size(); ++row) {
        const Tile& tile = m_tiles.at(row);
        if (tile.y + tile.height >= top && tile.y <= bottom)
            shown.append(row);
    }
    // After a relayout the same source row may have another place or another card, so comparing
    // row numbers would miss changes.
    if (reset) {
        beginResetModel();
        m_shown = std::move(shown);
        endResetModel();
        return;
    }
    if (shown == m_shown)
        return;
    // Removals first (from the end, so positions stay valid), then insertions in order.
    for (int i = int(m_shown.size()) - 1; i >= 0; --i) {
        // The search needs ascending rows, which the scan above yields.
        if (std::binary_search(shown.cbegin(), shown.cend(), m_shown.at(i)))
            continue;
        beginRemoveRows({}, i, i);
        m_shown.removeAt(i);
        endRemoveRows();
    }
    // What is left of m_shown is now an ordered subset of shown, so a mismatch means a missing
    // row. From {3, 4, 5} to {4, 5, 6}, 3 was removed and 6 goes in at position 2.
    for (int i = 0; i < shown.size(); ++i) {
        if (i < m_shown.size() && m_shown.at(i) == shown.at(i))
            continue;
        beginInsertRows({}, i, i);
        m_shown.insert(i, shown.at(i));
        endInsertRows();
    }
}

int GalleryLayoutModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant GalleryLayoutModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = m_shown.at(index.row());
    const Tile& tile = m_tiles.at(row);
    switch (role) {
    case TileXRole:
        return tile.x;
    case TileYRole:
        return tile.y;
    case TileHeightRole:
        return tile.height;
    default:
        return m_source != nullptr ? m_source->index(row, 0).data(role) : QVariant();
    }
}

QHash<int, QByteArray> GalleryLayoutModel::roleNames() const {
    QHash<int, QByteArray> names = m_source != nullptr ? m_source->roleNames() : QHash<int, QByteArray>{};
    names.insert(TileXRole, "tileX");
    names.insert(TileYRole, "tileY");
    names.insert(TileHeightRole, "tileHeight");
    return names;
}
