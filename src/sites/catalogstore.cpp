#include "sites/catalogstore.h"

#include "sites/apiclient.h"
#include "sites/boardlistmodel.h"
#include "sites/catalogthreadlistmodel.h"
#include "sites/documentcache.h"
#include "sites/textformat.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>

struct CatalogStore::Cache {
    DocumentCache<QList<CatalogThread>> catalogs;
};

CatalogStore::CatalogStore(ApiClient& api, const SiteConfig& sites, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_sites(sites)
    , m_cache(
          std::make_unique<Cache>(Cache{{freshnessMs, [] { return QDateTime::currentMSecsSinceEpoch(); }}}))
    , m_boardsModel(new BoardListModel(this))
    , m_threadsModel(new CatalogThreadListModel(sites, this))
    , m_filteredModel(new CatalogThreadListModel(sites, this)) {}

CatalogStore::~CatalogStore() = default;

void CatalogStore::setClock(Clock clock) {
    m_cache = std::make_unique<Cache>(Cache{{freshnessMs, std::move(clock)}});
}

QString CatalogStore::cacheKey(const QString& site, bool showNsfw, const QString& boardId) {
    return site + QLatin1Char(':') + ApiClient::contentMode(showNsfw) + QLatin1Char(':') + boardId;
}

void CatalogStore::fetchBoards(bool force, bool showNsfw, const QString& site) {
    fetchBoardsTask(force, showNsfw, site);
}

QCoro::Task<void> CatalogStore::fetchBoardsTask(bool force, bool showNsfw, QString site) {
    const bool siteChanged = site != m_boardsSource;
    if (m_boardsLoaded && !force && !siteChanged)
        co_return;
    if (siteChanged) {
        m_boards.clear();
        m_boardsModel->setBoards({});
        m_boardsLoaded = false;
        m_boardsSource = site;
        m_currentBoardId.clear();
        m_lastLoadedBoardKey.clear();
        m_boardsError.clear();
        setThreads({});
        setError({});
        emit boardsChanged();
        emit catalogChanged();
    }

    QPointer<CatalogStore> self(this);
    auto request = m_api.fetchBoardList(showNsfw, site);
    const auto result = co_await request;
    if (self == nullptr)
        co_return;
    // A late answer for a site the user has already left is dropped.
    if (site != m_boardsSource)
        co_return;
    if (result.ok()) {
        m_boards = result.value;
        m_boardsModel->setBoards(m_boards);
        // The shared error still showing the board list's failure is over too.
        if (!m_boardsError.isEmpty() && m_error == m_boardsError)
            setError({});
        m_boardsError.clear();
    } else {
        m_boardsError = result.error;
        if (siteChanged) {
            m_boards.clear();
            m_boardsModel->setBoards({});
        }
        setError(result.error);
    }
    m_boardsLoaded = true;
    emit boardsChanged();
}

QCoro::Task<Fetched<QList<CatalogThread>>> CatalogStore::loadCatalog(QString boardId, bool showNsfw,
                                                                     QString site, bool force) {
    ApiClient* api = &m_api;
    auto loader = [api, boardId, showNsfw, site]() -> QCoro::Task<Fetched<QList<CatalogThread>>> {
        auto request = api->fetchCatalogPosts(boardId, showNsfw, site);
        const auto posts = co_await request;
        Fetched<QList<CatalogThread>> wrapped{{}, posts.error};
        wrapped.value.reserve(posts.value.size());
        for (const Post& op : posts.value)
            wrapped.value.append({op, boardId});
        co_return wrapped;
    };
    const QString key = cacheKey(site, showNsfw, boardId);
    auto load = m_cache->catalogs.load(key, force, loader);
    co_return co_await load;
}

void CatalogStore::fetchCatalog(const QString& boardId, bool showNsfw, const QString& site, bool force) {
    fetchCatalogTask(boardId, showNsfw, site, force);
}

QCoro::Task<void> CatalogStore::fetchCatalogTask(QString boardId, bool showNsfw, QString site, bool force) {
    // Every call takes over from the loads before it, also one answered from the cache: a late
    // answer for the board left behind must not replace what this call shows.
    const int generation = ++m_generation;
    const QString key = cacheKey(site, showNsfw, boardId);
    const auto* entry = m_cache->catalogs.entry(key);
    const bool stale = entry == nullptr || !m_cache->catalogs.isFresh(*entry);
    if (entry != nullptr) {
        m_currentBoardId = boardId;
        setThreads(entry->value);
        m_isLoading = false;
        m_isRefreshing = stale || force;
        m_lastLoadedBoardKey = key;
        setError({});
        emit catalogChanged();
        if (!stale && !force)
            co_return;
    } else {
        m_currentBoardId = boardId;
        setThreads({});
        m_isLoading = true;
        m_isRefreshing = false;
        setError({});
        emit catalogChanged();
    }

    QPointer<CatalogStore> self(this);
    auto load = loadCatalog(boardId, showNsfw, site, force);
    const auto result = co_await load;
    if (self == nullptr || generation != m_generation)
        co_return;
    m_isLoading = false;
    m_isRefreshing = false;
    if (result.ok()) {
        setThreads(result.value);
        setError({});
        m_currentBoardId = boardId;
        m_lastLoadedBoardKey = key;
    } else {
        setError(result.error);
    }
    emit catalogChanged();
}

void CatalogStore::prefetchCatalog(const QString& boardId, bool showNsfw, const QString& site) {
    [](QCoro::Task<Fetched<QList<CatalogThread>>> load) -> QCoro::Task<void> {
        co_await load; // failures are swallowed
    }(loadCatalog(boardId, showNsfw, site, false));
}

void CatalogStore::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    refreshFiltered();
}

void CatalogStore::setSortOption(const QString& option) {
    if (option == m_sortOption)
        return;
    m_sortOption = option;
    emit sortOptionChanged();
    refreshFiltered();
}

void CatalogStore::setViewMode(const QString& mode) {
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    emit viewModeChanged();
}

QList<CatalogThread> CatalogStore::getFilteredThreads() const {
    QList<CatalogThread> result;
    const QString needle = m_searchText.toLower();
    for (const CatalogThread& thread : m_threads) {
        if (!needle.isEmpty() && !decodeEntities(thread.op.sub()).toLower().contains(needle) &&
            !plainTextOf(thread.op.com()).toLower().contains(needle))
            continue;
        result.append(thread);
    }

    using Key = std::function<qint64(const CatalogThread&)>;
    Key key;
    bool descending = true;
    if (m_sortOption == QLatin1String("replyCount"))
        key = [](const CatalogThread& t) { return t.op.replies(); };
    else if (m_sortOption == QLatin1String("imageCount"))
        key = [](const CatalogThread& t) { return t.op.images(); };
    else if (m_sortOption == QLatin1String("newest"))
        key = [](const CatalogThread& t) { return t.op.time().value_or(0); };
    else if (m_sortOption == QLatin1String("oldest")) {
        key = [](const CatalogThread& t) { return t.op.time().value_or(0); };
        descending = false;
    }
    if (key)
        std::stable_sort(result.begin(), result.end(), [&](const CatalogThread& a, const CatalogThread& b) {
            return descending ? key(a) > key(b) : key(a) < key(b);
        });
    std::stable_partition(result.begin(), result.end(), [](const CatalogThread& t) { return t.op.sticky(); });
    return result;
}

void CatalogStore::setThreads(QList<CatalogThread> threads) {
    m_threads = std::move(threads);
    m_threadsModel->setThreads(m_threads);
    refreshFiltered();
}

void CatalogStore::refreshFiltered() {
    m_filteredModel->setThreads(getFilteredThreads());
}

void CatalogStore::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
