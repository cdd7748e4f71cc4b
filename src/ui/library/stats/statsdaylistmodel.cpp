/*
 * Serves the chart's prepared day rows to QML by role. Values are returned as stored in the row,
 * since formatting and scaling happen before the rows reach the model.
 */
#include "ui/library/stats/statsdaylistmodel.h"

QVariant StatsDayListModel::data(const QModelIndex& index, int role) const {
    // An index without a row gives an invalid QVariant, as does an unknown role.
    const StatsDayRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case DateKeyRole:
        return row->dateKey;
    case DayLabelRole:
        return row->dayLabel;
    case WeekdayLabelRole:
        return row->weekdayLabel;
    case FractionRole:
        return row->fraction;
    case ValueTextRole:
        return row->valueText;
    case ToolTipRole:
        return row->toolTip;
    case IsTodayRole:
        return row->isToday;
    default:
        return {};
    }
}

// QML delegates bind to these names, so renaming one here breaks its bindings there; a new role
// needs an entry here and a case in data().
QHash<int, QByteArray> StatsDayListModel::roleNames() const {
    return {{DateKeyRole, "dateKey"},   {DayLabelRole, "dayLabel"},   {WeekdayLabelRole, "weekdayLabel"},
            {FractionRole, "fraction"}, {ValueTextRole, "valueText"}, {ToolTipRole, "toolTip"},
            {IsTodayRole, "isToday"}};
}
