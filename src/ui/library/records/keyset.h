#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The keys of a store's list for look-ups in constant time, kept in step with the list: a key
// shared by several records (possible in stored or imported lists) stays until its last record
// goes.
class KeySet {
public:
    void add(const QString& key) { ++m_counts[key]; }
    void remove(const QString& key) {
        const auto it = m_counts.find(key);
        if (it != m_counts.end() && --it.value() <= 0)
            m_counts.erase(it);
    }
    void clear() { m_counts.clear(); }
    [[nodiscard]] bool contains(const QString& key) const { return m_counts.contains(key); }
    [[nodiscard]] qsizetype size() const { return m_counts.size(); }
    [[nodiscard]] QStringList keys() const { return m_counts.keys(); }

private:
    QHash<QString, int> m_counts;
};
