#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class HostBridge;

// The answer of a read: the stored text (nothing when absent or null), or an error text when the
// app-data file could not be loaded in this run.
struct StorageRead {
    std::optional<QString> text;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// The text storage every persisted store saves into: the members of the app-data file
// "app-data.json", reached through the HostBridge key-value operations.
//
// - The file is loaded once per adapter (`appDataStore`); calls made while it loads wait for it and
//   then run in the order they were issued, so writes for one name reach the file in issue order.
// - When the file cannot be loaded, every operation of this run fails (reads answer an error,
//   writes answer false) and the file is never written.
// - `getItem` migrates a store's value from the legacy local storage once per name per run, while
//   the app-data file has nothing for that name; the local-storage copy is left in place.
// - Every `setItem`/`removeItem` is followed by its own save of the file (KeyValueFile coalesces
//   the writes on its worker, so nothing blocks the GUI thread).
// - Built without a bridge (no window) it is a null storage: reads answer nothing, writes do
//   nothing (and answer true).
class PersistenceAdapter : public QObject {
    Q_OBJECT
public:
    static const QString appDataFileName; // "app-data.json"

    enum class StoreState { NotOpened, Opening, Ready, Failed };
    Q_ENUM(StoreState)

    explicit PersistenceAdapter(HostBridge* bridge, QObject* parent = nullptr);
    ~PersistenceAdapter() override;

    [[nodiscard]] bool isNullStorage() const { return m_bridge == nullptr; }
    // The bridge its file goes through; null for the null storage. Stores that keep files of their
    // own beside the app-data file use it too.
    [[nodiscard]] HostBridge* bridge() const { return m_bridge; }
    [[nodiscard]] StoreState storeState() const { return m_state; }
    // Why the app-data file is unusable (empty unless the state is Failed).
    [[nodiscard]] const QString& storeError() const { return m_storeError; }
    // Names already looked up in the legacy local storage in this run.
    [[nodiscard]] const QSet<QString>& legacyMigratedKeys() const { return m_legacyMigratedKeys; }

    // The stored text of a name, or nothing (also when the file is unusable).
    QCoro::Task<std::optional<QString>> getItem(QString name);
    // As getItem, but tells a failed file apart from an absent entry.
    QCoro::Task<StorageRead> readItem(QString name);
    // Sets the member and saves the file; false when the file is unusable.
    QCoro::Task<bool> setItem(QString name, QString text);
    // Deletes the member and saves the file; false when the file is unusable.
    QCoro::Task<bool> removeItem(QString name);

private:
    using Operation = std::function<void(bool run)>;

    // Runs op now when the file is open (or failed); else queues it until the file has loaded.
    // Queued operations run in issue order, all at once, when the load completes. The future holds
    // op's answer.
    template <typename T>
    QFuture<T> whenOpen(std::function<T()> op);
    void openStore();
    QCoro::Task<> runOpen();

    StorageRead readNow(const QString& name);
    bool setNow(const QString& name, const QString& text);
    bool removeNow(const QString& name);

    HostBridge* m_bridge;
    StoreState m_state = StoreState::NotOpened;
    QString m_storeError;
    QList<Operation> m_queue;
    QSet<QString> m_legacyMigratedKeys;
};
