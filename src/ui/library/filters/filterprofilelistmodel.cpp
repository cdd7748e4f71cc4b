#include "ui/library/filters/filterprofilelistmodel.h"

#include "ui/library/filters/rowdiff.h"

#include <QDateTime>
#include <QLocale>

FilterProfileListModel::FilterProfileListModel(QObject* parent)
    : QAbstractListModel(parent) {}

QString FilterProfileListModel::detailOf(const FilterProfile& profile) {
    // The short US English form the program's other dates use: "Mar 5, 02:07 PM".
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(profile.updatedAt());
    return QStringLiteral("%1 rules · updated %2")
        .arg(profile.ruleCount())
        .arg(english.toString(updated, QStringLiteral("MMM d, hh:mm AP")));
}

void FilterProfileListModel::setProfiles(const QList<FilterProfile>& profiles,
                                         const std::optional<QString>& activeId) {
    QList<Row> rows;
    rows.reserve(profiles.size());
    for (const FilterProfile& profile : profiles)
        rows.append({profile.id(), profile.name(), activeId == profile.id(), detailOf(profile)});

    const qsizetype countBefore = m_profiles.size();
    QStringList before;
    for (const Row& row : std::as_const(m_profiles))
        before.append(row.id);
    QStringList after;
    for (const Row& row : std::as_const(rows))
        after.append(row.id);
    const RowDiff diff = RowDiff::between(before, after);
    const qsizetype removed = m_profiles.size() - diff.prefix - diff.suffix;
    if (removed > 0) {
        beginRemoveRows({}, int(diff.prefix), int(diff.prefix + removed - 1));
        m_profiles.remove(diff.prefix, removed);
        endRemoveRows();
    }
    const qsizetype inserted = rows.size() - diff.prefix - diff.suffix;
    if (inserted > 0) {
        beginInsertRows({}, int(diff.prefix), int(diff.prefix + inserted - 1));
        for (qsizetype i = 0; i < inserted; ++i)
            m_profiles.insert(diff.prefix + i, rows.at(diff.prefix + i));
        endInsertRows();
    }
    for (qsizetype row = 0; row < m_profiles.size(); ++row) {
        if (m_profiles.at(row) == rows.at(row))
            continue;
        m_profiles[row] = rows.at(row);
        emit dataChanged(index(int(row)), index(int(row)));
    }
    if (m_profiles.size() != countBefore)
        emit countChanged();
}

int FilterProfileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_profiles.size());
}

QVariant FilterProfileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_profiles.at(index.row());
    switch (role) {
    case ProfileIdRole:
        return row.id;
    case ProfileNameRole:
        return row.name;
    case ActiveRole:
        return row.active;
    case DetailRole:
        return row.detail;
    default:
        return {};
    }
}

QHash<int, QByteArray> FilterProfileListModel::roleNames() const {
    return {{ProfileIdRole, "profileId"},
            {ProfileNameRole, "profileName"},
            {ActiveRole, "active"},
            {DetailRole, "detail"}};
}
