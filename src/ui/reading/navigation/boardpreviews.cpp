/*
 * Finds a picture for a board by reading its catalog and keeps the result in caches that outlive
 * this object. lookup() tries the cache, then joins or starts a load in the table for its kind,
 * and readCatalog() fetches, picks a post through previewOf() and stores the find. The content
 * source is read once per lookup, so the key and the request agree even if the settings change
 * during the wait.
 */
#include "ui/reading/navigation/boardpreviews.h"

#include "sites/apiclient.h"
#include "sites/documents.h"
#include "sites/records.h"
#include "sites/siteconfig.h"

#include <QPointer>

BoardPreviewCaches& BoardPreviewCaches::process() {
    static BoardPreviewCaches caches;
    return caches;
}

BoardPreviews::BoardPreviews(ApiClient& api, const SiteConfig& sites, ContentSourceReader sources,
                             BoardPreviewCaches& caches, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_sites(sites)
    , m_sources(std::move(sources))
    , m_caches(caches) {}

// For example, safe mode on 4chan's board "g" gives "appstore:4chan:g".
QString BoardPreviews::cacheKey(bool showNsfw, const QString& site, const QString& boardId) {
    const QString mode = showNsfw ? QStringLiteral("standard") : QStringLiteral("appstore");
    return mode + u':' + site + u':' + boardId;
}

QString BoardPreviews::currentKey(const QString& boardId) const {
    const ContentSource source = m_sources();
    return cacheKey(source.showNsfw, source.site, boardId);
}

std::optional<BoardPreview> BoardPreviews::cached(Kind kind, const QString& key) const {
    if (kind == Kind::Icon) {
        const auto icon = m_caches.icons.constFind(key);
        if (icon == m_caches.icons.cend())
            return std::nullopt;
        // Icons are cached as a bare address, so ext, tim and archiveFileUrl are empty here. Code
        // that needs them must work with tiles only.
        return BoardPreview{*icon, {}, {}, {}};
    }
    const auto preview = m_caches.previews.constFind(key);
    if (preview == m_caches.previews.cend())
        return std::nullopt;
    return *preview;
}

QCoro::Task<std::optional<BoardPreview>> BoardPreviews::lookup(Kind kind, QString boardId) {
    const ContentSource source = m_sources();
    const QString key = cacheKey(source.showNsfw, source.site, boardId);
    if (auto hit = cached(kind, key))
        co_return hit;
    // With one table per kind, an icon and a tile lookup of the same board do not join, and each
    // reads the catalog for its own cache.
    auto& table = kind == Kind::Icon ? m_iconLookups : m_tileLookups;
    auto load = table.join(
        key, [this, kind, key, boardId, source] { return readCatalog(kind, key, boardId, source); });
    std::optional<BoardPreview> found = co_await load;
    co_return found;
}

// The parameters are taken by value because they must survive the suspension in the coroutine's
// own frame.
QCoro::Task<std::optional<BoardPreview>> BoardPreviews::readCatalog(Kind kind, QString key, QString boardId,
                                                                    ContentSource source) {
    QPointer<BoardPreviews> self(this);
    auto request = m_api.fetchCatalogPosts(boardId, source.showNsfw, source.site);
    const Fetched<QList<Post>> catalog = co_await request;
    // An answer that arrives after the UI layer went is dropped with it.
    if (self == nullptr || !catalog.ok())
        co_return std::nullopt;
    // Touches members, so it must stay after the self check. An empty result is not stored, which
    // lets a later lookup read the catalog again.
    std::optional<BoardPreview> preview = previewOf(catalog.value, boardId, m_sites);
    if (preview) {
        if (kind == Kind::Icon)
            m_caches.icons.insert(key, preview->url);
        else
            m_caches.previews.insert(key, *preview);
    }
    co_return preview;
}

// With a first post without media, a second whose file is deleted and a third with a live file but
// no extension, the third is returned with ".jpg".
std::optional<BoardPreview> BoardPreviews::previewOf(const QList<Post>& catalog, const QString& boardId,
                                                     const SiteConfig& sites) {
    for (const Post& post : catalog) {
        const QString tim = post.tim();
        if (tim.isEmpty() || post.fileDeleted())
            continue;
        const QString ext = post.ext().isEmpty() ? QStringLiteral(".jpg") : post.ext();
        return BoardPreview{sites.thumbnailUrl(boardId, tim, post.archiveThumbUrl()), ext, tim,
                            post.archiveFileUrl()};
    }
    return std::nullopt;
}
