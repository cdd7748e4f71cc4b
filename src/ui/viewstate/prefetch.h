#pragma once

#include "host/qmlinstances.h"
#include "sites/contentsource.h"
#include "sites/inflighttable.h"
#include "ui/viewstate/imagedecoder.h"
#include "ui/viewstate/prefetchedimages.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class CatalogStore;
class Post;
class ProxiedMediaCache;
class SiteConfig;
class ThreadStore;

// Hover prefetch: warms the catalog and thread caches and the pictures before a click.
// Each call reads `showNsfw` and `selectedSource` at the moment it runs; none reports a failure.
class Prefetcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Prefetcher* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<Prefetcher>(engine);
    }
    // Extensions whose full-size file prefetchOpMedia loads too (lower case).
    static const QStringList pictureExtensions; // .jpg .jpeg .png .gif .webp

    Prefetcher(CatalogStore& catalog, ThreadStore& thread, ProxiedMediaCache& media, const SiteConfig& sites,
               ContentSourceReader sources, std::unique_ptr<ImageDecoder> decoder,
               PrefetchedImages& loaded = PrefetchedImages::process(), QObject* parent = nullptr);
    ~Prefetcher() override;

    // prefetchCatalog of the catalog store with the settings' content mode and site.
    Q_INVOKABLE void prefetchBoardCatalog(const QString& boardId);
    // prefetchThread of the thread store; the thread number may be a number or its text.
    Q_INVOKABLE void prefetchThreadPosts(const QString& boardId, const QVariant& threadNo);
    // Nothing for an empty URL. Otherwise resolves it through the proxied-media cache (errors
    // ignored) and, unless it finished loading before in this process, loads and decodes it off
    // screen; a second call while it loads joins that load. A successful load is remembered; a
    // failed one is tried again by the next call.
    Q_INVOKABLE void prefetchImage(const QString& url);
    QCoro::Task<void> prefetchImageTask(QString url);
    // With a media id: the thumbnail; with a picture extension (.jpg .jpeg .png .gif .webp, any
    // case): the full-size file too.
    void prefetchOpMedia(const QString& boardId, const Post& openingPost);
    // From QML: the opening post as a record object.
    Q_INVOKABLE void prefetchOpMedia(const QString& boardId, const QVariant& openingPost);
    // The retry rule (retryparam.h), for views.
    Q_INVOKABLE QString withRetryParam(const QString& url, int n) const;

    [[nodiscard]] bool isImageLoaded(const QString& url) const { return m_loaded.contains(url); }
    [[nodiscard]] bool isImageLoading(const QString& url) const { return m_inFlight.contains(url); }

private:
    QCoro::Task<bool> loadImage(QString url);

    CatalogStore& m_catalog;
    ThreadStore& m_thread;
    ProxiedMediaCache& m_media;
    const SiteConfig& m_sites;
    ContentSourceReader m_sources;
    std::unique_ptr<ImageDecoder> m_decoder;
    PrefetchedImages& m_loaded;
    InFlightTable<bool> m_inFlight;
};
