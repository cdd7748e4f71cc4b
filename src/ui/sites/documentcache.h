#pragma once

#include "ui/sites/documents.h"

#include "ui/sites/inflighttable.h"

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

    struct Entry {
        Value value;
        qint64 fetchedAt = 0;
    };

    DocumentCache(qint64 freshnessMs, Clock clock)
        : m_data(std::make_shared<Data>(Data{freshnessMs, std::move(clock), {}, {}})) {}

    [[nodiscard]] const Entry* entry(const QString& key) const {
        const auto it = m_data->entries.constFind(key);
        return it == m_data->entries.cend() ? nullptr : &*it;
    }

    [[nodiscard]] bool isFresh(const Entry& entry) const {
        return m_data->clock() - entry.fetchedAt < m_data->freshnessMs;
    }

    // A fresh entry answers at once unless forced; a load in flight is joined even when forced.
    QCoro::Task<Fetched<Value>> load(QString key, bool force, Loader loader) {
        if (!force)
            if (const Entry* cached = entry(key); cached != nullptr && isFresh(*cached))
                co_return Fetched<Value>{cached->value, {}};
        // The data outlives the cache while a load runs, so a late answer never touches freed memory.
        std::shared_ptr<Data> data = m_data;
        auto join = data->inFlight.join(key, [data, key, loader]() -> QCoro::Task<Fetched<Value>> {
            auto load = loader();
            Fetched<Value> result = co_await load;
            if (result.ok())
                data->entries.insert(key, Entry{result.value, data->clock()});
            co_return result;
        });
        co_return co_await join;
    }

private:
    struct Data {
        qint64 freshnessMs;
        Clock clock;
        QHash<QString, Entry> entries;
        InFlightTable<Fetched<Value>> inFlight;
    };
    std::shared_ptr<Data> m_data;
};
