#include "app/mediasource.h"

#include "host/logging.h"
#include "host/qmlinstances.h"
#include "sites/documents.h"
#include "sites/proxiedmediacache.h"

#include <QQmlEngine>
#include <QUrl>
#include <qcoro/qcorotask.h>

MediaSource::MediaSource(QObject* parent)
    : QObject(parent) {}

MediaSource::MediaSource(ProxiedMediaCache* cache, QObject* parent)
    : QObject(parent)
    , m_cache(cache) {}

void MediaSource::classBegin() {
    m_complete = false;
    if (m_cache == nullptr)
        if (const QmlInstances* instances = QmlInstances::of(qmlEngine(this)))
            m_cache = instances->find<ProxiedMediaCache>();
}

void MediaSource::componentComplete() {
    m_complete = true;
    resolve();
}

void MediaSource::setUrl(const QString& url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    resolve();
}

void MediaSource::setKeepPrevious(bool keep) {
    if (keep == m_keepPrevious)
        return;
    m_keepPrevious = keep;
    emit keepPreviousChanged();
    resolve();
}

void MediaSource::setState(const QString& src, bool isLoading, bool fromCache) {
    if (src == m_src && isLoading == m_isLoading && fromCache == m_fromCache)
        return;
    m_src = src;
    m_isLoading = isLoading;
    m_fromCache = fromCache;
    emit stateChanged();
}

void MediaSource::resolve() {
    if (!m_complete)
        return;
    const quint64 request = ++m_request;
    if (m_url.isEmpty()) {
        setState({}, false, false);
        return;
    }
    // Addresses come from documents and stored files: a picture element never gets a local file or
    // an inline address from them, only what the network policy decides on.
    const QString scheme = QUrl(m_url).scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qCInfo(lcHttp) << "media address refused: not an http(s) URL";
        setState({}, false, false);
        return;
    }
    if (m_cache == nullptr || !m_cache->isProxiedMediaUrl(m_url)) {
        setState(m_url, false, false);
        return;
    }
    if (const QString local = m_cache->cachedLocalUrl(m_url); !local.isEmpty()) {
        setState(local, false, true);
        return;
    }
    setState(m_keepPrevious ? m_src : QString(), true, false);
    QPointer<MediaSource> self(this);
    QCoro::connect(m_cache->loadProxiedMedia(m_url), this, [self, request](const Fetched<QString>& loaded) {
        if (self == nullptr || request != self->m_request)
            return; // the URL changed meanwhile
        self->setState(loaded.ok() ? loaded.value : QString(), false, false);
    });
}
