/*
 * Downloads a media URL into a temporary file and publishes that file's address as the source.
 * Every change of a property, and the end of QML creation, leads to resolve, which numbers the
 * request, refuses it or starts a coroutine that writes the file. The coroutine publishes its
 * result only if its number is still the latest. The URL's change signal does double duty: it also
 * closes the file of a transfer still running.
 */
#include "app/localmediafile.h"

#include "app/decodedpictures.h"
#include "app/mediafetch.h"
#include "app/medianetworkaccessmanagerfactory.h"
#include "app/offscreenimagedecoder.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/logging.h"
#include "host/qmlinstances.h"
#include "sites/mediabytecaps.h"
#include "sites/proxiedmediacache.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <qcoro/qcorotask.h>

namespace {

bool isWebUrl(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

LocalMediaFile::LocalMediaFile(QObject* parent)
    : QObject(parent) {}

LocalMediaFile::~LocalMediaFile() = default;

// Property writes during QML creation are held back until componentComplete, so setting both
// properties starts one download, not two.
void LocalMediaFile::classBegin() {
    m_complete = false;
    if (const QmlInstances* instances = QmlInstances::of(qmlEngine(this)))
        m_pictures = instances->find<DecodedPictures>();
}

void LocalMediaFile::componentComplete() {
    m_complete = true;
    resolve();
}

void LocalMediaFile::setUrl(const QString& url) {
    if (url == m_url)
        return;
    const bool wasLoading = loading();
    m_url = url;
    // Must come before resolve: the signal closes the file of the running transfer, and sent later
    // it would close the new one.
    emit urlChanged();
    resolve();
    // `loading` follows the URL even where the source and the failure stay as they were.
    if (loading() != wasLoading)
        emit stateChanged();
}

// Shares its signal with the URL, so a change also stops a running transfer and fetches the file
// again.
void LocalMediaFile::setLocalOnly(bool localOnly) {
    if (localOnly == m_localOnly)
        return;
    m_localOnly = localOnly;
    emit urlChanged();
    resolve();
}

void LocalMediaFile::setState(const QUrl& source, bool failed) {
    if (source == m_source && failed == m_failed)
        return;
    m_source = source;
    m_failed = failed;
    emit stateChanged();
}

void LocalMediaFile::resolve() {
    if (!m_complete)
        return;
    // Raised before any check, so an emptied or refused URL also makes a running download's result
    // stale.
    const quint64 request = ++m_request;
    if (m_url.isEmpty()) {
        setState({}, false);
        return;
    }
    // Players fetch http(s) URLs themselves, outside the media policy and its redirect checks, so
    // they only ever get a local file: a proxied one through the host, a direct one through the
    // policy's network access manager, and nothing for an address the policy refuses.
    const QmlInstances* instances = QmlInstances::of(qmlEngine(this));
    HostBridge* bridge = instances != nullptr ? instances->find<HostBridge>() : nullptr;
    const QUrl parsed(m_url);
    const bool proxied = m_pictures != nullptr && m_pictures->isProxied(m_url);
    // A missing service is treated like a refusal. The direct permission check is skipped for
    // proxied URLs.
    if (bridge == nullptr || m_pictures == nullptr || !isWebUrl(parsed) ||
        (!proxied && !bridge->host().permissions().allowsMedia(parsed))) {
        // The query and the user info can hold credentials, so they stay out of the log.
        qCInfo(lcHttp) << "media policy refused a file for a player:"
                       << parsed.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        setState({}, true);
        return;
    }
    // Withdraws the old source while the new file loads; the old file itself stays until a new one
    // replaces it or this object goes.
    setState({}, false);

    QPointer<ProxiedMediaCache> cache = proxied ? instances->find<ProxiedMediaCache>() : nullptr;
    QPointer<QNetworkAccessManager> network = qmlEngine(this)->networkAccessManager();
    // Parameters, not captures: they live in the coroutine's frame.
    auto load = [](QPointer<LocalMediaFile> self, quint64 request, QString url,
                   QPointer<ProxiedMediaCache> cache,
                   QPointer<QNetworkAccessManager> network) -> QCoro::Task<> {
        // The suffix lets players and documents recognise the format.
        const QString suffix = QFileInfo(QUrl(url).path()).suffix();
        // "clip.webm" gives a name ending in ".webm", a path without a suffix one ending in
        // ".bin".
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ostrivane-XXXXXX.") +
                                                     (suffix.isEmpty() ? QStringLiteral("bin") : suffix));
        QString error;
        if (!file->open()) {
            error = file->errorString();
        } else {
            // A new address, or this object gone, closes the file: the transfer stops at its next piece.
            QObject watch;
            // watch is the context of both connections, so they end with this block and a later
            // URL change cannot close a finished file.
            QTemporaryFile* target = file.get();
            if (self != nullptr) {
                QObject::connect(self, &LocalMediaFile::urlChanged, &watch, [target] { target->close(); });
                QObject::connect(self, &QObject::destroyed, &watch, [target] { target->close(); });
            }
            if (cache != nullptr) {
                auto writing = cache->writeTo(url, target);
                error = co_await writing;
            } else {
                QNetworkRequest download{QUrl(url)};
                download.setTransferTimeout(OffscreenImageDecoder::transferTimeoutMs);
                download.setAttribute(MediaNetworkAccessManagerFactory::byteCapAttribute,
                                      mediabytecaps::file);
                auto receiving = MediaFetch::get(network, download, target);
                const MediaFetch::Result received = co_await receiving;
                error = received.error;
            }
            // A file closed by the connections above counts as a failure here. Flushing brings out
            // write errors still hidden in the buffer, before the size is tested.
            if (error.isEmpty() && (!target->isOpen() || !target->flush()))
                error = QStringLiteral("Could not write the file: %1").arg(target->errorString());
            if (error.isEmpty() && target->size() == 0)
                error = QStringLiteral("The file is empty");
        }
        // Both may have changed during the wait. Returning destroys the temporary file, which
        // removes it from disk.
        if (self == nullptr || request != self->m_request)
            co_return; // the URL changed meanwhile
        if (!error.isEmpty()) {
            qCInfo(lcHttp) << "no file for a player:" << error;
            self->setState({}, true);
            co_return;
        }
        // Closing keeps the file on disk; it is removed when the object is destroyed.
        file->close();
        const QUrl local = QUrl::fromLocalFile(file->fileName());
        // Stored before the source is announced, so listeners find the file in place. This also
        // deletes the previous file.
        self->m_file = std::move(file);
        self->setState(local, false);
    };
    // A QCoro task runs at once up to its first wait, so a temporary file that cannot be opened is
    // reported before resolve returns.
    QCoro::connect(load(this, request, m_url, cache, network), this, [] {});
}
