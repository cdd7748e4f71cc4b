#pragma once

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

class ProxiedMediaCache;

// Decodes proxied pictures from the in-memory cache on worker threads.
class ProxiedImageProvider : public QQuickAsyncImageProvider {
public:
    explicit ProxiedImageProvider(const ProxiedMediaCache& cache)
        : m_cache(cache) {}
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    const ProxiedMediaCache& m_cache;
    QThreadPool m_pool;
};
