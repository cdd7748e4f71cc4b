#pragma once

#include <QList>
#include <QString>
#include <boost/json/object.hpp>
#include <utility>

// All-time thread openings per board, in the order a saved JSON object keeps its members: ids that
// are plain non-negative integers ("3") first in numeric order, then the others in the order they
// were first counted. Ranking keeps this order among equal counts.
class BoardViewCounts {
public:
    using Entry = std::pair<QString, qint64>;

    // Counts that are not numbers read as 0.
    [[nodiscard]] static BoardViewCounts fromJson(const boost::json::object& object);
    [[nodiscard]] boost::json::object toJson() const;

    void increment(const QString& boardId);
    void clear() { m_entries.clear(); }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] const QList<Entry>& entries() const { return m_entries; }
    // The first `limit` boards by views, most first; equal counts keep the order above.
    [[nodiscard]] QList<Entry> top(qsizetype limit) const;

private:
    void insert(Entry entry);

    QList<Entry> m_entries;
};
