/*
 * Loads threads through a timed cache and publishes the one being viewed to QML. A fetch records
 * the requested thread, shows a cached document at once if there is one, and goes on to
 * loadCurrentThread when that copy is stale or absent; a refresh goes there with force set. Each
 * fetch, effective refresh and clear raises m_generation, and an answer is applied only while its
 * number is still the current one. The members are set before threadChanged is emitted, so
 * bindings read a consistent state.
 */
#include "sites/threadstore.h"

#include "sites/apiclient.h"
#include "sites/documentcache.h"
#include "sites/postlistmodel.h"

#include <QDateTime>
#include <QPointer>

namespace {

// Used while no document is held, so that the accessors below can return references without a null
// case.
const ThreadDocument& emptyDocument() {
    static const ThreadDocument empty;
    return empty;
}

QVariantList toVariantList(const QList<qint64>& numbers) {
    QVariantList list;
    list.reserve(numbers.size());
    for (qint64 number : numbers)
        list.append(number);
    return list;
}

} // namespace

struct ThreadStore::Cache {
    DocumentCache<ThreadDocumentPtr> threads;
};

ThreadStore::ThreadStore(ApiClient& api, const SiteConfig& sites, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_cache(
          std::make_unique<Cache>(Cache{{freshnessMs, [] { return QDateTime::currentMSecsSinceEpoch(); }}}))
    , m_postsModel(new PostListModel(sites, this)) {}

ThreadStore::~ThreadStore() = default;

void ThreadStore::setClock(Clock clock) {
    // A new clock means a new cache, so the documents cached so far are dropped.
    m_cache = std::make_unique<Cache>(Cache{{freshnessMs, std::move(clock)}});
}

const QList<Post>& ThreadStore::postList() const {
    return (m_document ? *m_document : emptyDocument()).posts;
}

const QuoteMap& ThreadStore::replyMap() const {
    return (m_document ? *m_document : emptyDocument()).replyMap;
}

const QuoteMap& ThreadStore::quoteMap() const {
    return (m_document ? *m_document : emptyDocument()).quoteMap;
}

QString ThreadStore::cacheKey(const QString& site, bool showNsfw, const QString& boardId, qint64 threadNo) {
    // Thread 123 on board g of 4chan gives a key that starts with "4chan:" and ends with ":g:123".
    return site + QLatin1Char(':') + ApiClient::contentMode(showNsfw) + QLatin1Char(':') + boardId +
           QLatin1Char(':') + QString::number(threadNo);
}

QCoro::Task<Fetched<ThreadDocumentPtr>> ThreadStore::loadThread(QString boardId, qint64 threadNo,
                                                                bool showNsfw, QString site, bool force) {
    ApiClient* api = &m_api;
    // Captures the client pointer and copies of the arguments but not the store, so the loader
    // does not depend on the store still existing when it runs.
    auto loader = [api, boardId, threadNo, showNsfw, site]() {
        return api->fetchThreadPosts(boardId, threadNo, showNsfw, site);
    };
    const QString key = cacheKey(site, showNsfw, boardId, threadNo);
    auto load = m_cache->threads.load(key, force, loader);
    co_return co_await load;
}

void ThreadStore::fetchThread(const QString& boardId, qint64 threadNo, bool showNsfw, const QString& site) {
    // The returned task is dropped; a QCoro coroutine starts at once and runs on without it.
    fetchThreadTask(boardId, threadNo, showNsfw, site);
}

QCoro::Task<void> ThreadStore::fetchThreadTask(QString boardId, qint64 threadNo, bool showNsfw,
                                               QString site) {
    // Every call takes over from the loads before it, also one answered from the cache: a late
    // answer for the thread left behind must not replace what this call shows.
    const int generation = ++m_generation;
    const QString key = cacheKey(site, showNsfw, boardId, threadNo);
    // Used only before the first suspension: the entry belongs to the cache, which a later load
    // may change.
    const auto* entry = m_cache->threads.entry(key);
    const bool stale = entry == nullptr || !m_cache->threads.isFresh(*entry);
    // Set before showDocument, which passes m_boardId on to the model.
    m_boardId = boardId;
    m_threadNo = threadNo;
    m_showNsfw = showNsfw;
    m_source = site;
    setError({});
    if (entry != nullptr) {
        showDocument(entry->value);
        // An earlier load may have left this true, and its answer will now be discarded, so the
        // flag has to be settled here.
        m_isLoading = false;
        m_isRefreshing = stale;
        m_lastLoadedThreadKey = key;
        emit threadChanged();
        if (!stale)
            co_return;
    } else {
        showDocument(nullptr);
        m_isLoading = true;
        m_isRefreshing = false;
        emit threadChanged();
    }

    auto load = loadCurrentThread(false, generation);
    co_await load;
}

void ThreadStore::prefetchThread(const QString& boardId, qint64 threadNo, bool showNsfw,
                                 const QString& site) {
    // The lambda captures nothing, because it is a temporary that can be gone before the coroutine
    // ends, while its parameter lives in the coroutine frame. m_generation is left alone, so a
    // prefetch does not disturb the thread on view.
    [](QCoro::Task<Fetched<ThreadDocumentPtr>> load) -> QCoro::Task<void> {
        co_await load; // failures are swallowed
    }(loadThread(boardId, threadNo, showNsfw, site, false));
}

void ThreadStore::refreshThread() {
    refreshThreadTask();
}

QCoro::Task<void> ThreadStore::refreshThreadTask() {
    if (m_boardId.isEmpty() || m_threadNo == 0)
        co_return;
    const int generation = ++m_generation;
    // The document stays in place, so the current posts remain visible during the refresh.
    m_isRefreshing = true;
    emit threadChanged();
    auto load = loadCurrentThread(true, generation);
    co_await load;
}

QCoro::Task<void> ThreadStore::loadCurrentThread(bool force, int generation) {
    const QString key = cacheKey(m_source, m_showNsfw, m_boardId, m_threadNo);
    QPointer<ThreadStore> self(this);
    auto load = loadThread(m_boardId, m_threadNo, m_showNsfw, m_source, force);
    const auto result = co_await load;
    // The store may be deleted during the await, so self is tested before any member is read.
    if (self == nullptr || generation != m_generation)
        co_return;
    // Both flags end with the latest load: a refresh may have superseded a first load.
    m_isLoading = false;
    m_isRefreshing = false;
    if (result.ok()) {
        showDocument(result.value);
        setError({});
        m_lastLoadedThreadKey = key;
    } else {
        // The document is kept, so after a failed refresh the old posts remain beside the error.
        setError(result.error);
    }
    emit threadChanged();
}

void ThreadStore::clear() {
    ++m_generation; // answers still on their way no longer apply
    m_boardId.clear();
    m_threadNo = 0;
    m_showNsfw = false;
    m_source = QStringLiteral("4chan");
    m_lastLoadedThreadKey.clear();
    showDocument(nullptr);
    m_isLoading = false;
    m_isRefreshing = false;
    setError({});
    setSearchText({});
    emit threadChanged();
}

QVariantList ThreadStore::repliesTo(qint64 postNo) const {
    return toVariantList(replyMap().value(postNo));
}

QVariantList ThreadStore::quotesOf(qint64 postNo) const {
    return toVariantList(quoteMap().value(postNo));
}

void ThreadStore::setSearchText(const QString& text) {
    // Setting the same text emits nothing, which keeps a two-way binding from looping.
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void ThreadStore::showDocument(ThreadDocumentPtr document) {
    // Copied first, since the next line moves the parameter away.
    m_document = document;
    m_postsModel->setDocument(std::move(document), m_boardId);
}

void ThreadStore::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
