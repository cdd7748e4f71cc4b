#pragma once

#include "ui/sites/documents.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <functional>
#include <qcoro/qcorofuture.h>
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
    [[nodiscard]] bool isInFlight(const QString& key) const { return m_data->inFlight.contains(key); }

    // A fresh entry answers at once unless forced; a load in flight is joined even when forced.
    QCoro::Task<Fetched<Value>> load(QString key, bool force, Loader loader) {
        if (!force)
            if (const Entry* cached = entry(key); cached != nullptr && isFresh(*cached))
                co_return Fetched<Value>{cached->value, {}};
        if (const auto pending = m_data->inFlight.constFind(key); pending != m_data->inFlight.cend()) {
            const QFuture<Fetched<Value>> future = *pending;
            co_return co_await future;
        }
        // The data outlives the cache while a load runs, so a late answer never touches freed memory.
        std::shared_ptr<Data> data = m_data;
        QPromise<Fetched<Value>> promise;
        promise.start();
        data->inFlight.insert(key, promise.future());
        auto load = loader();
        Fetched<Value> result = co_await load;
        if (result.ok())
            data->entries.insert(key, Entry{result.value, data->clock()});
        data->inFlight.remove(key);
        promise.addResult(result);
        promise.finish();
        co_return result;
    }

private:
    struct Data {
        qint64 freshnessMs;
        Clock clock;
        QHash<QString, Entry> entries;
        QHash<QString, QFuture<Fetched<Value>>> inFlight;
    };
    std::shared_ptr<Data> m_data;
};
