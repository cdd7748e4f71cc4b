/*
 * Serves proxied media from a byte-bounded memory cache and fetches what is missing through the
 * request router. A list ordered by recency owns the entries, while two hashes, by source URL and
 * by local id, hold iterators into it, so all three must change together under the mutex.
 * resolveMediaUrl passes unproxied URLs through and hands the rest to loadProxiedMedia, which
 * tries the cache and then joins or starts a download whose body ends in insert. writeTo bypasses
 * the cache and streams into a device.
 */
#include "sites/proxiedmediacache.h"

#include "sites/documents.h"
#include "sites/requestrouter.h"

#include <QPointer>

ProxiedMediaCache::ProxiedMediaCache(RequestRouter& router, std::function<bool(const QString&)> isProxied,
                                     qint64 byteBound, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_isProxied(std::move(isProxied))
    , m_byteBound(byteBound) {}

QString ProxiedMediaCache::cachedLocalUrl(const QString& url) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_byUrl.constFind(url);
    if (it == m_byUrl.cend())
        return {};
    // Splicing relinks the node without copying it or invalidating iterators, so both hashes still
    // point at the right entry after the move to the front.
    m_lru.splice(m_lru.begin(), m_lru, *it);
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), (*it)->localId);
}

QByteArray ProxiedMediaCache::bytesOf(const QString& localId) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_byLocalId.constFind(localId);
    // The returned array shares its data by reference count, so it outlives an eviction that
    // follows. Reading bytes does not count as a use: only cachedLocalUrl moves an entry forward.
    return it == m_byLocalId.cend() ? QByteArray() : (*it)->bytes;
}

qint64 ProxiedMediaCache::bytesHeld() const {
    QMutexLocker lock(&m_mutex);
    return m_bytesHeld;
}

QString ProxiedMediaCache::insert(const QString& url, const QByteArray& bytes) {
    QMutexLocker lock(&m_mutex);
    // Downloads of one URL under different caps run separately and may both end here. The first
    // entry stays, so local URLs already handed out keep working, and the second body is dropped.
    if (const auto existing = m_byUrl.constFind(url); existing != m_byUrl.cend())
        return QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), (*existing)->localId);
    // Ids only count up, so the local URL of an evicted entry does not come to mean another
    // picture.
    const QString localId = QString::number(m_nextId++);
    m_lru.push_front({url, localId, bytes});
    m_byUrl.insert(url, m_lru.begin());
    m_byLocalId.insert(localId, m_lru.begin());
    // With a bound of 100 and entries of 50 (oldest) and 40, adding 30 makes 120; dropping the
    // oldest leaves 70. A single body above the bound stays until the next insert.
    m_bytesHeld += bytes.size();
    // Evict the least recently used entries, but never the one just added.
    while (m_bytesHeld > m_byteBound && m_lru.size() > 1) {
        const Entry& oldest = m_lru.back();
        m_bytesHeld -= oldest.bytes.size();
        // The keys are read from the list node itself, so both hash entries have to go before
        // pop_back destroys it.
        m_byUrl.remove(oldest.url);
        m_byLocalId.remove(oldest.localId);
        m_lru.pop_back();
    }
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), localId);
}

QCoro::Task<Fetched<QString>> ProxiedMediaCache::loadProxiedMedia(QString url, qint64 maxBytes) {
    if (const QString local = cachedLocalUrl(url); !local.isEmpty())
        co_return Fetched<QString>{local, {}};
    QPointer<ProxiedMediaCache> self(this);
    // A download under a smaller cap is not joined by a caller allowed more.
    const QString key = QString::number(maxBytes) + u' ' + url;
    auto join = m_inFlight.join(key, [this, self, url, maxBytes]() -> QCoro::Task<Fetched<QString>> {
        ++m_downloadsStarted;
        HttpRequest download{url};
        download.maxBodyBytes = maxBytes;
        auto request = m_router.fetch(std::move(download));
        const HttpResponse response = co_await request;
        Fetched<QString> result;
        // If the cache was destroyed during the download, insert is skipped and the result carries
        // neither a value nor an error.
        if (response.failed())
            result.error = response.error;
        else if (!response.ok())
            result.error = QStringLiteral("HTTP %1").arg(response.status);
        else if (self != nullptr)
            result.value = insert(url, response.body);
        co_return result;
    });
    co_return co_await join;
}

QCoro::Task<QString> ProxiedMediaCache::writeTo(QString url, QIODevice* output) {
    HttpRequest download{url};
    download.maxBodyBytes = m_maxFileBytes;
    download.output = output;
    // Nothing of this object is used after the request starts: the UI layer may go meanwhile.
    auto request = m_router.fetch(std::move(download));
    const HttpResponse response = co_await request;
    if (response.failed())
        co_return response.error;
    if (!response.ok())
        co_return QStringLiteral("HTTP %1").arg(response.status);
    co_return QString();
}

QCoro::Task<QString> ProxiedMediaCache::resolveMediaUrl(QString url, qint64 maxBytes) {
    if (url.isEmpty() || !m_isProxied(url))
        co_return url;
    auto load = loadProxiedMedia(url, maxBytes);
    const auto loaded = co_await load;
    // The error text is dropped here; a caller that needs the reason has to use loadProxiedMedia.
    co_return loaded.ok() ? loaded.value : QString();
}
