/*
 * Turns a media URL into a decoded picture that QML can address. A load fetches the bytes, decodes
 * them on a worker thread and keeps the image under a fresh id; sourceOf gives the address for
 * that id and imageOf finds the image again. The mutex covers the kept pictures only, so the
 * wanted set must stay on the thread that calls load and keepOnly.
 */
#include "app/decodedpictures.h"

#include "app/offscreenimagedecoder.h"
#include "sites/proxiedmediacache.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

QImage decodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so a rotated photo is kept upright. Unreadable
    // data gives a null image.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

DecodedPictures::DecodedPictures(ProxiedMediaCache& cache, OffscreenImageDecoder& decoder, QObject* parent)
    : QObject(parent)
    , m_cache(cache)
    , m_decoder(decoder) {}

QCoro::Task<bool> DecodedPictures::load(QString url) {
    if (url.isEmpty())
        co_return false;
    {
        // The lock ends with this block: holding it across the co_await would block decodeAndKeep,
        // which takes the same mutex.
        const QMutexLocker lock(&m_mutex);
        if (m_kept.contains(url))
            co_return true;
    }
    auto loading = m_inFlight.join(url, [this, url] { return decodeAndKeep(url); });
    const bool ok = co_await loading;
    co_return ok;
}

QCoro::Task<QByteArray> DecodedPictures::fileBytes(QString url) {
    // The object may be destroyed while the coroutine is suspended, so the guarded pointer is
    // tested before members are used again.
    QPointer<DecodedPictures> self(this);
    QString source = url;
    if (m_cache.isProxiedMediaUrl(url)) {
        auto resolving = m_cache.resolveMediaUrl(url, mediabytecaps::fullPicture);
        source = co_await resolving;
        if (self == nullptr || source.isEmpty())
            co_return QByteArray();
    }
    auto fetching = m_decoder.bytesOf(source);
    co_return co_await fetching;
}

QCoro::Task<bool> DecodedPictures::decodeAndKeep(QString url) {
    QPointer<DecodedPictures> self(this);
    auto fetching = fileBytes(url);
    const QByteArray bytes = co_await fetching;
    // Tested before decoding too, so a picture no longer wanted costs no worker time.
    if (self == nullptr || bytes.isEmpty() || !wanted(url))
        co_return false;
    QFuture<QImage> decoding = QtConcurrent::run(decodePicture, bytes);
    QImage image = co_await decoding;
    // Moved on meanwhile: the picture is not kept.
    if (self == nullptr || image.isNull() || !wanted(url))
        co_return false;
    const QMutexLocker lock(&m_mutex);
    // Ids are not reused: a picture dropped and loaded again gets a new address.
    m_kept.insert(url, {QString::number(m_nextId++), std::move(image)});
    co_return true;
}

bool DecodedPictures::isProxied(const QString& url) const {
    return m_cache.isProxiedMediaUrl(url);
}

bool DecodedPictures::wanted(const QString& url) const {
    // No set yet means everything is wanted, whereas an empty set means nothing is.
    return !m_wanted || m_wanted->contains(url);
}

void DecodedPictures::keepOnly(const QSet<QString>& urls) {
    m_wanted = urls;
    const QMutexLocker lock(&m_mutex);
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = urls.contains(it.key()) ? std::next(it) : m_kept.erase(it);
}

QString DecodedPictures::sourceOf(const QString& url) const {
    const QMutexLocker lock(&m_mutex);
    const auto it = m_kept.constFind(url);
    if (it == m_kept.cend())
        return {};
    return QStringLiteral("image://") + QLatin1String(providerId) + u'/' + it->id;
}

QImage DecodedPictures::imageOf(const QString& id) const {
    const QMutexLocker lock(&m_mutex);
    // The hash is keyed by URL, so an id needs a scan. The returned QImage shares its pixels and
    // stays valid if the entry is erased.
    for (const Kept& kept : m_kept)
        if (kept.id == id)
            return kept.image;
    return {};
}

int DecodedPictures::keptCount() const {
    const QMutexLocker lock(&m_mutex);
    return int(m_kept.size());
}

qint64 DecodedPictures::keptBytes() const {
    const QMutexLocker lock(&m_mutex);
    qint64 bytes = 0;
    for (const Kept& kept : m_kept)
        bytes += kept.image.sizeInBytes();
    return bytes;
}
