/*
 * Loads catalogs, threads and pictures ahead of need through the stores, the media cache and an
 * image decoder. A picture request skips URLs already in m_loaded, joins a load of the same URL
 * under way in m_inFlight, and is recorded on success. The stores, cache, site config and loaded
 * set are held by reference and must outlive this object.
 */
#include "ui/viewstate/prefetch.h"

#include "sites/catalogstore.h"
#include "sites/proxiedmediacache.h"
#include "sites/records.h"
#include "sites/siteconfig.h"
#include "sites/threadstore.h"
#include "ui/viewstate/retryparam.h"
#include "ui/viewstate/scriptvalues.h"

#include <QPointer>

const QStringList Prefetcher::pictureExtensions = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                                   QStringLiteral(".png"), QStringLiteral(".gif"),
                                                   QStringLiteral(".webp")};

Prefetcher::Prefetcher(CatalogStore& catalog, ThreadStore& thread, ProxiedMediaCache& media,
                       const SiteConfig& sites, ContentSourceReader sources,
                       std::unique_ptr<ImageDecoder> decoder, PrefetchedImages& loaded, QObject* parent)
    : QObject(parent)
    , m_catalog(catalog)
    , m_thread(thread)
    , m_media(media)
    , m_sites(sites)
    , m_sources(std::move(sources))
    , m_decoder(std::move(decoder))
    , m_loaded(loaded) {}

Prefetcher::~Prefetcher() = default;

void Prefetcher::prefetchBoardCatalog(const QString& boardId) {
    const ContentSource source = m_sources();
    m_catalog.prefetchCatalog(boardId, source.showNsfw, source.site);
}

void Prefetcher::prefetchThreadPosts(const QString& boardId, const QVariant& threadNo) {
    bool ok = false;
    // Going through text lets 123 and "123" parse alike; text such as "12a" is dropped.
    const qint64 number = threadNo.toString().toLongLong(&ok);
    if (!ok)
        return;
    const ContentSource source = m_sources();
    m_thread.prefetchThread(boardId, number, source.showNsfw, source.site);
}

// Dropping the task does not cancel it: a QCoro task starts at once and runs on by itself.
void Prefetcher::prefetchImage(const QString& url) {
    (void)prefetchImageTask(url);
}

// The URL is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
QCoro::Task<void> Prefetcher::prefetchImageTask(QString url) {
    if (url.isEmpty())
        co_return;
    // (a) The proxied-media cache; unproxied URLs pass through untouched.
    (void)m_media.resolveMediaUrl(url);
    // (b) The picture itself, once per process.
    if (m_loaded.contains(url))
        co_return;
    // This object may be destroyed during the wait. The guard is checked before the result is
    // recorded.
    QPointer<Prefetcher> self(this);
    PrefetchedImages* loaded = &m_loaded;
    auto load = m_inFlight.join(url, [this, url] { return loadImage(url); });
    const bool ok = co_await load;
    if (ok && self != nullptr)
        loaded->insert(url);
}

QCoro::Task<bool> Prefetcher::loadImage(QString url) {
    QPointer<Prefetcher> self(this);
    QString source = url;
    if (m_media.isProxiedMediaUrl(url)) {
        // The decoder reads proxied pictures from the cache (the same download as step (a)).
        auto resolving = m_media.resolveMediaUrl(url);
        source = co_await resolving;
        // If the object is gone, so is m_decoder, so this check must come before it is used. An
        // empty source means there is nothing to decode.
        if (self == nullptr || source.isEmpty())
            co_return false;
    }
    if (!m_decoder)
        co_return false;
    auto decoding = m_decoder->decode(source);
    // Only the local result is used after this wait, so self needs no second check.
    const bool decoded = co_await decoding;
    co_return decoded;
}

void Prefetcher::prefetchOpMedia(const QString& boardId, const Post& openingPost) {
    const QString tim = openingPost.tim();
    if (tim.isEmpty())
        return;
    prefetchImage(m_sites.thumbnailUrl(boardId, tim, openingPost.archiveThumbUrl()));
    const QString ext = openingPost.ext();
    // Lower case serves the comparison only: ".JPG" passes, and the URL is built with ".JPG" as
    // the post has it.
    if (!ext.isEmpty() && pictureExtensions.contains(ext.toLower()))
        prefetchImage(m_sites.fullMediaUrl(boardId, tim, ext, openingPost.archiveFileUrl()));
}

void Prefetcher::prefetchOpMedia(const QString& boardId, const QVariant& openingPost) {
    // A Post is used directly, and a script object is turned into one first. Values that are
    // neither are ignored.
    if (openingPost.metaType() == QMetaType::fromType<Post>()) {
        prefetchOpMedia(boardId, openingPost.value<Post>());
        return;
    }
    if (auto object = scriptvalues::jsonObjectOf(openingPost))
        prefetchOpMedia(boardId, Post(std::move(*object)));
}

QString Prefetcher::withRetryParam(const QString& url, int n) const {
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::withRetryParam(url, n);
}
