/*
 * Serves the prepared posts of an open archive to QML by role, adding the "No." and "ID:" prefixes
 * and the text for a missing comment on the way out; the rows themselves hold the bare values.
 */
#include "ui/library/archives/archivepostlistmodel.h"

QVariant ArchivePostListModel::data(const QModelIndex& index, int role) const {
    const ArchivePostRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case NumberTextRole:
        return QStringLiteral("No.") + row->postNo;
    case PosterIdTextRole:
        return row->posterId.isEmpty() ? QString() : QStringLiteral("ID:") + row->posterId;
    case SubjectRole:
        return row->subject;
    case CommentRole:
        return row->comment.isEmpty() ? QStringLiteral("(no comment)") : row->comment;
    // Asks the row, not the shown text, so a post whose comment really reads "(no comment)" still
    // counts as having one.
    case HasCommentRole:
        return !row->comment.isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> ArchivePostListModel::roleNames() const {
    return {{NumberTextRole, "numberText"},
            {PosterIdTextRole, "posterIdText"},
            {SubjectRole, "subject"},
            {CommentRole, "comment"},
            {HasCommentRole, "hasComment"}};
}
