#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <boost/json/object.hpp>
#include <qcoro/qcorotask.h>

class PersistenceAdapter;

// Base of every persisted store: a named state container that loads its saved fields once
// when it is created and saves them after every change, in the store envelope, through the
// persistence adapter.
//
// A subclass keeps its state as it likes (typed members or one JSON object) and implements:
// - state(): the whole current state as a JSON object (typed stores convert their members);
// - setState(next): replace the whole state at once (emit the NOTIFY signals of changed fields);
// - optionally partialize(state) (default: the whole state), merge(saved, current) (default: the
//   plain shallow overlay) and afterLoad(error).
// It calls saveState() after each change. Construct with the adapter; loading starts on the next
// turn of the event loop (the subclass is complete by then), or, for stores loaded on first use,
// when startLoading() is first called.
//
// Behaviour:
// - Until the load has finished the store shows its defaults (plus changes made meanwhile).
// - Loading: no text or the JSON text null = nothing saved; an envelope whose "version" is another
//   number = nothing saved and the console error "State loaded from storage couldn't be migrated
//   since no migrate function was provided"; else the saved fields are "state". The merge result
//   replaces the whole state, the store is marked loaded, afterLoad("") runs.
// - A stored text that is not valid JSON, or an unusable app-data file: the state is left as it
//   is, afterLoad(error) runs, nothing is written back (the bad text stays until the next change).
// - A save issued before the load has read the stored entry is held back; once the entry has been
//   read (and merged) the latest state is saved once, so the stored entry is never replaced unread.
// - After that every save is issued at once; the adapter keeps saves of one name in issue order
//   (last change wins), the key-value file coalesces writes off the GUI thread, and the host
//   flushes pending writes at exit.
class PersistedStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool loadFinished READ isLoadFinished NOTIFY loadedChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadedChanged)
public:
    static const QString migrationErrorText;

    enum class LoadStart {
        AtCreation, // on the next turn of the event loop after construction
        OnFirstUse, // at the first startLoading()
    };

    // storage may be null: the store then behaves as with the null storage (nothing loaded or saved).
    PersistedStore(QString name, PersistenceAdapter* storage, QObject* parent = nullptr, int version = 0,
                   LoadStart loadStart = LoadStart::AtCreation);
    ~PersistedStore() override;

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] int version() const { return m_version; }
    // True once the saved fields have been read and merged.
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    // True once loading has ended, successfully or not.
    [[nodiscard]] bool isLoadFinished() const { return m_loadFinished; }
    [[nodiscard]] const QString& loadError() const { return m_loadError; }
    // Saves issued and handed to the storage (held saves count once, when released).
    [[nodiscard]] int savesIssued() const { return m_savesIssued; }
    [[nodiscard]] bool isLoadStarted() const { return m_loadStarted; }

    // Starts loading unless it has started already. Saves issued before it are held until the
    // stored entry has been read, as during any load.
    void startLoading();

    // The whole current state as JSON.
    [[nodiscard]] virtual boost::json::object state() const = 0;
    // The saved fields of the current state.
    [[nodiscard]] boost::json::object savedState() const { return partialize(state()); }

    // Shallow overlay: fields of saved replace fields of current; nested objects are not merged.
    [[nodiscard]] static boost::json::object plainMerge(const boost::json::object* saved,
                                                        boost::json::object current);

signals:
    // The load has ended (isLoaded/isLoadFinished/loadError changed).
    void loadedChanged();
    // Emitted once per store when loading ends; error is empty on success.
    void loadFinished(const QString& error);

protected:
    virtual void setState(boost::json::object next) = 0;
    // Takes the state by value so the default (the whole state) costs no copy.
    [[nodiscard]] virtual boost::json::object partialize(boost::json::object state) const { return state; }
    // saved is null when nothing usable was stored.
    [[nodiscard]] virtual boost::json::object merge(const boost::json::object* saved,
                                                    boost::json::object current) const {
        return plainMerge(saved, std::move(current));
    }
    virtual void afterLoad(const QString& error) { Q_UNUSED(error); }

    // Call after every change of the state.
    void saveState();

private:
    QCoro::Task<> runLoad();
    void issueSave();

    QString m_name;
    QPointer<PersistenceAdapter> m_storage;
    int m_version;
    bool m_loadStarted = false;
    bool m_entryRead = false;
    bool m_saveHeld = false;
    bool m_loaded = false;
    bool m_loadFinished = false;
    QString m_loadError;
    int m_savesIssued = 0;
};

// A persisted store whose state is one JSON object (the shape of most library stores).
class JsonPersistedStore : public PersistedStore {
    Q_OBJECT
public:
    JsonPersistedStore(QString name, boost::json::object defaults, PersistenceAdapter* storage,
                       QObject* parent = nullptr, int version = 0);

    [[nodiscard]] boost::json::object state() const override { return m_state; }
    [[nodiscard]] const boost::json::object& data() const { return m_state; }

signals:
    // The state was replaced or changed (by an action or by the load).
    void stateChanged();

protected:
    void setState(boost::json::object next) override;
    // Changes the state in place, notifies and saves: the usual body of an action.
    template <typename Fn>
    void update(Fn&& change) {
        change(m_state);
        emit stateChanged();
        saveState();
    }

private:
    boost::json::object m_state;
};
