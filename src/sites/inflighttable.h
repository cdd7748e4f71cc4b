#pragma once

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

// Loads in flight by key: a caller asking for a key that is already loading joins that load
// instead of starting a second one. The table's state outlives it while a load runs, so a late
// answer never touches freed memory.
template <typename Value>
class InFlightTable {
public:
    using Start = std::function<QCoro::Task<Value>()>;

    [[nodiscard]] bool contains(const QString& key) const { return m_pending->loads.contains(key); }

    // With `restart`, a load already running is not joined: a new one takes the key over, and
    // callers waiting for the old one still get its answer.
    QCoro::Task<Value> join(QString key, Start start, bool restart = false) {
        if (!restart)
            if (const auto running = m_pending->loads.constFind(key); running != m_pending->loads.cend()) {
                const QFuture<Value> future = running->future;
                co_return co_await future;
            }
        std::shared_ptr<Pending> pending = m_pending;
        const quint64 id = ++pending->lastId;
        QPromise<Value> promise;
        promise.start();
        pending->loads.insert(key, {id, promise.future()});
        auto task = start();
        Value value = co_await task;
        // A load that was taken over leaves its successor's entry alone.
        if (const auto entry = pending->loads.constFind(key);
            entry != pending->loads.cend() && entry->id == id)
            pending->loads.erase(entry);
        promise.addResult(value);
        promise.finish();
        co_return value;
    }

private:
    struct Load {
        quint64 id = 0;
        QFuture<Value> future;
    };
    struct Pending {
        QHash<QString, Load> loads;
        quint64 lastId = 0;
    };
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
};
