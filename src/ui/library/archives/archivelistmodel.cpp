/*
 * Prepares the rows of the archive list and serves them to QML by role. ArchiveRow::of turns a
 * snapshot record into finished texts once, so data only hands out stored fields and does no
 * formatting while the view scrolls.
 */
#include "ui/library/archives/archivelistmodel.h"

#include "host/json.h"
#include "sites/textformat.h"
#include "ui/library/records/librarytext.h"

// selected is part of the row, so a moved selection shows only after the rows are built again. The
// detail pane's texts come from here too, which keeps them equal to the list's.
ArchiveRow ArchiveRow::of(const boost::json::object& snapshot, bool selected) {
    ArchiveRow row;
    row.snapshotId = scalarTextAt(snapshot, "id");
    row.label = boardLabel(scalarTextAt(snapshot, "boardId")) + QStringLiteral(" No.") +
                scalarTextAt(snapshot, "threadNo");
    row.postsText = QString::number(json::integerAt(snapshot, "postCount")) + QStringLiteral(" posts");
    row.title = drawnField(scalarTextAt(snapshot, "title"));
    row.snippet = drawnField(scalarTextAt(snapshot, "snippet"));
    row.savedText = QStringLiteral("Saved ") + localDateTimeText(timeAt(snapshot, "savedAt"));
    row.selected = selected;
    return row;
}

// An index without a row, or a role not listed, gives an invalid QVariant.
QVariant ArchiveListModel::data(const QModelIndex& index, int role) const {
    const ArchiveRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case SnapshotIdRole:
        return row->snapshotId;
    case LabelRole:
        return row->label;
    case PostsTextRole:
        return row->postsText;
    case TitleRole:
        return row->title;
    case SnippetRole:
        return row->snippet;
    case SavedTextRole:
        return row->savedText;
    case SelectedRole:
        return row->selected;
    default:
        return {};
    }
}

// QML delegates bind to these names. A new role needs an entry here as well as its case in data.
QHash<int, QByteArray> ArchiveListModel::roleNames() const {
    return {{SnapshotIdRole, "snapshotId"}, {LabelRole, "label"},     {PostsTextRole, "postsText"},
            {TitleRole, "title"},           {SnippetRole, "snippet"}, {SavedTextRole, "savedText"},
            {SelectedRole, "selected"}};
}
