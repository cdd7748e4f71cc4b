#include "sites/siteconfig.h"

#include "host/logging.h"

#include <QUrl>

namespace {

// The sites whose media hosts are reached through the proxy's media path.
constexpr const char* rewrittenSites[] = {"8kun", "lainchan", "endchan", "kohlchan", "2chan"};

// Board ids and media ids come from the network: keep each inside its own path segment.
QString segment(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SiteConfig::SiteConfig(const EndpointConfig& endpoints)
    : m_endpoints(endpoints)
    , m_proxyBaseUrl(endpoints.proxyOrigin + QStringLiteral("/api"))
    , m_proxyMediaPrefix(m_proxyBaseUrl + QStringLiteral("/img/")) {
    for (const char* site : rewrittenSites) {
        const QString siteId = QString::fromLatin1(site);
        for (const QString& host : endpoints.siteMediaHosts.value(siteId)) {
            const QUrl parsed(QStringLiteral("https://") + host);
            if (host.isEmpty() || parsed.host().isEmpty() || m_mediaHosts.contains(hostKey(parsed)))
                continue;
            m_mediaHosts.insert(hostKey(parsed), {siteId, parsed.port()});
        }
    }
}

QString SiteConfig::hostKey(const QUrl& url) {
    QString host = url.host(QUrl::EncodeUnicode).toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    return host;
}

QString SiteConfig::thumbnailUrl(const QString& boardId, const QString& tim,
                                 const QString& archiveThumbUrl) const {
    if (!archiveThumbUrl.isEmpty())
        return rewriteMediaUrl(archiveThumbUrl);
    return m_endpoints.imageBaseUrl + u'/' + segment(boardId) + u'/' + segment(tim) + QStringLiteral("s.jpg");
}

QString SiteConfig::fullMediaUrl(const QString& boardId, const QString& tim, const QString& ext,
                                 const QString& archiveFileUrl) const {
    if (!archiveFileUrl.isEmpty())
        return rewriteMediaUrl(archiveFileUrl);
    return m_endpoints.imageBaseUrl + u'/' + segment(boardId) + u'/' + segment(tim + ext);
}

QString SiteConfig::rewriteMediaUrl(const QString& url) const {
    if (url.isEmpty())
        return {};
    const QString absolute = url.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + url : url;
    // Decided on the parsed URL, the way every loader will read it: a site's host in any spelling
    // (letter case, percent-encoding, a trailing dot, an explicit default port) goes through the proxy.
    const QUrl parsed(absolute);
    const QString scheme = parsed.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!parsed.isValid() || !web || parsed.host().isEmpty()) {
        qCInfo(lcSites) << "media address refused: not an http(s) URL";
        return {};
    }
    if (parsed.authority(QUrl::FullyEncoded).contains(u'@')) {
        qCInfo(lcSites) << "media address refused: it carries user information";
        return {};
    }
    const auto site = m_mediaHosts.constFind(hostKey(parsed));
    if (site == m_mediaHosts.cend())
        return absolute;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = parsed.port(defaultPort);
    if (port != defaultPort && port != site->port) {
        qCInfo(lcSites) << "media address refused: a site's media host on another port";
        return {};
    }
    // Dot segments are resolved first, so the path stays inside the site's proxy media path.
    QString rest = QString::fromUtf8(
        parsed.adjusted(QUrl::NormalizePathSegments).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    return m_proxyMediaPrefix + site->siteId + u'/' + rest;
}

bool SiteConfig::isProxiedMediaUrl(const QString& url) const {
    return !url.isEmpty() && url.startsWith(m_proxyMediaPrefix);
}

QString SiteConfig::threadWebUrl(const QString& boardId, qint64 threadNo) const {
    return m_endpoints.boardPagesBaseUrl + u'/' + segment(boardId) + QStringLiteral("/thread/") +
           QString::number(threadNo);
}

QString SiteConfig::postWebUrl(const QString& boardId, qint64 threadNo, qint64 postNo) const {
    return threadWebUrl(boardId, threadNo) + QStringLiteral("#p") + QString::number(postNo);
}
