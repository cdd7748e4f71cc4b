/*
 * Builds media, thread and post URLs from the endpoint settings. The constructor turns each
 * configured media host into a prefix rule; thumbnailUrl and fullMediaUrl pass the archive URL
 * through those rules and build a URL on the image host only when the archive URL is empty. The
 * rules are not changed after construction, so the URL methods can be called in any order.
 */
#include "ui/sites/siteconfig.h"

#include <QUrl>

namespace {

// Site ids in rule order; each site's hosts are tried in their configured order, which puts
// 8kun's media host before its main host.
constexpr const char* rewrittenSites[] = {"8kun", "lainchan", "endchan", "kohlchan", "2chan"};

// Board ids and media ids come from the network: keep each inside its own path segment.
QString segment(const QString& text) {
    // A "/" in an id becomes "%2F". The encoded bytes are plain ASCII, so reading them as Latin-1
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// The media prefix is built from m_proxyBaseUrl, so that member must stay declared before
// m_proxyMediaPrefix.
SiteConfig::SiteConfig(const EndpointConfig& endpoints)
    : m_endpoints(endpoints)
    , m_proxyBaseUrl(endpoints.proxyOrigin + QStringLiteral("/api"))
    , m_proxyMediaPrefix(m_proxyBaseUrl + QStringLiteral("/img/")) {
    for (const char* site : rewrittenSites) {
        const QString siteId = QString::fromLatin1(site);
        for (const QString& host : endpoints.siteMediaHosts.value(siteId)) {
            if (host.isEmpty())
                continue;
            m_rewriteRules.append({QStringLiteral("http://%1/").arg(host),
                                   QStringLiteral("https://%1/").arg(host),
                                   m_proxyMediaPrefix + siteId + u'/'});
        }
    }
}

QString SiteConfig::thumbnailUrl(const QString& boardId, const QString& tim,
                                 const QString& archiveThumbUrl) const {
    if (QString rewritten = rewriteMediaUrl(archiveThumbUrl); !rewritten.isEmpty())
        return rewritten;
    return m_endpoints.imageBaseUrl + u'/' + segment(boardId) + u'/' + segment(tim) + QStringLiteral("s.jpg");
}

QString SiteConfig::fullMediaUrl(const QString& boardId, const QString& tim, const QString& ext,
                                 const QString& archiveFileUrl) const {
    if (QString rewritten = rewriteMediaUrl(archiveFileUrl); !rewritten.isEmpty())
        return rewritten;
    // The extension must bring its own dot, as none is added here.
    return m_endpoints.imageBaseUrl + u'/' + segment(boardId) + u'/' + segment(tim + ext);
}

QString SiteConfig::rewriteMediaUrl(const QString& url) const {
    if (url.isEmpty())
        return {};
    // The rules start with a scheme, so a scheme-relative URL needs one before it can match.
    if (url.startsWith(QLatin1String("//")))
        return rewriteHostPrefix(QStringLiteral("https:") + url);
    return rewriteHostPrefix(url);
}

QString SiteConfig::rewriteHostPrefix(const QString& url) const {
    for (const RewriteRule& rule : m_rewriteRules) {
        for (const QString* prefix : {&rule.httpPrefix, &rule.httpsPrefix}) {
            // The first matching rule wins. Case is ignored only in the prefix; the rest of the
            // path is copied unchanged.
            if (url.startsWith(*prefix, Qt::CaseInsensitive))
                return rule.target + url.mid(prefix->size());
        }
    }
    return url;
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
