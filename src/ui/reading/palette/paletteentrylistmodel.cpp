/*
 * Holds the palette's rows, with the selection mark stored in the rows themselves. A new list
 * enters through setEntries, which stamps the marks and then syncs by key, while a mere move of
 * the selection goes through select and rewrites only rows whose mark differs. Views read through
 * data, which works out the badge and the two labels on request from the board id and thread
 * number.
 */
#include "ui/reading/palette/paletteentrylistmodel.h"

#include "ui/viewstate/rowsync.h"

void PaletteEntryListModel::setEntries(QList<PaletteEntry> entries, int selected) {
    // Overwrites any mark the caller left; an index outside the list leaves no row marked.
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i].selected = i == selected;
    // The key leaves the mark out, so a row that only gains or loses it still matches its old
    // self.
    syncKeyedRows(*this, entries, [](const PaletteEntry& entry) { return entry.key; });
}

void PaletteEntryListModel::select(int row) {
    for (int i = 0; i < rowCount(); ++i) {
        const bool selected = i == row;
        // Going from row 2 to row 5 rewrites just those two; a row of -1 only clears the mark.
        if (rows().at(i).selected == selected)
            continue;
        PaletteEntry changed = rows().at(i);
        changed.selected = selected;
        moveRowTo(i, i, std::move(changed));
    }
}

QVariant PaletteEntryListModel::data(const QModelIndex& index, int role) const {
    const PaletteEntry* entry = rowAt(index);
    if (entry == nullptr)
        return {};
    switch (role) {
    case KeyRole:
        return entry->key;
    case KindRole:
        return entry->kind;
    case EntryIdRole:
        return entry->id;
    case LabelRole:
        return entry->label;
    case DetailRole:
        return entry->detail;
    case IconRole:
        return entry->icon;
    case BoardIdRole:
        return entry->boardId;
    case ThreadNoRole:
        return entry->threadNo;
    case BadgeRole:
        // A one-letter id is no problem for left(2): "g" gives "G", and "news" gives "NE".
        return entry->boardId.left(2).toUpper();
    case BoardLabelRole:
        return entry->boardId.isEmpty() ? QString() : u'/' + entry->boardId + u'/';
    case ThreadLabelRole:
        return entry->threadNo > 0 ? QStringLiteral("No.%1").arg(entry->threadNo) : QString();
    case SelectedRole:
        return entry->selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> PaletteEntryListModel::roleNames() const {
    return {{KeyRole, "entryKey"},
            {KindRole, "kind"},
            {EntryIdRole, "entryId"},
            {LabelRole, "label"},
            {DetailRole, "detail"},
            {IconRole, "icon"},
            {BoardIdRole, "boardId"},
            {ThreadNoRole, "threadNo"},
            {BadgeRole, "badge"},
            {BoardLabelRole, "boardLabel"},
            {ThreadLabelRole, "threadLabel"},
            {SelectedRole, "selected"}};
}
