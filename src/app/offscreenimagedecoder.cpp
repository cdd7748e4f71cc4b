#include "app/offscreenimagedecoder.h"

#include "app/mediafetch.h"
#include "app/medianetworkaccessmanagerfactory.h"
#include "sites/mediabytecaps.h"
#include "sites/proxiedmediacache.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

OffscreenImageDecoder::OffscreenImageDecoder(const ProxiedMediaCache& cache,
                                             std::function<QNetworkAccessManager*()> network)
    : m_cache(cache)
    , m_network(std::move(network)) {}

bool OffscreenImageDecoder::decodes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return !reader.read().isNull();
}

QCoro::Task<bool> OffscreenImageDecoder::decode(QString url) {
    auto fetching = bytesOf(url);
    const QByteArray bytes = co_await fetching;
    if (bytes.isEmpty())
        co_return false;
    QFuture<bool> decoded = QtConcurrent::run(&OffscreenImageDecoder::decodes, bytes);
    const bool ok = co_await decoded;
    co_return ok;
}

QCoro::Task<QByteArray> OffscreenImageDecoder::bytesOf(QString url) {
    // Nothing of this object is used after the first suspension: the UI layer may go meanwhile.
    const QString proxiedPrefix =
        QStringLiteral("image://") + QLatin1String(ProxiedMediaCache::providerId) + u'/';
    if (url.startsWith(proxiedPrefix))
        co_return m_cache.bytesOf(url.mid(proxiedPrefix.size()));
    QPointer<QNetworkAccessManager> network = m_network ? m_network() : nullptr;
    if (network == nullptr)
        co_return QByteArray();
    // The policy refuses anything but its http(s) hosts, redirects included.
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(transferTimeoutMs);
    // Full-size pictures come this way too; the media policy ends a longer body at this cap.
    request.setAttribute(MediaNetworkAccessManagerFactory::byteCapAttribute, mediabytecaps::fullPicture);
    auto fetching = MediaFetch::get(network, request);
    const MediaFetch::Result fetched = co_await fetching;
    co_return fetched.body;
}
