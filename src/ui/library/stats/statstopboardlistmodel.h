#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One line of the top boards, prepared for the view.
struct StatsTopBoardRow {
    QString boardId;
    QString rankText;
    QString viewsText;
    double fraction = 0;
    QString linkPath;

    friend bool operator==(const StatsTopBoardRow&, const StatsTopBoardRow&) = default;
};

// The most viewed boards, most first, as horizontal bars of the stats view.
class StatsTopBoardListModel : public RowListModel<StatsTopBoardRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        BoardIdRole = Qt::UserRole + 1, ///< board id ("g")
        RankTextRole,                   ///< position and board: "1. /g/"
        ViewsTextRole,                  ///< "12 views"
        FractionRole,                   ///< bar length as a share of the most viewed board's, 0 to 1
        LinkPathRole,                   ///< the board's route ("/board/g")
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
