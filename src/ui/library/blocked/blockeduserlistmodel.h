#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QColor>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// What a blocked-users row shows, prepared once per entry.
struct BlockedUserRow {
    QString posterId;
    QString boardId;
    QString reason;
    QString initials;
    QString dateLine;
    QColor avatarColor;
    qint64 blockedAt = 0;

    [[nodiscard]] static BlockedUserRow of(const boost::json::object& blockedUser);
};

// The entries of the blocked-users store, newest first, for the blocked users view.
class BlockedUserListModel : public RowListModel<BlockedUserRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        PosterIdRole = Qt::UserRole + 1, ///< the blocked poster ID
        BoardIdRole,                     ///< board where the block was made ("g")
        ReasonRole,                      ///< the note given with the block; empty when none
        InitialsRole,                    ///< the first two characters of the ID, shown in the avatar
        AvatarColorRole,                 ///< the ID's colour (hsl(h, 50%, 45%)), the avatar's fill
        DateLineRole,  ///< "/g/ · 12/15/2026", then " · " and the reason when there is one
        BlockedAtRole, ///< when the block was made, epoch milliseconds
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
