/*
 * Keeps the watched threads as JSON records and mirrors them, index for index, in a list model for
 * the view. Actions change a record and its row together, then call changed() to signal and save;
 * setState() rebuilds both lists from a loaded state. An update check is a coroutine that waits
 * for the load, copies what it must ask for, fetches in batches and passes the answers to
 * applyBatch(). Because the list can change during those waits, records are found again by key,
 * not by a remembered index.
 */
#include "ui/library/watchlist/watchliststore.h"

#include "host/json.h"
#include "host/logging.h"
#include "sites/apiclient.h"
#include "sites/postlistmodel.h"
#include "sites/siteconfig.h"
#include "sites/siteregistry.h"
#include "sites/textformat.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/watchlist/watchlistlistmodel.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <limits>
#include <qcoro/qcorofuture.h>
#include <vector>

const QString WatchlistStore::storeName = QStringLiteral("ostrivane-watchlist-v1");

namespace {

// A missing or non-boolean value means not archived, so such a thread stays among those checked.
bool isArchived(const boost::json::object& record) {
    const auto* archived = record.if_contains("archived");
    return archived != nullptr && archived->is_bool() && archived->get_bool();
}

// The posts a QML caller hands over: the thread store's post model, or a list of post objects.
QList<Post> postsOf(const QVariant& value) {
    // Anything that is not a post model falls through to the list branch; a model without a
    // document gives no posts.
    if (auto* model = qobject_cast<PostListModel*>(value.value<QObject*>()))
        return model->document() ? model->document()->posts : QList<Post>();
    QList<Post> posts;
    for (const QVariant& item : value.toList()) {
        // Items that are not objects are skipped, which also lowers the post count addThread()
        // records.
        if (auto object = jsonvariant::objectOf(item))
            posts.append(Post(std::move(*object)));
    }
    return posts;
}

} // namespace

// The model's lambda reads m_clock when called, so row texts and record times come from the same
// clock.
WatchlistStore::WatchlistStore(PersistenceAdapter* storage, ApiClient& api, const SiteConfig& sites,
                               ContentSourceReader sources, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_api(api)
    , m_sites(sites)
    , m_sources(std::move(sources))
    , m_clock(std::move(clock))
    , m_model(new WatchlistListModel([this] { return m_clock(); }, this)) {}

// A QPointer turns null when the QObject part is destroyed, after this body, so a waiting check
// has to resume later than finish() to see the store gone.
WatchlistStore::~WatchlistStore() {
    // Checks waiting for the load resume later, find the store gone and end.
    for (const auto& waiting : std::as_const(m_waitingForLoad))
        waiting->finish();
}

QVariantList WatchlistStore::threads() const {
    return jsonvariant::toVariantList(m_threads);
}

int WatchlistStore::totalUnread() const {
    // Summed in 64 bits and cut to the largest int, so that huge stored counts cannot wrap to a
    // negative badge. Archived threads count too.
    qint64 total = 0;
    for (const auto& record : m_threads)
        total += unseenPostsOf(record);
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

// Threads of the default site keep their bare id as key; other sites add a prefix, so equal board
// and number on two sites stay apart.
QString WatchlistStore::keyOf(const boost::json::object& record) {
    const QString site = siteOf(record);
    const QString id = scalarTextAt(record, "id");
    return site == defaultSiteId() ? id : site + u':' + id;
}

// Has to produce the same text as the overload for records, or addThread() would miss a thread
// that is already watched.
QString WatchlistStore::keyOf(const QString& site, const QString& boardId, qint64 threadNo) {
    return siteRecordKey(site, boardId, QString::number(threadNo));
}

qsizetype WatchlistStore::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < m_threads.size(); ++i)
        if (keyOf(m_threads.at(i)) == key)
            return i;
    return -1;
}

// Without a subject the start of the comment serves as title. Both may be empty; the row then
// shows its own fallback.
QString WatchlistStore::titleOf(const Post& openingPost) {
    const QString subject = decodeEntities(openingPost.sub());
    if (!subject.isEmpty())
        return subject;
    return plainTextOf(openingPost.com()).left(commentTitleLength);
}

void WatchlistStore::addThread(const QString& boardId, qint64 threadNo, const QList<Post>& posts,
                               const QString& site) {
    const QString onSite = siteOrCurrent(site, m_sources);
    const QString id = recordKey(boardId, QString::number(threadNo));
    // Adding a watched thread again changes nothing: its seen count, date and place in the list
    // stay.
    if (indexOf(keyOf(onSite, boardId, threadNo)) >= 0)
        return;
    const qint64 now = m_clock();
    const auto count = qint64(posts.size());
    boost::json::object record;
    record["id"] = json::fromQString(id);
    record["boardId"] = json::fromQString(boardId);
    record["threadNo"] = threadNo;
    if (!posts.isEmpty()) {
        const Post& op = posts.first();
        record["title"] = json::fromQString(titleOf(op));
        if (const QString tim = op.tim(); !tim.isEmpty())
            record["thumbnail"] = json::fromQString(m_sites.thumbnailUrl(boardId, tim, op.archiveThumbUrl()));
    }
    // Equal counts make the new record start with nothing unseen. The size includes the opening
    // post.
    record["lastSeenReplyCount"] = count;
    record["currentReplyCount"] = count;
    record["addedAt"] = now;
    record["lastCheckedAt"] = now;
    record["site"] = json::fromQString(onSite);
    // The row is built before the record is moved away on the next line. Both go in at index 0,
    // which keeps the two lists aligned.
    m_model->insertRowAt(0, WatchlistRow::of(record));
    m_threads.prepend(std::move(record));
    changed();
}

void WatchlistStore::addThread(const QString& boardId, const QVariant& threadNo, const QVariant& posts) {
    bool ok = false;
    const qint64 number = scalarText(threadNo).toLongLong(&ok);
    if (!ok) {
        qCWarning(lcStore) << "addThread ignored a thread number that is not a number";
        return;
    }
    addThread(boardId, number, postsOf(posts));
}

void WatchlistStore::removeThread(const QString& key) {
    bool removed = false;
    // Runs backwards so that a removal does not shift entries still to be visited, and goes on
    // after a match because loaded data may hold a key twice.
    for (qsizetype i = m_threads.size() - 1; i >= 0; --i) {
        if (keyOf(m_threads.at(i)) != key)
            continue;
        m_threads.removeAt(i);
        m_model->removeRowsAt(int(i), int(i));
        removed = true;
    }
    if (removed)
        changed();
}

// Compares the number as text, since QML may pass it as a number or a string.
bool WatchlistStore::isWatching(const QString& boardId, const QVariant& threadNo, const QString& site) const {
    const QString number = scalarText(threadNo);
    const QString onSite = siteOrCurrent(site, m_sources);
    for (const auto& record : m_threads)
        if (scalarTextAt(record, "boardId") == boardId && scalarTextAt(record, "threadNo") == number &&
            siteOf(record) == onSite)
            return true;
    return false;
}

void WatchlistStore::markSeen(const QString& key) {
    const qsizetype index = indexOf(key);
    if (index < 0)
        return;
    auto& record = m_threads[index];
    const auto* current = record.if_contains("currentReplyCount");
    const auto* lastSeen = record.if_contains("lastSeenReplyCount");
    // Seen means that both counts are equal or both are missing; stopping here avoids a needless
    // row update and save.
    if (current == nullptr ? lastSeen == nullptr : lastSeen != nullptr && *lastSeen == *current)
        return; // seen already: the thread view calls this on every change of its posts
    // With 131 posts and 120 seen, the seen count becomes 131. Without a current count the seen
    // one is erased, so the next call finds both missing and returns early.
    if (current != nullptr)
        record["lastSeenReplyCount"] = *current;
    else
        record.erase("lastSeenReplyCount");
    refreshRow(index);
    changed();
}

void WatchlistStore::checkForUpdates() {
    // Never fails towards its caller: the task reports nothing and is not awaited.
    (void)checkForUpdatesTask();
}

QCoro::Task<void> WatchlistStore::checkForUpdatesTask() {
    // The store can be destroyed while the coroutine is suspended, so members may be touched after
    // a co_await only once this pointer has been checked.
    QPointer<WatchlistStore> self(this);
    if (!isLoadFinished()) {
        // The records are those saved: wait until they are read.
        auto waiting = std::make_shared<QPromise<void>>();
        waiting->start();
        // The list lets afterLoad() or the destructor finish the promise; the coroutine keeps its
        // own shared reference.
        m_waitingForLoad.append(waiting);
        const QFuture<void> loaded = waiting->future();
        co_await loaded;
        if (self == nullptr)
            co_return;
    }

    // 1. The records not archived, in list order, as they are now.
    QList<Target> targets;
    // Copies keys and request data, not references, as records may move or go during the waits.
    // Threads added later are left to the next check.
    for (const auto& record : std::as_const(m_threads))
        if (!isArchived(record))
            targets.append({keyOf(record), siteOf(record), scalarTextAt(record, "boardId"),
                            json::integerAt(record, "threadNo")});
    if (targets.isEmpty())
        co_return;
    // 2. The settings, once; each thread is asked of its own site.
    const ContentSource source = m_sources ? m_sources() : ContentSource();
    ApiClient* api = &m_api;

    // 3.–6. Batches of five, one after another; the requests of a batch run together.
    for (qsizetype start = 0; start < targets.size(); start += batchSize) {
        // mid() cuts the last batch short: 12 targets give 5, 5 and 2.
        const QList<Target> batch = targets.mid(start, batchSize);
        // A QCoro task starts running when it is created, so building the whole vector before the
        // first co_await is what makes the requests overlap.
        std::vector<QCoro::Task<Fetched<ThreadDocumentPtr>>> requests;
        requests.reserve(size_t(batch.size()));
        for (const Target& target : batch)
            requests.push_back(
                api->fetchThreadPosts(target.boardId, target.threadNo, source.showNsfw, target.site));
        QList<Fetched<ThreadDocumentPtr>> answers;
        answers.reserve(batch.size());
        // Awaited in target order whichever finishes first, so answer i belongs to target i.
        for (auto& request : requests) {
            Fetched<ThreadDocumentPtr> answer = co_await request;
            answers.append(std::move(answer));
        }
        // The UI layer may have gone meanwhile (a reload, the window closing): the batches applied
        // so far are saved; this one is dropped and every record keeps what it had.
        if (self == nullptr)
            co_return;
        applyBatch(batch, answers);
    }
}

// Pairs the two lists by index, so answers must be at least as long as targets.
void WatchlistStore::applyBatch(const QList<Target>& targets,
                                const QList<Fetched<ThreadDocumentPtr>>& answers) {
    const qint64 now = m_clock();
    bool anyApplied = false;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const auto& answer = answers.at(i);
        if (!answer.ok() || answer.value == nullptr) {
            qCDebug(lcStore).noquote()
                << "watchlist check of" << targets.at(i).key << "failed:" << answer.error;
            continue; // a dead thread or a failed request keeps its record as it is
        }
        // Looked up now: the record may have been removed (or re-added) while the request ran.
        const qsizetype index = indexOf(targets.at(i).key);
        if (index < 0)
            continue;
        const QList<Post>& posts = answer.value->posts;
        auto& record = m_threads[index];
        // lastSeenReplyCount is left alone, and the difference becomes the unseen posts: 120 seen
        // and 131 fetched show 11.
        record["currentReplyCount"] = qint64(posts.size());
        record["lastCheckedAt"] = now;
        // The empty check guards first(); a document without posts counts as not archived.
        record["archived"] = !posts.isEmpty() && posts.first().archived();
        refreshRow(index);
        anyApplied = true;
    }
    // One signal and one save per batch, and none if no answer could be used.
    if (anyApplied)
        changed();
}

// Rebuilds the whole row from the record; index must be valid in both lists.
void WatchlistStore::refreshRow(qsizetype index) {
    m_model->replaceRow(int(index), WatchlistRow::of(m_threads.at(index)));
}

boost::json::object WatchlistStore::state() const {
    return {{"threads", recordArray(m_threads)}};
}

void WatchlistStore::setState(boost::json::object next) {
    m_threads = recordsAt(next, "threads", storeName);
    QList<WatchlistRow> rows;
    rows.reserve(m_threads.size());
    for (const auto& record : std::as_const(m_threads))
        rows.append(WatchlistRow::of(record));
    // Replaces the rows in one reset after m_threads is set, so both lists match again before
    // threadsChanged() goes out. Nothing is saved here.
    m_model->resetRows(std::move(rows));
    emit threadsChanged();
}

void WatchlistStore::afterLoad(const QString& error) {
    Q_UNUSED(error);
    // Emptied before finishing, so the loop runs over a list that no resumed check can alter. A
    // failed load releases the checks as well; they would otherwise wait until the store is
    // destroyed.
    const auto waiting = std::exchange(m_waitingForLoad, {});
    for (const auto& promise : waiting)
        promise->finish();
}

void WatchlistStore::changed() {
    emit threadsChanged();
    saveState();
}
