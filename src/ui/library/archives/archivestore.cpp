/*
 * Keeps archived thread records in a list that goes into the saved state, while their posts go to
 * separate key-value files, or to a hash when there is no bridge. Edits change the record list
 * first, then start or drop posts, then announce and save the list. A posts write is registered
 * under a sequence number, reduced on a worker thread and finished by a coroutine that gives up
 * once a later save or a removal has taken its place. Reading posts checks those registered writes
 * before the file. The load hooks reconcile early edits, saved records and the files present.
 */
#include "ui/library/archives/archivestore.h"

#include "host/hostbridge.h"
#include "host/json.h"
#include "host/logging.h"
#include "sites/textformat.h"
#include "storage/persistenceadapter.h"
#include "ui/library/archives/archivedposts.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>

const QString ArchiveStore::storeName = QStringLiteral("ostrivane-archives-v1");

namespace {

QString snapshotIdOf(const boost::json::object& snapshot) {
    return scalarTextAt(snapshot, "id");
}

// The saved limit when it is a whole number of snapshots, else the default.
int maxSnapshotsIn(const boost::json::object& state) {
    // Zero is accepted and means that no snapshot is kept. A saved -1 or 2147483648 lies outside
    // the int range allowed here and gives 25 instead.
    const auto limit = json::integerOf(state.if_contains("maxSnapshots"));
    return limit && *limit >= 0 && *limit <= std::numeric_limits<int>::max()
               ? int(*limit)
               : ArchiveStore::defaultMaxSnapshots;
}

// The sort is stable, so snapshots with equal savedAt keep the order they had. cutTo drops from
// the end and relies on this order to lose the oldest first.
void sortNewestFirst(RecordList& snapshots) {
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const boost::json::object& a, const boost::json::object& b) {
                         return timeAt(a, "savedAt") > timeAt(b, "savedAt");
                     });
}

} // namespace

// A null storage leaves m_bridge null, which switches the whole class to keeping posts in
// m_memoryPosts.
ArchiveStore::ArchiveStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent, 0, LoadStart::OnFirstUse)
    , m_bridge(storage != nullptr ? storage->bridge() : nullptr)
    , m_clock(std::move(clock)) {}

ArchiveStore::~ArchiveStore() {
    // Blocks until each registered worker is done, then writes its text directly, because the
    // waiting writePosts coroutines find their QPointer null afterwards and stop. Superseded
    // writes are no longer in the hash, so only the latest posts of a thread are written.
    for (auto it = m_postWrites.cbegin(); it != m_postWrites.cend(); ++it) {
        QFuture<ReducedPosts> work = it->work;
        work.waitForFinished();
        if (m_bridge == nullptr)
            continue;
        // Possible once the file has loaded, which takes a turn of the event loop after a save.
        const QString name = archivedposts::fileName(it.key());
        if (!m_bridge->kvSet(name, QLatin1String(archivedposts::postsKey), work.result().text) ||
            !m_bridge->kvSave(name))
            qCWarning(lcStore) << "the posts of an archived thread saved just now are lost";
    }
}

QString ArchiveStore::snapshotId(const QString& boardId, qint64 threadNo) {
    return recordKey(boardId, QString::number(threadNo));
}

// The pointer leads into m_snapshots itself, so use it at once and do not keep it across a call
// that edits, sorts or reloads the list.
const boost::json::object* ArchiveStore::snapshot(const QString& id) const {
    const qsizetype at = indexOf(id);
    return at >= 0 ? &m_snapshots.at(at) : nullptr;
}

boost::json::array ArchiveStore::metadataSnapshots() const {
    return recordArray(m_snapshots);
}

void ArchiveStore::ensureLoaded() {
    startLoading();
}

void ArchiveStore::saveSnapshot(const QString& boardId, qint64 threadNo, const QList<Post>& posts,
                                int bumpLimit) {
    ensureLoaded();
    if (boardId.isEmpty() || threadNo == 0 || posts.isEmpty())
        return;
    const QString id = snapshotId(boardId, threadNo);
    const qint64 postCount = posts.size();
    // A last post without a number falls back to the thread number, so the version check below
    // still has a value to compare.
    const qint64 lastPostNo = posts.last().no() != 0 ? posts.last().no() : threadNo;
    const qsizetype at = indexOf(id);
    if (at >= 0) {
        const boost::json::object& stored = m_snapshots.at(at);
        // Both numbers must match for the save to count as the same version. With 42 posts ending
        // at 900 stored, a save of 43 posts ending at 905 replaces the record, and so does one of
        // 41 posts still ending at 900.
        if (json::integerAt(stored, "lastPostNo") == lastPostNo &&
            json::integerAt(stored, "postCount") == postCount) {
            // The same version: it keeps its time, and gets the posts a sync record came without.
            if (!m_withPosts.contains(id)) {
                storePosts(id, posts);
                emit snapshotPostsChanged(id);
            }
            return;
        }
    }

    const Post& first = posts.first();
    QString title = decodeEntities(first.sub());
    // A thread without a subject gets a title made from its place: board "g" and thread 123 give
    // "/g/ No.123".
    if (title.isEmpty())
        title = QLatin1Char('/') + boardId + QStringLiteral("/ No.") + QString::number(threadNo);
    boost::json::object record{{"id", json::fromQString(id)},
                               {"boardId", json::fromQString(boardId)},
                               {"threadNo", threadNo},
                               {"title", json::fromQString(title)},
                               {"snippet", json::fromQString(plainTextOf(first.com()).left(snippetLength))},
                               {"postCount", postCount},
                               {"lastPostNo", lastPostNo},
                               {"bumpLimit", bumpLimit},
                               {"savedAt", m_clock()}};
    // A replaced record has a new savedAt but still sits at its old index, so the list must be
    // sorted again. A new record goes straight to the front, and only the cut is needed.
    if (at >= 0) {
        m_snapshots[at] = std::move(record);
        sortAndCut();
    } else {
        m_snapshots.prepend(std::move(record));
        cutTo(m_maxSnapshots);
    }
    // The cut may have dropped the very record just added: with a limit of 0 it is prepended and
    // taken off again at once. Storing its posts then would leave a file that no snapshot names.
    if (indexOf(id) >= 0) {
        storePosts(id, posts);
        emit snapshotPostsChanged(id);
    }
    snapshotsEdited();
}

void ArchiveStore::removeSnapshot(const QString& id) {
    ensureLoaded();
    const qsizetype at = indexOf(id);
    if (at < 0)
        return;
    // The record goes before its posts, so a listener that reacts to snapshotPostsChanged by
    // calling postsOf already finds the snapshot unknown and gets an empty list.
    m_snapshots.removeAt(at);
    discardPosts(id);
    snapshotsEdited();
}

void ArchiveStore::clearSnapshots() {
    ensureLoaded();
    // The list is emptied before any signal is sent, and the loop runs over the local copy, so
    // listeners called from discardPosts see an empty archive and cannot disturb the iteration.
    const RecordList cleared = std::exchange(m_snapshots, {});
    for (const auto& snapshot : cleared)
        discardPosts(snapshotIdOf(snapshot));
    // Whatever else is there belongs to nothing now. Before the load, the files are those of
    // snapshots still to be read.
    if (isLoaded())
        removeUnnamedPostsFiles();
    snapshotsEdited();
}

QVariant ArchiveStore::getSnapshot(const QString& id) const {
    const boost::json::object* found = snapshot(id);
    // A QVariant holding nullptr reaches QML as null, whereas an invalid QVariant would arrive as
    // undefined.
    return found != nullptr ? jsonvariant::toVariant(*found) : QVariant::fromValue(nullptr);
}

void ArchiveStore::mergeMetadataSnapshots(const boost::json::value& records) {
    ensureLoaded();
    if (!records.is_array() || records.get_array().empty())
        return;
    for (const auto& item : records.get_array()) {
        if (!item.is_object())
            continue;
        boost::json::object record = item.get_object();
        const QString id = snapshotIdOf(record);
        if (id.isEmpty() || scalarTextAt(record, "boardId").isEmpty() ||
            json::integerAt(record, "threadNo") == 0)
            continue;
        // Posts come from this machine only.
        record.erase("posts");
        // The index is looked up afresh for each record, so a second record with the same id in
        // one pack is laid over the first instead of being added twice.
        const qsizetype at = indexOf(id);
        if (at < 0) {
            m_snapshots.append(std::move(record));
            continue;
        }
        // Members are overwritten one by one, so those the incoming record lacks keep their stored
        // values.
        for (const auto& member : record)
            m_snapshots[at][member.key()] = member.value();
    }
    // New records were appended whatever their age and merged ones may carry another savedAt, so
    // the order must be restored before the cut takes the last ones off.
    sortAndCut();
    snapshotsEdited();
}

void ArchiveStore::mergeMetadataSnapshots(const QVariantList& records) {
    mergeMetadataSnapshots(jsonvariant::toJson(QVariant(records)));
}

// The id is taken by value because the coroutine can outlive the caller's string. An empty result
// does not tell an unknown snapshot from one whose posts could not be read.
QCoro::Task<QList<Post>> ArchiveStore::postsOf(QString id) {
    if (const auto write = m_postWrites.constFind(id); write != m_postWrites.cend()) {
        // A copy of the future shares its result, so the wait stays valid even if the hash entry
        // is replaced or removed meanwhile.
        QFuture<ReducedPosts> work = write->work;
        ReducedPosts reduced = co_await work;
        co_return reduced.posts;
    }
    if (indexOf(id) < 0)
        co_return {};
    if (m_bridge == nullptr)
        co_return m_memoryPosts.value(id);
    // The store may be destroyed while the load is awaited. The bridge and file name are therefore
    // held in locals, and members are touched again only after self has been checked.
    QPointer<ArchiveStore> self(this);
    HostBridge* bridge = m_bridge;
    const QString name = archivedposts::fileName(id);
    auto load = bridge->kvLoad(name);
    const bool loaded = co_await load;
    if (self == nullptr || !loaded)
        co_return {};
    // A save may have started meanwhile: its posts are the newer ones.
    if (const auto write = m_postWrites.constFind(id); write != m_postWrites.cend()) {
        QFuture<ReducedPosts> work = write->work;
        ReducedPosts reduced = co_await work;
        co_return reduced.posts;
    }
    const std::optional<QString> text = bridge->kvGet(name, QLatin1String(archivedposts::postsKey));
    if (!text)
        co_return {};
    // Only the text goes to the worker, and no member is used after this wait, so self needs no
    // further check.
    QFuture<QList<Post>> parsed = QtConcurrent::run(archivedposts::fromText, *text);
    QList<Post> posts = co_await parsed;
    co_return posts;
}

boost::json::object ArchiveStore::state() const {
    return {{"snapshots", recordArray(m_snapshots)}, {"maxSnapshots", m_maxSnapshots}};
}

void ArchiveStore::setState(boost::json::object next) {
    RecordList snapshots = recordsAt(next, "snapshots", storeName);
    // Moves still noted from an earlier state are dropped; the list is rebuilt from the records in
    // next.
    m_postsToMove.clear();
    QSet<QString> listed;
    for (auto& snapshot : snapshots) {
        const QString id = snapshotIdOf(snapshot);
        listed.insert(id);
        const auto* posts = snapshot.if_contains("posts");
        if (posts == nullptr)
            continue;
        QList<Post> kept;
        if (posts->is_array()) {
            for (const auto& post : posts->get_array())
                if (post.is_object())
                    kept.append(Post(post.get_object()));
        }
        // Posts are queued only when there are some and the record has an id to name their file.
        // The member is erased either way, so state() does not write posts back into the saved
        // records.
        if (!kept.isEmpty() && !id.isEmpty())
            m_postsToMove.append({id, std::move(kept)});
        snapshot.erase("posts");
    }
    m_snapshots = std::move(snapshots);
    m_maxSnapshots = maxSnapshotsIn(next);
    // Snapshots made before the load and not kept by it end with their posts.
    QSet<QString> held = m_withPosts;
    // The ids are gathered in a separate set because discardPosts removes entries from all three
    // containers. A thread saved before the load but cut from the merged list, for example, has
    // its write dropped here.
    for (auto it = m_postWrites.cbegin(); it != m_postWrites.cend(); ++it)
        held.insert(it.key());
    for (auto it = m_memoryPosts.cbegin(); it != m_memoryPosts.cend(); ++it)
        held.insert(it.key());
    for (const QString& id : std::as_const(held))
        if (!listed.contains(id))
            discardPosts(id);
    emit snapshotsChanged();
}

boost::json::object ArchiveStore::merge(const boost::json::object* saved, boost::json::object current) const {
    // The early records are copied out first, since current is moved into plainMerge on the next
    // line.
    RecordList made = recordsAt(current, "snapshots", storeName);
    boost::json::object merged = plainMerge(saved, std::move(current));
    if (saved == nullptr || made.isEmpty())
        return merged;
    // Saves (from the thread view) and sync merges issued before the load are newer than the file.
    RecordList snapshots = recordsAt(merged, "snapshots", storeName);
    for (auto& snapshot : made) {
        const QString id = snapshotIdOf(snapshot);
        const auto known =
            std::find_if(snapshots.begin(), snapshots.end(),
                         [&](const boost::json::object& each) { return snapshotIdOf(each) == id; });
        // An early record replaces the saved one of the same id as a whole, unlike
        // mergeMetadataSnapshots, which overlays single members.
        if (known != snapshots.end())
            *known = std::move(snapshot);
        else
            snapshots.append(std::move(snapshot));
    }
    sortNewestFirst(snapshots);
    merged["snapshots"] = recordArray(snapshots, maxSnapshotsIn(merged));
    return merged;
}

void ArchiveStore::afterLoad(const QString& error) {
    // With the app-data file unusable the snapshots are unknown: every file stays.
    if (!error.isEmpty())
        return;
    // This also fills m_withPosts from the files found, so a later save of an unchanged thread
    // does not write its posts again.
    removeUnnamedPostsFiles();
    // Taking the list out leaves it empty, so the same posts are not moved a second time.
    const auto moving = std::exchange(m_postsToMove, {});
    for (const auto& [id, posts] : moving) {
        storePosts(id, posts);
        emit snapshotPostsChanged(id);
    }
    if (!moving.isEmpty())
        saveState(); // the records without their posts
}

qsizetype ArchiveStore::indexOf(const QString& id) const {
    for (qsizetype i = 0; i < m_snapshots.size(); ++i)
        if (snapshotIdOf(m_snapshots.at(i)) == id)
            return i;
    return -1;
}

void ArchiveStore::sortAndCut() {
    sortNewestFirst(m_snapshots);
    cutTo(m_maxSnapshots);
}

// Expects the list newest first and a size of at least 0; with a negative size the condition would
// still hold for an empty list. With 26 records and a limit of 25, only the last one goes,
// together with its posts.
void ArchiveStore::cutTo(qsizetype size) {
    while (m_snapshots.size() > size)
        discardPosts(snapshotIdOf(m_snapshots.takeLast()));
}

void ArchiveStore::storePosts(const QString& id, QList<Post> posts) {
    const quint64 sequence = ++m_nextWrite;
    const bool toFile = m_bridge != nullptr;
    // The worker captures the posts and a flag but not the store, so it can run on without
    // touching any member. The file text is built only when there is a bridge to write it.
    QFuture<ReducedPosts> work = QtConcurrent::run([posts = std::move(posts), toFile] {
        ReducedPosts reduced{archivedposts::reduce(posts), {}};
        if (toFile)
            reduced.text = archivedposts::toText(reduced.posts);
        return reduced;
    });
    // The entry must be in place before writePosts starts, as that coroutine checks it after each
    // wait. Inserting replaces an older entry: if write 4 is still running when write 5 is
    // registered, 4 finds the wrong sequence and stops.
    m_postWrites.insert(id, PostWrite{sequence, work});
    m_withPosts.insert(id);
    writePosts(id, sequence, work);
}

QCoro::Task<> ArchiveStore::writePosts(QString id, quint64 sequence, QFuture<ReducedPosts> work) {
    QPointer<ArchiveStore> self(this);
    HostBridge* bridge = m_bridge;
    const QString name = archivedposts::fileName(id);
    bool ready = true;
    if (bridge != nullptr) {
        // Loaded while the worker reduces the posts.
        auto load = bridge->kvLoad(name);
        ready = co_await load;
        // Checked after each wait: the store may be gone, or the posts discarded or saved anew,
        // and an outdated write must not touch the file.
        if (self == nullptr || !isCurrentWrite(id, sequence))
            co_return;
        if (!ready) {
            // The file of an earlier version cannot be read: this version replaces it.
            bridge->kvRemoveFile(name);
            auto reload = bridge->kvLoad(name);
            ready = co_await reload;
            if (self == nullptr || !isCurrentWrite(id, sequence))
                co_return;
        }
    }
    ReducedPosts reduced = co_await work;
    if (self == nullptr || !isCurrentWrite(id, sequence))
        co_return;
    // From here on postsOf looks in the file or in memory. Nothing is awaited between this removal
    // and the store below, so no reader on this thread can run in between and miss the posts.
    m_postWrites.remove(id);
    bool ok = true;
    if (bridge == nullptr)
        m_memoryPosts.insert(id, std::move(reduced.posts));
    else
        ok = ready && bridge->kvSet(name, QLatin1String(archivedposts::postsKey), reduced.text) &&
             bridge->kvSave(name);
    if (!ok)
        qCWarning(lcStore) << "the posts of an archived thread could not be written";
    emit postsWritten(id, ok);
}

// False both when a later save has taken the entry and when discardPosts has removed it.
bool ArchiveStore::isCurrentWrite(const QString& id, quint64 sequence) const {
    const auto write = m_postWrites.constFind(id);
    return write != m_postWrites.cend() && write->sequence == sequence;
}

void ArchiveStore::discardPosts(const QString& id) {
    // Removing the entry is what cancels a write under way: its worker still finishes, but
    // writePosts then drops the result instead of bringing the file back.
    m_postWrites.remove(id);
    m_memoryPosts.remove(id);
    m_withPosts.remove(id);
    if (m_bridge != nullptr)
        m_bridge->kvRemoveFile(archivedposts::fileName(id));
    emit snapshotPostsChanged(id);
}

void ArchiveStore::removeUnnamedPostsFiles() {
    if (m_bridge == nullptr)
        return;
    // Files are matched by the name each current id would produce. After clearSnapshots the set is
    // empty, so every posts file listed is removed.
    QSet<QString> named;
    for (const auto& snapshot : std::as_const(m_snapshots))
        named.insert(archivedposts::fileName(snapshotIdOf(snapshot)));
    QSet<QString> present;
    const QStringList files = m_bridge->kvList(QLatin1String(archivedposts::fileNamePrefix));
    for (const QString& name : files) {
        if (!archivedposts::isPostsFileName(name))
            continue;
        if (named.contains(name)) {
            present.insert(name);
            continue;
        }
        qCInfo(lcStore) << "removing the posts of an archived thread no snapshot names:" << name;
        m_bridge->kvRemoveFile(name);
    }
    // A second pass over the records turns the file names found back into ids, as m_withPosts is
    // keyed by id.
    for (const auto& snapshot : std::as_const(m_snapshots)) {
        const QString id = snapshotIdOf(snapshot);
        if (present.contains(archivedposts::fileName(id)))
            m_withPosts.insert(id);
    }
}

// Edits end here so that listeners are told and the records saved. setState only emits the signal,
// as its records come from a load.
void ArchiveStore::snapshotsEdited() {
    emit snapshotsChanged();
    saveState();
}
