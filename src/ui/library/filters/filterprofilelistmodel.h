#pragma once

#include "ui/library/filters/filterprofile.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

struct FilterProfileRow {
    QString id;
    QString name;
    bool active = false;
    QString detail;
    bool operator==(const FilterProfileRow&) const = default;
};

// The saved profiles as rows of the Filters section's profiles box, in list order (newest first).
class FilterProfileListModel : public RowListModel<FilterProfileRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by an editor")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        ProfileIdRole = Qt::UserRole + 1, // "profileId": the profile's id
        ProfileNameRole,                  // "profileName": its display name
        ActiveRole,                       // "active": it is the active profile (the "Active" tag)
        DetailRole,                       // "detail": "3 rules · updated Mar 5, 02:07 PM" (local time)
    };

    explicit FilterProfileListModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return rowCount(); }
    void setProfiles(const QList<FilterProfile>& profiles, const std::optional<QString>& activeId);

    // "N rules · updated " and updatedAt as local short month, day, two-digit hour and minute.
    [[nodiscard]] static QString detailOf(const FilterProfile& profile);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
};
