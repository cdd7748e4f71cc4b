#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One bar of the daily activity chart, prepared for the view.
struct StatsDayRow {
    QString dateKey;
    QString dayLabel;
    QString weekdayLabel;
    double fraction = 0;
    QString valueText;
    QString toolTip;
    bool isToday = false;

    friend bool operator==(const StatsDayRow&, const StatsDayRow&) = default;
};

// The last days of activity, oldest first, as bars of the stats view's chart.
class StatsDayListModel : public RowListModel<StatsDayRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        DateKeyRole = Qt::UserRole + 1, ///< the day's key ("2024-03-05")
        DayLabelRole,                   ///< day of the month under the bar ("5")
        WeekdayLabelRole,               ///< short weekday under the day ("Tue")
        FractionRole,                   ///< bar height as a share of the axis, 0 to 1
        ValueTextRole,                  ///< the day's value in the chart's metric ("12", "1h 5m"); "" for 0
        ToolTipRole,                    ///< "Tue, Mar 5: 12 threads, 3 boards, 1h 5m"
        IsTodayRole,                    ///< true for the last bar, today
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
