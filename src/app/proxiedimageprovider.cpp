#include "app/proxiedimageprovider.h"

#include "ui/sites/proxiedmediacache.h"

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
            if (m_requestedSize.isValid() && reader.size().isValid())
                reader.setScaledSize(reader.size().scaled(m_requestedSize, Qt::KeepAspectRatio));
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

QQuickImageResponse* ProxiedImageProvider::requestImageResponse(const QString& id,
                                                                const QSize& requestedSize) {
    auto* response = new DecodeResponse(m_cache.bytesOf(id), requestedSize);
    // Started once control is back in the caller's event loop, so "finished" cannot fire before
    // the caller has connected to it.
    QMetaObject::invokeMethod(
        response, [this, response] { m_pool.start(response); }, Qt::QueuedConnection);
    return response;
}
