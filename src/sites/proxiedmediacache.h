#pragma once

#include "sites/documents.h"
#include "sites/inflighttable.h"
#include "sites/mediabytecaps.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <list>
#include <qcoro/qcorotask.h>

class QIODevice;
class RequestRouter;

// Proxied media downloaded once through the host and kept in memory, bounded in bytes with
// least-recently-used eviction. Each entry is reachable by a local URL (image://proxied/<n>)
// that QML's image provider reads; an evicted entry's URL stops resolving. Every download has a
// byte cap (mediabytecaps); files for players and documents go to a device, never into memory.
class ProxiedMediaCache : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultByteBound = 256ll * 1024 * 1024;
    static constexpr const char* providerId = "proxied";

    ProxiedMediaCache(RequestRouter& router, std::function<bool(const QString&)> isProxied,
                      qint64 byteBound = defaultByteBound, QObject* parent = nullptr);

    // The local URL of a downloaded URL, or empty when it is not cached.
    [[nodiscard]] QString cachedLocalUrl(const QString& url);
    [[nodiscard]] bool isProxiedMediaUrl(const QString& url) const { return m_isProxied(url); }

    // Downloads once per URL; concurrent callers share the download. Fails with "HTTP <status>",
    // or the host's error text, e.g. for a body longer than maxBytes.
    QCoro::Task<Fetched<QString>> loadProxiedMedia(QString url, qint64 maxBytes = mediabytecaps::picture);
    // Unproxied URLs come back unchanged; proxied ones as their local URL; failures as empty.
    QCoro::Task<QString> resolveMediaUrl(QString url, qint64 maxBytes = mediabytecaps::picture);
    // Writes a proxied file into output as it arrives, uncached, up to maxFileBytes(). The error
    // text, empty on success; closing output cancels the download.
    QCoro::Task<QString> writeTo(QString url, QIODevice* output);

    [[nodiscard]] qint64 maxFileBytes() const { return m_maxFileBytes; }
    void setMaxFileBytes(qint64 bytes) { m_maxFileBytes = bytes; }

    // Thread-safe: the image provider reads bytes on its worker threads.
    [[nodiscard]] QByteArray bytesOf(const QString& localId) const;

    [[nodiscard]] qint64 bytesHeld() const;
    [[nodiscard]] int downloadsStarted() const { return m_downloadsStarted; }

private:
    struct Entry {
        QString url;
        QString localId;
        QByteArray bytes;
    };
    QString insert(const QString& url, const QByteArray& bytes);

    RequestRouter& m_router;
    std::function<bool(const QString&)> m_isProxied;
    qint64 m_byteBound;
    qint64 m_maxFileBytes = mediabytecaps::file;
    mutable QMutex m_mutex; // guards the entries below
    std::list<Entry> m_lru; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_byUrl;
    QHash<QString, std::list<Entry>::iterator> m_byLocalId;
    qint64 m_bytesHeld = 0;
    quint64 m_nextId = 1;
    InFlightTable<Fetched<QString>> m_inFlight;
    int m_downloadsStarted = 0;
};
