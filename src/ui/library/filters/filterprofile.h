#pragma once

#include <QString>
#include <boost/json/value.hpp>

// A saved copy of a rule set (FilterProfile), read leniently from its stored JSON.
class FilterProfile {
public:
    FilterProfile() = default;
    explicit FilterProfile(const boost::json::value& json);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] int ruleCount() const { return m_ruleCount; }
    [[nodiscard]] qint64 createdAt() const { return m_createdAt; }
    [[nodiscard]] qint64 updatedAt() const { return m_updatedAt; }

private:
    QString m_id;
    QString m_name;
    int m_ruleCount = 0;
    qint64 m_createdAt = 0;
    qint64 m_updatedAt = 0;
};
