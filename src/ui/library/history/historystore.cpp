/*
 * Keeps the list of read threads as JSON records, with a row model that mirrors it index by index.
 * Writing a thread stamps the time, then either replaces its record and reorders the list or puts
 * a new one in front and trims the end. Every edit must change records and rows alike and end in
 * changed(), which signals and saves. Lookups compare a key made of site, board and thread number
 * by walking the list.
 */
#include "ui/library/history/historystore.h"

#include "host/logging.h"
#include "ui/library/history/historylistmodel.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"

#include <algorithm>
#include <numeric>

const QString HistoryStore::storeName = QStringLiteral("ostrivane-history-v1");

HistoryStore::HistoryStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_clock(std::move(clock))
    , m_model(new HistoryListModel([this] { return m_clock(); }, this)) {}

HistoryStore::~HistoryStore() = default;

QVariantList HistoryStore::entries() const {
    return jsonvariant::toVariantList(m_entries);
}

QString HistoryStore::keyOf(const boost::json::object& entry) {
    return siteRecordKey(siteOf(entry), scalarTextAt(entry, "boardId"), scalarTextAt(entry, "threadNo"));
}

// Returns the first match, or -1. It builds a key for each record it passes, so the cost grows
// with the list, which is trimmed whenever a new thread is added.
qsizetype HistoryStore::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (keyOf(m_entries.at(i)) == key)
            return i;
    return -1;
}

void HistoryStore::addEntry(const QVariant& entry) {
    auto record = jsonvariant::objectOf(entry);
    if (!record) {
        qCWarning(lcStore) << "addEntry ignored a value that is not a record";
        return;
    }
    addEntry(std::move(*record));
}

void HistoryStore::addEntry(boost::json::object entry) {
    // Overwrites any timestamp the caller passed in, and comes before the row is built so that the
    // row shows the new time.
    entry["timestamp"] = m_clock();
    const qsizetype found = indexOf(keyOf(entry));
    if (found >= 0) {
        m_entries[found] = std::move(entry);
        sortAfterReplacing(found);
    } else {
        // The row is built before the entry is moved into the list; the other way round it would
        // read an emptied object.
        m_model->insertRowAt(0, HistoryRow::of(entry));
        m_entries.prepend(std::move(entry));
        if (m_entries.size() > maxEntries) {
            m_model->removeRowsAt(int(maxEntries), int(m_entries.size()) - 1);
            m_entries.resize(maxEntries);
        }
    }
    changed();
}

void HistoryStore::sortAfterReplacing(qsizetype replaced) {
    // Sorts indexes instead of records, so the result can be compared with a single move before
    // anything is changed. order[n] is the old index of the record that belongs at place n.
    QList<qsizetype> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
        return timeAt(m_entries.at(a), "timestamp") > timeAt(m_entries.at(b), "timestamp");
    });
    const qsizetype to = order.indexOf(replaced);

    // Usually only the replaced entry moves (the others were already in order): one row move keeps
    // the view's other rows. Anything else is a new order of the whole list.
    QList<qsizetype> oneMove(order.size());
    // Builds the order that moving just the replaced entry would give. Times 50, 40, 60 with index
    // 2 replaced sort to 2, 0, 1, which is the same as moving 2 to 0. Times 10, 30, 60 sort to 2,
    // 1, 0, while the single move gives 2, 0, 1, so the whole list is rebuilt; this can happen
    // because setState keeps the loaded order.
    std::iota(oneMove.begin(), oneMove.end(), 0);
    oneMove.move(replaced, to);
    if (order == oneMove) {
        m_entries.move(replaced, to);
        // The record has already moved, so its new content is read at the target index.
        m_model->moveRowTo(int(replaced), int(to), HistoryRow::of(m_entries.at(to)));
        return;
    }
    RecordList sorted;
    QList<HistoryRow> rows;
    sorted.reserve(order.size());
    rows.reserve(order.size());
    for (const qsizetype index : order) {
        // The row must be read before the next line moves the record out.
        rows.append(HistoryRow::of(m_entries.at(index)));
        sorted.append(std::move(m_entries[index]));
    }
    m_entries = std::move(sorted);
    m_model->resetRows(std::move(rows));
}

void HistoryStore::removeEntry(const QString& boardId, const QVariant& threadNo, const QString& site) {
    const QString key = siteRecordKey(site, boardId, scalarText(threadNo));
    bool removed = false;
    // Walks backwards so removals do not shift unvisited indexes, and goes on after a match
    // because a loaded list may hold the same thread more than once.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (keyOf(m_entries.at(i)) != key)
            continue;
        m_entries.removeAt(i);
        m_model->removeRowsAt(int(i), int(i));
        removed = true;
    }
    // Nothing is signalled or saved when no entry matched.
    if (removed)
        changed();
}

void HistoryStore::clearHistory() {
    m_entries.clear();
    m_model->removeAllRows();
    changed();
}

// The pointer refers into m_entries, so it must not be kept across a change to the list.
const boost::json::object* HistoryStore::entryOf(const QString& boardId, const QVariant& threadNo,
                                                 const QString& site) const {
    const qsizetype index = indexOf(siteRecordKey(site, boardId, scalarText(threadNo)));
    return index < 0 ? nullptr : &m_entries.at(index);
}

QVariant HistoryStore::getEntry(const QString& boardId, const QVariant& threadNo, const QString& site) const {
    const boost::json::object* entry = entryOf(boardId, threadNo, site);
    // A missing entry gives an explicit null and not an invalid QVariant, which QML would see as
    // undefined.
    return entry == nullptr ? QVariant::fromValue(nullptr) : jsonvariant::toVariant(*entry);
}

boost::json::object HistoryStore::state() const {
    return {{"entries", recordArray(m_entries)}};
}

// Shortens only the state passed in; the list in memory keeps its length.
boost::json::object HistoryStore::partialize(boost::json::object state) const {
    if (auto* entries = state.if_contains("entries"); entries != nullptr && entries->is_array())
        if (auto& list = entries->get_array(); list.size() > size_t(maxEntries))
            list.resize(size_t(maxEntries));
    return state;
}

// Keeps the given order and length, without sorting or trimming, and emits the signal directly so
// that taking over a state does not save it again.
void HistoryStore::setState(boost::json::object next) {
    m_entries = recordsAt(next, "entries", storeName);
    QList<HistoryRow> rows;
    rows.reserve(m_entries.size());
    for (const auto& entry : std::as_const(m_entries))
        rows.append(HistoryRow::of(entry));
    m_model->resetRows(std::move(rows));
    emit entriesChanged();
}

void HistoryStore::changed() {
    emit entriesChanged();
    saveState();
}
