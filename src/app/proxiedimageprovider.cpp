#include "app/proxiedimageprovider.h"

#include "sites/proxiedmediacache.h"

#include <QBuffer>
#include <QImageReader>
#include <QQuickTextureFactory>
#include <QRunnable>

namespace {

class DecodeResponse : public QQuickImageResponse, public QRunnable {
public:
    DecodeResponse(QByteArray bytes, QSize requestedSize)
        : m_bytes(std::move(bytes))
        , m_requestedSize(requestedSize) {
        setAutoDelete(false);
    }

    void run() override {
        if (m_bytes.isEmpty()) {
            m_error = QStringLiteral("The picture is no longer in memory");
        } else {
            QBuffer buffer(&m_bytes);
            QImageReader reader(&buffer);
            if (const QSize size = ProxiedImageProvider::decodeSize(reader.size(), m_requestedSize);
                size.isValid())
                reader.setScaledSize(size);
            m_image = reader.read();
            if (m_image.isNull())
                m_error = reader.errorString();
        }
        emit finished();
    }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

private:
    QByteArray m_bytes;
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

} // namespace

QSize ProxiedImageProvider::decodeSize(QSize original, QSize requested) {
    if (original.isEmpty())
        return {};
    const int width = requested.width() > 0 ? requested.width() : 0;
    const int height = requested.height() > 0 ? requested.height() : 0;
    if (width == 0 && height == 0)
        return {};
    // QSize::scaled with a zero side gives 0 x 0, which no image reader can decode into.
    qreal ratio = 1;
    if (width > 0)
        ratio = qMin(ratio, qreal(width) / original.width());
    if (height > 0)
        ratio = qMin(ratio, qreal(height) / original.height());
    if (ratio >= 1)
        return {};
    return QSize(qMax(1, qRound(original.width() * ratio)), qMax(1, qRound(original.height() * ratio)));
}

QQuickImageResponse* ProxiedImageProvider::requestImageResponse(const QString& id,
                                                                const QSize& requestedSize) {
    auto* response = new DecodeResponse(m_cache.bytesOf(id), requestedSize);
    // Started once control is back in the caller's event loop, so "finished" cannot fire before
    // the caller has connected to it.
    QMetaObject::invokeMethod(
        response, [this, response] { m_pool.start(response); }, Qt::QueuedConnection);
    return response;
}
