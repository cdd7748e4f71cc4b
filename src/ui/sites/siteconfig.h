#pragma once

#include "host/endpointconfig.h"

#include <QList>
#include <QString>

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

    // The archive thumbnail when the proxy sent one, else 4chan's "<tim>s.jpg" (always .jpg).
    [[nodiscard]] QString thumbnailUrl(const QString& boardId, const QString& tim,
                                       const QString& archiveThumbUrl = {}) const;
    [[nodiscard]] QString fullMediaUrl(const QString& boardId, const QString& tim, const QString& ext,
                                       const QString& archiveFileUrl = {}) const;

    // Sends a non-default site's media URL through the proxy's media path; other hosts stay as they
    // are apart from "//" becoming "https://". Empty in, empty out.
    [[nodiscard]] QString rewriteMediaUrl(const QString& url) const;
    [[nodiscard]] bool isProxiedMediaUrl(const QString& url) const;

    // Web links always point at 4chan's board pages, whatever the site.
    [[nodiscard]] QString threadWebUrl(const QString& boardId, qint64 threadNo) const;
    [[nodiscard]] QString postWebUrl(const QString& boardId, qint64 threadNo, qint64 postNo) const;

private:
    struct RewriteRule {
        QString httpPrefix;
        QString httpsPrefix;
        QString target;
    };

    [[nodiscard]] QString rewriteHostPrefix(const QString& url) const;

    EndpointConfig m_endpoints;
    QString m_proxyBaseUrl;
    QString m_proxyMediaPrefix;
    QList<RewriteRule> m_rewriteRules;
};
