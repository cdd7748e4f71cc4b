#pragma once

#include "ui/library/common/rowlistmodel.h"
#include "ui/library/filters/rowdiff.h"

#include <QStringList>

// Brings a RowListModel to a new list of keyed rows without a reset: the rows with the same keys at
// both ends stay (changed ones are updated in place), the rows between are removed and inserted. A
// reader keeps its place when hits arrive at the top or a row changes.
template <typename Row, typename KeyOf>
void syncKeyedRows(RowListModel<Row>& model, const QList<Row>& next, KeyOf keyOf) {
    QStringList before;
    before.reserve(model.rows().size());
    for (const Row& row : model.rows())
        before.append(keyOf(row));
    QStringList after;
    after.reserve(next.size());
    for (const Row& row : next)
        after.append(keyOf(row));
    const RowDiff diff = RowDiff::between(before, after);
    const qsizetype removed = before.size() - diff.prefix - diff.suffix;
    if (removed > 0)
        model.removeRowsAt(int(diff.prefix), int(diff.prefix + removed - 1));
    const qsizetype inserted = after.size() - diff.prefix - diff.suffix;
    for (qsizetype i = 0; i < inserted; ++i)
        model.insertRowAt(int(diff.prefix + i), next.at(diff.prefix + i));
    for (qsizetype i = 0; i < next.size(); ++i)
        if (!(model.rows().at(i) == next.at(i)))
            model.moveRowTo(int(i), int(i), next.at(i));
}
