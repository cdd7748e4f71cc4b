#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// A JSON object file of string members in the application data directory.
//
// Loading reads the file off the GUI thread. Saving replaces the file atomically (temporary file,
// flush, fsync, rename) on a worker thread; saves issued while a write runs are coalesced into the
// next write, which carries the latest value of every member. A file that exists but cannot be read
// or parsed puts the object in the failed state: every later operation fails and the file is never
// written in this run.
class KeyValueFile : public QObject {
    Q_OBJECT
public:
    struct LoadResult; // what a read of the file found
    enum class State { NotLoaded, Loading, Loaded, Failed };

    explicit KeyValueFile(QString path, QObject* parent = nullptr);
    ~KeyValueFile() override; // flushes pending writes

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QString& loadError() const { return m_loadError; }

    // Loads once; concurrent callers share the one load. Returns false when the file is unusable.
    QCoro::Task<bool> load();
    // Synchronous load for start-up paths that cannot wait (small files such as local storage).
    bool loadNow();

    // Member access; get answers nothing for absent members. Operations fail (return false or
    // nothing) unless the file has loaded.
    [[nodiscard]] std::optional<QString> get(const QString& key) const;
    bool set(const QString& key, const QString& value);
    bool remove(const QString& key);
    [[nodiscard]] QStringList keys() const;

    // Schedules an atomic write of the whole object. Never blocks the GUI thread.
    bool save();
    // Waits for the running write and performs any pending one (used at exit and in tests).
    void flush();

    [[nodiscard]] int writesCompleted() const { return m_writesCompleted; }
    [[nodiscard]] qint64 lastWriteBytes() const { return m_lastWriteBytes; }

    // Test seam: the next write fails as a full disk would (the temporary file is written in part).
    void failNextWriteForTesting() { m_failNextWrite = true; }

signals:
    void loaded(bool ok);
    void writeFinished(bool ok);

private:
    // Implementation details are private to keyvaluefile.cpp.
    struct Private;
    bool applyLoad(LoadResult result);
    void startWrite();
    void finishWrite(bool ok, qint64 bytes);

    QString m_path;
    State m_state = State::NotLoaded;
    QString m_loadError;
    QHash<QString, QString> m_members;
    QStringList m_order; // member order as read, new members appended
    bool m_writeRunning = false;
    bool m_writePending = false;
    bool m_failNextWrite = false;
    int m_writesCompleted = 0;
    qint64 m_lastWriteBytes = 0;
    Private* d = nullptr;
};
