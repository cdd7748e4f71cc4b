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

    // The size to decode a picture of `original` size at for a QML sourceSize of `requested`:
    // a zero (or negative) side is free, so a sourceSize with only a width scales by the width;
    // the picture fits inside the given sides and is never enlarged. Invalid when decoding at the
    // original size.
    [[nodiscard]] static QSize decodeSize(QSize original, QSize requested);

private:
    const ProxiedMediaCache& m_cache;
    QThreadPool m_pool;
};
