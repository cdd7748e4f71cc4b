/*
 * Loads a named store once and holds back its saves until that load has read the stored entry. The
 * load reads the text through the adapter, sorts it with storeenvelope::read, merges the saved
 * fields over the state of that moment and passes the result to setState. A save requested earlier
 * only sets a flag, which the end of the load turns into a single write of the latest state.
 * JsonPersistedStore supplies the state as one JSON object.
 */
#include "storage/persistedstore.h"

#include "host/logging.h"
#include "storage/persistenceadapter.h"
#include "storage/storeenvelope.h"

#include <QPointer>
#include <QTimer>

const QString PersistedStore::migrationErrorText =
    QStringLiteral("State loaded from storage couldn't be migrated since no migrate function was provided");

PersistedStore::PersistedStore(QString name, PersistenceAdapter* storage, QObject* parent, int version,
                               LoadStart loadStart)
    : QObject(parent)
    , m_name(std::move(name))
    , m_storage(storage)
    , m_version(version) {
    // Virtual functions of the subclass are callable only once its constructor has run.
    if (loadStart == LoadStart::AtCreation)
        QTimer::singleShot(0, this, [this] { startLoading(); });
}

void PersistedStore::startLoading() {
    // The flag is set and tested in one step, so the timer and a direct call cannot both start a
    // load.
    if (std::exchange(m_loadStarted, true))
        return;
    runLoad();
}

PersistedStore::~PersistedStore() = default;

boost::json::object PersistedStore::plainMerge(const boost::json::object* saved,
                                               boost::json::object current) {
    // Members missing from saved keep their current value: saved {"a":5} over current
    // {"a":1,"b":2} gives {"a":5,"b":2}. A null saved returns current unchanged.
    if (saved != nullptr)
        for (const auto& member : *saved)
            current[member.key()] = member.value();
    return current;
}

QCoro::Task<> PersistedStore::runLoad() {
    // The store may be destroyed while the read is awaited, so no member is touched after a
    // suspension until this pointer has been checked.
    QPointer<PersistedStore> self(this);
    StorageRead read;
    // Without a storage the default read stands: no error and no text. It takes the Nothing path
    // and the store ends up loaded with its defaults.
    if (m_storage != nullptr) {
        auto task = m_storage->readItem(m_name); // awaited as a named task (no temporaries in co_await)
        read = co_await task;
    }
    if (self == nullptr)
        co_return;

    QString error = read.error;
    if (read.ok()) {
        const auto reading = storeenvelope::read(read.text, m_version);
        switch (reading.kind) {
        case storeenvelope::Reading::Kind::Invalid:
            error = reading.error;
            break;
        case storeenvelope::Reading::Kind::ForeignVersion:
            qCWarning(lcStore).noquote() << migrationErrorText << "(" << m_name << ")";
            [[fallthrough]];
        case storeenvelope::Reading::Kind::Nothing:
            // merge runs even with nothing saved, so a subclass override can still shape the
            // result. state() is taken after the await and therefore includes changes made while
            // loading.
            setState(merge(nullptr, state()));
            break;
        case storeenvelope::Reading::Kind::State:
            setState(merge(&reading.state, state()));
            break;
        }
    }
    if (!error.isEmpty())
        qCWarning(lcStore) << "loading" << m_name << "failed; the state stays as it is:" << error;

    // Set after a failed read too, or later saves would be held for good. It comes after setState,
    // so a save triggered from there is still held, and all flags are in place before the first
    // signal goes out.
    m_entryRead = true;
    m_loaded = error.isEmpty();
    m_loadFinished = true;
    m_loadError = error;
    emit loadedChanged();
    afterLoad(error);
    // afterLoad is subclass code and may have deleted the store; the same holds for the handlers
    // of loadFinished below.
    if (self == nullptr)
        co_return;
    emit loadFinished(error);
    if (self != nullptr && std::exchange(m_saveHeld, false))
        issueSave();
}

void PersistedStore::saveState() {
    if (!m_entryRead) {
        m_saveHeld = true; // released with the latest state once the stored entry has been read
        return;
    }
    issueSave();
}

void PersistedStore::issueSave() {
    // Counted before the storage check, so the number also rises for a store without storage.
    ++m_savesIssued;
    // The QPointer turns null when the adapter is destroyed, so a late save is dropped here.
    if (m_storage == nullptr)
        return;
    // Fire and forget: failures are neither retried nor reported.
    m_storage->setItem(m_name, storeenvelope::serialize(partialize(state()), m_version));
}

JsonPersistedStore::JsonPersistedStore(QString name, boost::json::object defaults,
                                       PersistenceAdapter* storage, QObject* parent, int version)
    : PersistedStore(std::move(name), storage, parent, version)
    , m_state(std::move(defaults)) {}

void JsonPersistedStore::setState(boost::json::object next) {
    // Replaces and notifies but does not save, so loading a state does not by itself write it
    // back.
    m_state = std::move(next);
    emit stateChanged();
}
