#pragma once

#include "ui/viewstate/imagedecoder.h"

#include <functional>

class ProxiedMediaCache;
class QNetworkAccessManager;

// The off-screen picture loader of the hover prefetch: downloads a picture through the network
// access manager QML pictures use (so the image policy applies) and decodes it on a worker
// thread; proxied pictures (image://proxied/<n>) are decoded from the proxied-media cache.
class OffscreenImageDecoder : public ImageDecoder {
public:
    static constexpr int transferTimeoutMs = 30000;

    // network: the manager of the UI layer's QML engine, or null before the engine exists.
    OffscreenImageDecoder(const ProxiedMediaCache& cache, std::function<QNetworkAccessManager*()> network);

    QCoro::Task<bool> decode(QString url) override;
    // The bytes of a picture URL: proxied local URLs from the cache, others downloaded; empty on
    // any failure.
    QCoro::Task<QByteArray> bytesOf(QString url);

    // True when the bytes are a picture a QML Image can show.
    [[nodiscard]] static bool decodes(const QByteArray& bytes);

private:
    const ProxiedMediaCache& m_cache;
    std::function<QNetworkAccessManager*()> m_network;
};
