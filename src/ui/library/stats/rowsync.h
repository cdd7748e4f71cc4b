#pragma once

#include "ui/library/common/rowlistmodel.h"

#include <QList>

// Brings a model's rows to `next` in place: changed rows are rewritten, rows beyond the new count
// removed and new ones appended, so a view keeps its delegates while counts move.
template <typename Row>
void syncRows(RowListModel<Row>& model, QList<Row> next) {
    const int common = int(std::min(model.rows().size(), next.size()));
    for (int i = 0; i < common; ++i)
        if (!(model.rows().at(i) == next.at(i)))
            model.moveRowTo(i, i, std::move(next[i]));
    if (model.rows().size() > next.size())
        model.removeRowsAt(int(next.size()), int(model.rows().size()) - 1);
    for (int i = common; i < next.size(); ++i)
        model.insertRowAt(i, std::move(next[i]));
}
