#pragma once

#include "ui/library/filters/filterprofile.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

// The saved profiles as rows of the Filters section's profiles box, in list order (newest first).
class FilterProfileListModel : public QAbstractListModel {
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

    [[nodiscard]] int count() const { return int(m_profiles.size()); }
    void setProfiles(const QList<FilterProfile>& profiles, const std::optional<QString>& activeId);

    // "N rules · updated " and updatedAt as local short month, day, two-digit hour and minute.
    [[nodiscard]] static QString detailOf(const FilterProfile& profile);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row {
        QString id;
        QString name;
        bool active = false;
        QString detail;
        bool operator==(const Row&) const = default;
    };

    QList<Row> m_profiles;
};
