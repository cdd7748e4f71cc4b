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

    [[nodiscard]] bool contains(const QString& key) const { return m_pending->contains(key); }

    QCoro::Task<Value> join(QString key, Start start) {
        if (const auto running = m_pending->constFind(key); running != m_pending->cend()) {
            const QFuture<Value> future = *running;
            co_return co_await future;
        }
        std::shared_ptr<Pending> pending = m_pending;
        QPromise<Value> promise;
        promise.start();
        pending->insert(key, promise.future());
        auto task = start();
        Value value = co_await task;
        pending->remove(key);
        promise.addResult(value);
        promise.finish();
        co_return value;
    }

private:
    using Pending = QHash<QString, QFuture<Value>>;
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
};
