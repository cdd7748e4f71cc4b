#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QStringList>
#include <functional>

namespace rowsync {

// The rows with the same keys at both ends of two key lists.
struct KeptEnds {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
};

[[nodiscard]] inline KeptEnds keptEnds(const QStringList& before, const QStringList& after) {
    KeptEnds ends;
    const qsizetype common = std::min(before.size(), after.size());
    while (ends.prefix < common && before.at(ends.prefix) == after.at(ends.prefix))
        ++ends.prefix;
    while (ends.suffix < common - ends.prefix &&
           before.at(before.size() - 1 - ends.suffix) == after.at(after.size() - 1 - ends.suffix))
        ++ends.suffix;
    return ends;
}

template <typename Row, typename Same>
void apply(RowListModel<Row>& model, const QStringList& before, const QStringList& after,
           const QList<Row>& next, Same same) {
    const KeptEnds ends = keptEnds(before, after);
    const qsizetype removed = before.size() - ends.prefix - ends.suffix;
    if (removed > 0)
        model.removeRowsAt(int(ends.prefix), int(ends.prefix + removed - 1));
    const qsizetype inserted = after.size() - ends.prefix - ends.suffix;
    for (qsizetype i = 0; i < inserted; ++i)
        model.insertRowAt(int(ends.prefix + i), next.at(ends.prefix + i));
    for (qsizetype i = 0; i < next.size(); ++i)
        if (!same(model.rows().at(i), next.at(i)))
            model.moveRowTo(int(i), int(i), next.at(i));
}

} // namespace rowsync

// Brings a list model to a new list of keyed rows without a reset, so a reader keeps their place and
// a view its delegates: the rows with the same keys at both ends stay (changed ones are rewritten in
// place), the rows between are removed and inserted. `same` tells whether a row shows unchanged.
template <typename Row, typename KeyOf, typename Same = std::equal_to<Row>>
void syncKeyedRows(RowListModel<Row>& model, const QList<Row>& next, KeyOf keyOf, Same same = {}) {
    QStringList before;
    before.reserve(model.rows().size());
    for (const Row& row : model.rows())
        before.append(keyOf(row));
    QStringList after;
    after.reserve(next.size());
    for (const Row& row : next)
        after.append(keyOf(row));
    rowsync::apply(model, before, after, next, same);
}

// The same for rows without keys, by position: changed rows are rewritten, rows beyond the new
// count removed and new ones appended.
template <typename Row>
void syncRows(RowListModel<Row>& model, const QList<Row>& next) {
    const qsizetype common = std::min(model.rows().size(), next.size());
    // The rows past the shorter list get keys that never match, so they go or come at the end.
    QStringList before;
    for (qsizetype i = 0; i < model.rows().size(); ++i)
        before.append(i < common ? QString::number(i) : QStringLiteral("-%1").arg(i));
    QStringList after;
    for (qsizetype i = 0; i < next.size(); ++i)
        after.append(i < common ? QString::number(i) : QStringLiteral("+%1").arg(i));
    rowsync::apply(model, before, after, next, std::equal_to<Row>());
}
