/*
 * Keeps view counts per board in one ordered list, which serves as both storage and saved order.
 * Loading and first-time counting go through the same insertion, which places index-like ids by
 * number and appends the others. Ranking sorts a copy, so the kept order survives it. Ids are
 * found by linear search.
 */
#include "ui/library/stats/boardviewcounts.h"

#include <algorithm>
#include <optional>

namespace {

// The numeric value of an id that a JSON object orders as an array index ("0", "42"; not "042").
std::optional<quint32> arrayIndexOf(const QString& id) {
    // "0" is an index, but "00" and "042" are plain text ids: a leading zero would not survive a
    // round trip through a number.
    if (id.isEmpty() || (id.size() > 1 && id.front() == QLatin1Char('0')))
        return std::nullopt;
    for (const QChar c : id)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // An all-digit id can still be too long for 64 bits, which toULongLong reports through ok. The
    // bound is the largest array index in JavaScript, 2^32 - 2; "4294967295" is therefore ordered
    // as text.
    bool ok = false;
    const qulonglong value = id.toULongLong(&ok);
    if (!ok || value > 4294967294ULL)
        return std::nullopt;
    return quint32(value);
}

// Fractions are cut toward zero, so 2.9 counts as 2.
qint64 countOf(const boost::json::value& value) {
    if (value.is_int64())
        return value.get_int64();
    if (value.is_uint64())
        return qint64(value.get_uint64());
    if (value.is_double())
        return qint64(value.get_double());
    return 0;
}

} // namespace

BoardViewCounts BoardViewCounts::fromJson(const boost::json::object& object) {
    BoardViewCounts counts;
    for (const auto& member : object)
        counts.insert({QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                       countOf(member.value())});
    return counts;
}

boost::json::object BoardViewCounts::toJson() const {
    boost::json::object object;
    object.reserve(size_t(m_entries.size()));
    for (const auto& [id, views] : m_entries)
        object[id.toStdString()] = views;
    return object;
}

// A known board is counted in place and keeps its position; a new one enters with 1 at the
// position its id calls for.
void BoardViewCounts::increment(const QString& boardId) {
    for (auto& entry : m_entries) {
        if (entry.first == boardId) {
            ++entry.second;
            return;
        }
    }
    insert({boardId, 1});
}

void BoardViewCounts::insert(Entry entry) {
    const auto index = arrayIndexOf(entry.first);
    qsizetype at = m_entries.size();
    if (index) {
        // Before the first id that is not an index or is a greater index.
        at = 0;
        // Indexes stand ahead of text ids, so the first text id ends the search. With "3", "10",
        // "g" in the list, "5" stops at "10" and goes in at position 1.
        while (at < m_entries.size()) {
            const auto other = arrayIndexOf(m_entries.at(at).first);
            if (!other || *other > *index)
                break;
            ++at;
        }
    }
    // A repeated id keeps its old position, and the one found above goes unused.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == entry.first) { // a repeated member: the last value wins
            m_entries[i].second = entry.second;
            return;
        }
    }
    m_entries.insert(at, std::move(entry));
}

QList<BoardViewCounts::Entry> BoardViewCounts::top(qsizetype limit) const {
    QList<Entry> ranked = m_entries;
    // The sort has to be stable, or boards with equal counts could swap places between calls.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Entry& a, const Entry& b) { return a.second > b.second; });
    if (ranked.size() > limit)
        ranked.resize(limit);
    return ranked;
}
