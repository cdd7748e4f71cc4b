#pragma once

#include <QStringList>

// How a keyed list changed, for list models that must not reset under a reader: the rows with the same
// keys at both ends are kept (and updated in place); only the rows between them are removed and
// inserted.
struct RowDiff {
    qsizetype prefix = 0;
    qsizetype suffix = 0;

    [[nodiscard]] static RowDiff between(const QStringList& before, const QStringList& after) {
        RowDiff diff;
        const qsizetype common = std::min(before.size(), after.size());
        while (diff.prefix < common && before.at(diff.prefix) == after.at(diff.prefix))
            ++diff.prefix;
        while (diff.suffix < common - diff.prefix &&
               before.at(before.size() - 1 - diff.suffix) == after.at(after.size() - 1 - diff.suffix))
            ++diff.suffix;
        return diff;
    }
};
