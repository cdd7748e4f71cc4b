/*
 * Reads and writes named texts in one key-value file that is opened by the first operation needing
 * it. Each public operation wraps its work in a closure and awaits the future from whenOpen, which
 * runs the closure at once or queues it while the file loads. runOpen settles the state and then
 * drains the queue; the destructor answers whatever is still queued as failed. The closures check
 * the state themselves, so a failed load needs no separate path.
 */
#include "storage/persistenceadapter.h"

#include "host/hostbridge.h"
#include "host/localstorage.h"
#include "host/logging.h"

#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

const QString PersistenceAdapter::appDataFileName = QStringLiteral("app-data.json");

namespace {

// The value an operation answers when the adapter ends before the file has loaded.
template <typename T>
T abandoned() {
    // A read has to carry an error text, or it would look like an absent entry; for the bool
    // operations T{} is already false, their failure answer.
    if constexpr (std::is_same_v<T, StorageRead>)
        return StorageRead{std::nullopt, QStringLiteral("The storage was closed")};
    else
        return T{};
}

} // namespace

PersistenceAdapter::PersistenceAdapter(HostBridge* bridge, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge) {}

PersistenceAdapter::~PersistenceAdapter() {
    // Operations still waiting for the file answer "failed" (their awaiters may outlive us).
    const auto queue = std::exchange(m_queue, {});
    // Passing false fulfils the promise without calling the operation, so the `this` captured in
    // it is not used during destruction.
    for (const auto& op : queue)
        op(false);
}

template <typename T>
QFuture<T> PersistenceAdapter::whenOpen(std::function<T()> op) {
    // QPromise can only be moved, while std::function needs a copyable callable, so the queued
    // closure shares the promise through a pointer.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    // Failed counts as settled too: the operation runs at once and reports the failure through its
    // own state check.
    if (m_state == StoreState::Ready || m_state == StoreState::Failed) {
        promise->addResult(op());
        promise->finish();
        return future;
    }
    // Queued before openStore is called: a load that ended without suspending would drain the
    // queue at once and miss an operation added afterwards.
    m_queue.append([promise, op = std::move(op)](bool run) {
        promise->addResult(run ? op() : abandoned<T>());
        promise->finish();
    });
    openStore();
    return future;
}

void PersistenceAdapter::openStore() {
    if (m_state != StoreState::NotOpened)
        return;
    // Leaving NotOpened before the load starts makes further calls queue up instead of opening the
    // file a second time.
    m_state = StoreState::Opening;
    runOpen();
}

QCoro::Task<> PersistenceAdapter::runOpen() {
    QPointer<PersistenceAdapter> self(this);
    // The bridge is not null here, because every public operation returns early for the null
    // storage before reaching whenOpen.
    auto load = m_bridge->kvLoad(appDataFileName);
    const bool ok = co_await load;
    if (self == nullptr)
        co_return;
    // The state must be settled before the queue is drained, since the queued operations read it
    // to decide between working and failing.
    if (ok) {
        m_state = StoreState::Ready;
    } else {
        m_state = StoreState::Failed;
        m_storeError = m_bridge->kvLoadError(appDataFileName);
        if (m_storeError.isEmpty())
            m_storeError = QStringLiteral("The app-data file could not be loaded");
        qCWarning(lcStore)
            << "app-data file unusable in this run; stores keep their defaults and are not saved:"
            << m_storeError;
    }
    // All waiting operations run now, in issue order, before anything else can reach the file.
    const auto queue = std::exchange(m_queue, {});
    // True is passed after a failed load as well, so that waiting reads answer with m_storeError
    // and not with the text for a closed storage.
    for (const auto& op : queue)
        op(true);
}

QCoro::Task<std::optional<QString>> PersistenceAdapter::getItem(QString name) {
    auto task = readItem(std::move(name));
    const StorageRead read = co_await task;
    co_return read.text;
}

QCoro::Task<StorageRead> PersistenceAdapter::readItem(QString name) {
    if (isNullStorage())
        co_return StorageRead{};
    QFuture<StorageRead> future = whenOpen<StorageRead>([this, name] { return readNow(name); });
    // Only the future is touched after this point: the adapter may be gone when it resumes.
    co_return co_await future;
}

QCoro::Task<bool> PersistenceAdapter::setItem(QString name, QString text) {
    if (isNullStorage())
        co_return true;
    QFuture<bool> future = whenOpen<bool>([this, name, text] { return setNow(name, text); });
    co_return co_await future;
}

QCoro::Task<bool> PersistenceAdapter::removeItem(QString name) {
    if (isNullStorage())
        co_return true;
    QFuture<bool> future = whenOpen<bool>([this, name] { return removeNow(name); });
    co_return co_await future;
}

StorageRead PersistenceAdapter::readNow(const QString& name) {
    if (m_state != StoreState::Ready)
        return StorageRead{std::nullopt, m_storeError};
    // A value in the file wins, and the legacy storage is then neither consulted nor the name
    // marked as looked up.
    if (auto value = m_bridge->kvGet(appDataFileName, name))
        return StorageRead{std::move(value), {}};
    // Legacy location: consulted at most once per name per run, only while the file has nothing.
    if (!m_legacyMigratedKeys.contains(name)) {
        // Marked before the lookup, so a miss counts as well. It also keeps an entry that was
        // migrated and then removed in this run from coming back out of the legacy copy.
        m_legacyMigratedKeys.insert(name);
        if (auto legacy = m_bridge->localStorage().getItem(name)) {
            qCInfo(lcStore) << "migrating" << name << "from local storage into the app-data file";
            // The save is requested only if the member could be set; the legacy text is returned
            // to the caller either way.
            if (m_bridge->kvSet(appDataFileName, name, *legacy))
                m_bridge->kvSave(appDataFileName);
            return StorageRead{std::move(legacy), {}};
        }
    }
    return StorageRead{};
}

bool PersistenceAdapter::setNow(const QString& name, const QString& text) {
    if (m_state != StoreState::Ready)
        return false;
    // The && skips the save when setting the member failed, and true needs both steps to succeed.
    return m_bridge->kvSet(appDataFileName, name, text) && m_bridge->kvSave(appDataFileName);
}

bool PersistenceAdapter::removeNow(const QString& name) {
    if (m_state != StoreState::Ready)
        return false;
    return m_bridge->kvDelete(appDataFileName, name) && m_bridge->kvSave(appDataFileName);
}
