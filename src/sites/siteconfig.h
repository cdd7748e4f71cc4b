#pragma once

#include "host/endpointconfig.h"

#include <QHash>
#include <QString>

class QUrl;

// URLs of the proxy service and of 4chan's hosts, derived once from the endpoint settings.
class SiteConfig {
public:
    explicit SiteConfig(const EndpointConfig& endpoints);

    [[nodiscard]] const EndpointConfig& endpoints() const { return m_endpoints; }
    // Base of every API path: the proxy origin and "/api".
    [[nodiscard]] QString apiBaseUrl() const { return m_proxyBaseUrl; }
    // Prefix that marks a request as a proxy request (same value as apiBaseUrl).
    [[nodiscard]] QString proxyBaseUrl() const { return m_proxyBaseUrl; }
    [[nodiscard]] QString imageBaseUrl() const { return m_endpoints.imageBaseUrl; }
    [[nodiscard]] QString staticBaseUrl() const { return m_endpoints.staticBaseUrl; }

    // The archive thumbnail when the proxy sent one, else 4chan's "<tim>s.jpg" (always .jpg). An
    // archive URL that rewriteMediaUrl refuses gives no URL: the post's file is unavailable.
    [[nodiscard]] QString thumbnailUrl(const QString& boardId, const QString& tim,
                                       const QString& archiveThumbUrl = {}) const;
    [[nodiscard]] QString fullMediaUrl(const QString& boardId, const QString& tim, const QString& ext,
                                       const QString& archiveFileUrl = {}) const;

    // Sends a non-default site's media URL through the proxy's media path; other hosts stay as they
    // are apart from "//" becoming "https://". Empty in, empty out. Refused (empty out): anything
    // but an absolute http(s) URL, a URL with user information, and a site's media host on a port
    // the site does not serve media on.
    [[nodiscard]] QString rewriteMediaUrl(const QString& url) const;
    [[nodiscard]] bool isProxiedMediaUrl(const QString& url) const;

    // Web links always point at 4chan's board pages, whatever the site.
    [[nodiscard]] QString threadWebUrl(const QString& boardId, qint64 threadNo) const;
    [[nodiscard]] QString postWebUrl(const QString& boardId, qint64 threadNo, qint64 postNo) const;

private:
    struct MediaHost {
        QString siteId;
        int port = -1; // a port named in the setting, else -1
    };

    // The host as compared: lower case, ASCII form, without a trailing dot.
    [[nodiscard]] static QString hostKey(const QUrl& url);

    EndpointConfig m_endpoints;
    QString m_proxyBaseUrl;
    QString m_proxyMediaPrefix;
    QHash<QString, MediaHost> m_mediaHosts; // by hostKey; the first site naming a host keeps it
};
