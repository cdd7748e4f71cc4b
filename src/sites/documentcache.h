#pragma once

#include "sites/documents.h"

#include "sites/inflighttable.h"

#include <QHash>
#include <functional>
#include <qcoro/qcorotask.h>

// A process-lifetime cache of fetched documents with a freshness window and a table of loads in
// flight: identical loads from every caller share one request; failures are not cached.
template <typename Value>
class DocumentCache {
public:
    using Clock = std::function<qint64()>;
    using Loader = std::function<QCoro::Task<Fetched<Value>>()>;

    // A load still unanswered after this long is presumed stalled: a forced load no longer waits
    // for it. Long enough not to duplicate a large document that is merely slow.
    static constexpr qint64 stalledAfterMs = 10000;

    struct Entry {
        Value value;
        qint64 fetchedAt = 0;
        quint64 loadId = 0; // order in which the loads started
    };

    DocumentCache(qint64 freshnessMs, Clock clock)
        : m_data(std::make_shared<Data>(Data{freshnessMs, std::move(clock), {}, {}, {}, 0})) {}

    [[nodiscard]] const Entry* entry(const QString& key) const {
        const auto it = m_data->entries.constFind(key);
        return it == m_data->entries.cend() ? nullptr : &*it;
    }

    [[nodiscard]] bool isFresh(const Entry& entry) const {
        return m_data->clock() - entry.fetchedAt < m_data->freshnessMs;
    }

    // A fresh entry answers at once unless forced; a load in flight is joined, also when forced,
    // unless it is stalled: then a forced load starts a new request that takes over.
    QCoro::Task<Fetched<Value>> load(QString key, bool force, Loader loader) {
        if (!force)
            if (const Entry* cached = entry(key); cached != nullptr && isFresh(*cached))
                co_return Fetched<Value>{cached->value, {}};
        // The data outlives the cache while a load runs, so a late answer never touches freed memory.
        std::shared_ptr<Data> data = m_data;
        const auto started = data->startedAt.constFind(key);
        const bool restart = force && data->inFlight.contains(key) && started != data->startedAt.cend() &&
                             data->clock() - *started >= stalledAfterMs;
        auto join = data->inFlight.join(
            key,
            [data, key, loader]() -> QCoro::Task<Fetched<Value>> {
                const quint64 loadId = ++data->lastLoadId;
                data->startedAt.insert(key, data->clock());
                auto load = loader();
                Fetched<Value> result = co_await load;
                // An answer of a superseded load that arrives last does not replace a newer copy.
                const auto stored = data->entries.constFind(key);
                if (result.ok() && (stored == data->entries.cend() || stored->loadId < loadId))
                    data->entries.insert(key, Entry{result.value, data->clock(), loadId});
                co_return result;
            },
            restart);
        co_return co_await join;
    }

private:
    struct Data {
        qint64 freshnessMs;
        Clock clock;
        QHash<QString, Entry> entries;
        QHash<QString, qint64> startedAt; // when the latest load of a key started
        InFlightTable<Fetched<Value>> inFlight;
        quint64 lastLoadId;
    };
    std::shared_ptr<Data> m_data;
};
