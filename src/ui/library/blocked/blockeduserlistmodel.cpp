/*
 * Turns stored block records into display rows and serves them to QML by role. The row factory
 * works out the texts and the colour once, when a row is built, so data() only hands out finished
 * fields and never touches the JSON.
 */
#include "ui/library/blocked/blockeduserlistmodel.h"

#include "ui/library/blocked/posteridcolor.h"
#include "ui/library/records/librarytext.h"

BlockedUserRow BlockedUserRow::of(const boost::json::object& blockedUser) {
    BlockedUserRow row;
    row.posterId = scalarTextAt(blockedUser, "id");
    row.boardId = scalarTextAt(blockedUser, "boardId");
    row.reason = scalarTextAt(blockedUser, "reason");
    row.blockedAt = timeAt(blockedUser, "blockedAt");
    // An ID shorter than two characters gives what there is, and an empty ID gives empty initials.
    row.initials = row.posterId.left(2);
    row.avatarColor = posterIdColor(row.posterId);
    // The date text is fixed when the row is built; the reason is joined on only if there is one,
    // so no separator is left dangling.
    row.dateLine = ::boardLabel(row.boardId) + QStringLiteral(" · ") + localDateText(row.blockedAt);
    if (!row.reason.isEmpty())
        row.dateLine += QStringLiteral(" · ") + row.reason;
    return row;
}

QVariant BlockedUserListModel::data(const QModelIndex& index, int role) const {
    const BlockedUserRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case PosterIdRole:
        return row->posterId;
    case BoardIdRole:
        return row->boardId;
    case ReasonRole:
        return row->reason;
    case InitialsRole:
        return row->initials;
    case AvatarColorRole:
        return row->avatarColor;
    case DateLineRole:
        return row->dateLine;
    case BlockedAtRole:
        return row->blockedAt;
    default:
        return {};
    }
}

QHash<int, QByteArray> BlockedUserListModel::roleNames() const {
    return {{PosterIdRole, "posterId"},  {BoardIdRole, "boardId"},         {ReasonRole, "reason"},
            {InitialsRole, "initials"},  {AvatarColorRole, "avatarColor"}, {DateLineRole, "dateLine"},
            {BlockedAtRole, "blockedAt"}};
}
