#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration/qqmlintegration.h>

class ProxiedMediaCache;

// Turns a media URL into something a picture can show: direct URLs as they are, proxied URLs
// once downloaded into the cache. A result that arrives after the URL changed is dropped.
class MediaSource : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool keepPrevious READ keepPrevious WRITE setKeepPrevious NOTIFY keepPreviousChanged)
    Q_PROPERTY(QString src READ src NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool fromCache READ fromCache NOTIFY stateChanged)
    // A URL was given and resolving it ended without anything to show.
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY stateChanged)
public:
    explicit MediaSource(QObject* parent = nullptr);
    MediaSource(ProxiedMediaCache* cache, QObject* parent = nullptr);

    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] bool keepPrevious() const { return m_keepPrevious; }
    [[nodiscard]] QString src() const { return m_src; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool fromCache() const { return m_fromCache; }
    [[nodiscard]] bool unavailable() const { return !m_url.isEmpty() && !m_isLoading && m_src.isEmpty(); }

    void setUrl(const QString& url);
    void setKeepPrevious(bool keep);

    void classBegin() override;
    void componentComplete() override;

signals:
    void urlChanged();
    void keepPreviousChanged();
    void stateChanged();

private:
    void resolve();
    void setState(const QString& src, bool isLoading, bool fromCache);

    QPointer<ProxiedMediaCache> m_cache;
    QString m_url;
    bool m_keepPrevious = true;
    QString m_src;
    bool m_isLoading = false;
    bool m_fromCache = false;
    bool m_complete = true;
    quint64 m_request = 0;
};
