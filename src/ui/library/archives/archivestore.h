#pragma once

#include "host/qmlinstances.h"
#include "sites/records.h"
#include "storage/persistedstore.h"
#include "ui/library/records/storedrecords.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <qcoro/qcorotask.h>

class HostBridge;

// The local archive "ostrivane-archives-v1": snapshots of threads about to fall off their board,
// newest `savedAt` first, at most `maxSnapshots` (25 unless the saved state says otherwise; no
// action changes it). Loaded on first use (ensureLoaded, startLoading, or any action).
//
// A snapshot record: {id, boardId, threadNo, title, snippet, postCount, lastPostNo, bumpLimit,
// savedAt}, id being board id + "/" + thread number. The saved state holds these records only: the
// posts of each snapshot live in a file of their own (archivedposts::fileName), written when that
// snapshot changes, so a change elsewhere in the library never rewrites whole threads. Deleting a
// snapshot, pushing it out and clearing delete its file. At load, files no snapshot names (a crash
// between the two writes) are deleted, and records that still carry their posts have them moved
// into their files. A snapshot whose file is missing or unreadable has no posts. Without a bridge
// (the null storage) the posts are kept in memory only.
class ArchiveStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY snapshotsChanged)
    Q_PROPERTY(int maxSnapshots READ maxSnapshots NOTIFY snapshotsChanged)
public:
    static ArchiveStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ArchiveStore>(engine);
    }
    static const QString storeName; // "ostrivane-archives-v1"
    static constexpr int defaultMaxSnapshots = 25;
    static constexpr qsizetype snippetLength = 240;

    // The posts files go through storage's bridge.
    explicit ArchiveStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                          EpochClock clock = systemClock());
    // Finishes the posts writes still running, so the files match the saved records.
    ~ArchiveStore() override;

    [[nodiscard]] int count() const { return int(m_snapshots.size()); }
    [[nodiscard]] int maxSnapshots() const { return m_maxSnapshots; }
    // The snapshot records, newest first.
    [[nodiscard]] const RecordList& snapshots() const { return m_snapshots; }
    [[nodiscard]] const boost::json::object* snapshot(const QString& id) const;
    // Every snapshot record without posts: what a sync pack exports.
    [[nodiscard]] boost::json::array metadataSnapshots() const;

    // Starts loading the saved state unless that has started; every action calls it first.
    Q_INVOKABLE void ensureLoaded();

    // Saves the thread's posts (thread order) as its snapshot. Nothing for an empty board id, a
    // thread number 0 or no posts; nothing when the stored snapshot has the same last post and post
    // count (it keeps its `savedAt`), except that its posts are stored when it had none. Otherwise
    // the snapshot is replaced (the list is then sorted by `savedAt`) or put in front, and the list
    // is cut to `maxSnapshots`. The posts are reduced and written on a worker; a later save of the
    // same thread wins over one still being written.
    void saveSnapshot(const QString& boardId, qint64 threadNo, const QList<Post>& posts, int bumpLimit);
    Q_INVOKABLE void removeSnapshot(const QString& id);
    Q_INVOKABLE void clearSnapshots();
    // The snapshot record, or null.
    Q_INVOKABLE QVariant getSnapshot(const QString& id) const;
    // Sync-pack records: nothing unless a list. Each record with an id, a board id and a thread
    // number is laid over the snapshot of that id (whose posts stay) or added without posts;
    // others are skipped. Then the list is sorted by `savedAt` and cut to `maxSnapshots`.
    void mergeMetadataSnapshots(const boost::json::value& records);
    Q_INVOKABLE void mergeMetadataSnapshots(const QVariantList& records);

    // The archived posts of a snapshot in thread order: those of a save still being written (once
    // reduced), else read from its file on a worker. Empty for an unknown snapshot, a snapshot without posts
    // and a missing or unreadable file.
    QCoro::Task<QList<Post>> postsOf(QString id);
    // Posts writes started and not yet handed to their files.
    [[nodiscard]] int pendingPostWrites() const { return int(m_postWrites.size()); }

    // {"snapshots": [...], "maxSnapshots": n}
    [[nodiscard]] boost::json::object state() const override;

    // board id + "/" + thread number
    [[nodiscard]] static QString snapshotId(const QString& boardId, qint64 threadNo);

signals:
    void snapshotsChanged();
    // The posts of that snapshot changed: saved anew, moved in at load, or gone.
    void snapshotPostsChanged(const QString& id);
    // A posts write reached its file (or, without a bridge, memory); ok is false when it failed.
    void postsWritten(const QString& id, bool ok);

protected:
    void setState(boost::json::object next) override;
    // The saved state, with the snapshots saved or merged before it was read laid over it.
    [[nodiscard]] boost::json::object merge(const boost::json::object* saved,
                                            boost::json::object current) const override;
    void afterLoad(const QString& error) override;

private:
    // What a worker makes of a save's posts: the reduced records, and their text for the file.
    struct ReducedPosts {
        QList<Post> posts;
        QString text;
    };
    struct PostWrite {
        quint64 sequence = 0;
        QFuture<ReducedPosts> work;
    };

    [[nodiscard]] qsizetype indexOf(const QString& id) const;
    // Sorts newest first, cuts to maxSnapshots and ends the posts of the snapshots cut.
    void sortAndCut();
    void cutTo(qsizetype size);
    void storePosts(const QString& id, QList<Post> posts);
    QCoro::Task<> writePosts(QString id, quint64 sequence, QFuture<ReducedPosts> work);
    [[nodiscard]] bool isCurrentWrite(const QString& id, quint64 sequence) const;
    void discardPosts(const QString& id);
    void removeUnnamedPostsFiles();
    void snapshotsEdited();

    HostBridge* m_bridge;
    EpochClock m_clock;
    RecordList m_snapshots;
    int m_maxSnapshots = defaultMaxSnapshots;
    // Snapshots whose posts are kept (a file, memory or a write under way).
    QSet<QString> m_withPosts;
    QHash<QString, PostWrite> m_postWrites;
    quint64 m_nextWrite = 0;
    // Posts kept in memory when there is no bridge.
    QHash<QString, QList<Post>> m_memoryPosts;
    // Posts found in saved records at load, moved into their files once the load has ended.
    QList<std::pair<QString, QList<Post>>> m_postsToMove;
};
