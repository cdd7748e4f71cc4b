/*
 * Turns saved profiles into finished display rows and serves them to QML by role. setProfiles
 * formats each detail text up front and hands the whole list to syncKeyedRows, with the profile id
 * as the key, so data only reads ready fields.
 */
#include "ui/library/filters/filterprofilelistmodel.h"

#include "ui/viewstate/rowsync.h"

#include <QDateTime>
#include <QLocale>

FilterProfileListModel::FilterProfileListModel(QObject* parent)
    : RowListModel(parent) {}

QString FilterProfileListModel::detailOf(const FilterProfile& profile) {
    // The short US English form the program's other dates use: "Mar 5, 02:07 PM".
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The stored time counts milliseconds since the epoch and becomes local time here, so 0 shows
    // as a date around 1 January 1970.
    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(profile.updatedAt());
    return QStringLiteral("%1 rules · updated %2")
        .arg(profile.ruleCount())
        .arg(english.toString(updated, QStringLiteral("MMM d, hh:mm AP")));
}

void FilterProfileListModel::setProfiles(const QList<FilterProfile>& profiles,
                                         const std::optional<QString>& activeId) {
    QList<FilterProfileRow> rows;
    rows.reserve(profiles.size());
    // An empty activeId equals no profile id, so without an active profile no row is marked.
    for (const FilterProfile& profile : profiles)
        rows.append({profile.id(), profile.name(), activeId == profile.id(), detailOf(profile)});

    const int countBefore = rowCount();
    syncKeyedRows(*this, rows, [](const FilterProfileRow& row) { return row.id; });
    // Replacing one profile by another leaves the count alone, so count bindings are not woken.
    if (rowCount() != countBefore)
        emit countChanged();
}

QVariant FilterProfileListModel::data(const QModelIndex& index, int role) const {
    const FilterProfileRow* found = rowAt(index);
    if (found == nullptr)
        return {};
    const FilterProfileRow& row = *found;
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
