/*
 * Sends every request through the host bridge after deciding whether it goes to the proxy or
 * directly to a site. Direct requests pass through applySiteHeaders and are sent once. Proxy
 * requests first await accessToken, which returns the held token or joins the single running
 * requestToken, and a 401 makes fetch drop that token and go round once more. The token and its
 * expiry are members shared by concurrent coroutines, so they are compared again before being
 * cleared, and the router's lifetime is checked after a suspension before its members are used.
 */
#include "sites/requestrouter.h"

#include "host/appinfo.h"
#include "host/endpointconfig.h"
#include "host/hostbridge.h"
#include "host/json.h"
#include "host/localstorage.h"
#include "host/logging.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <boost/json/object.hpp>

namespace {

constexpr QByteArrayView tokenHeader = "X-App-Token";
constexpr qint64 renewalMarginSeconds = 120;
constexpr qint64 minimumHoldSeconds = 60;
// Far beyond any real token lifetime; keeps the expiry arithmetic in range for absurd answers.
constexpr double maximumExpiresInSeconds = 365.0 * 24 * 3600;
constexpr int unauthorized = 401;

struct HeaderRule {
    // Looked for as substrings of the request's host, so a bare domain also covers its subdomains.
    QStringList hostTexts;
    QString referer;
    bool userAgent;
};

// 2chan's board servers share one domain: the host name without its first label.
QString domainOf(const QString& host) {
    // "a.example.net" gives "example.net"; a name without a dot is kept whole.
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    return dot < 0 ? host : host.mid(dot + 1);
}

QList<HeaderRule> headerRulesOf(const EndpointConfig& config) {
    const auto hosts = [&](const char* site) { return config.siteMediaHosts.value(QLatin1String(site)); };
    const auto referer = [&](const char* site) { return config.siteRefererUrl.value(QLatin1String(site)); };
    // Servers of one domain collapse into a single entry, which then also matches board servers
    // the configuration does not list.
    QStringList twoChanDomains;
    for (const QString& host : hosts("2chan"))
        if (!twoChanDomains.contains(domainOf(host)))
            twoChanDomains.append(domainOf(host));
    return {
        {hosts("8kun"), referer("8kun"), true},        {hosts("lainchan"), referer("lainchan"), true},
        {hosts("endchan"), referer("endchan"), false}, {hosts("kohlchan"), referer("kohlchan"), true},
        {twoChanDomains, referer("2chan"), true},
    };
}

int portOf(const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

qint64 systemClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

RequestRouter::RequestRouter(HostBridge& bridge, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_clock(systemClock) {}

QString RequestRouter::proxyBaseUrl() const {
    // Built from the bridge's configuration at each call, not stored.
    return m_bridge.config().proxyOrigin + QStringLiteral("/api");
}

bool RequestRouter::isProxyRequest(const QString& url) const {
    // Parsed, not compared as text: "<base>foo" or "<base>@host" must not pass for the proxy.
    const QUrl base(proxyBaseUrl());
    // Dot segments are resolved before the path test: "/api/../x" becomes "/x" and is not taken
    // for a proxy path.
    const QUrl parsed = QUrl(url).adjusted(QUrl::NormalizePathSegments);
    if (!parsed.isValid() || !base.isValid() || parsed.authority(QUrl::FullyEncoded).contains(u'@'))
        return false;
    if (parsed.scheme() != base.scheme() || parsed.host() != base.host() || portOf(parsed) != portOf(base))
        return false;
    const QString basePath = base.path();
    const QString path = parsed.path();
    return path == basePath || path.startsWith(basePath + u'/');
}

HttpRequest RequestRouter::applySiteHeaders(HttpRequest request, const EndpointConfig& config) {
    // A URL that strict parsing rejects, or one without a host, gets no extra headers and is
    // passed on unchanged.
    const QUrl url(request.url, QUrl::StrictMode);
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty())
        return request;
    for (const HeaderRule& rule : headerRulesOf(config)) {
        // Every string contains the empty string, so without the isEmpty test a blank entry would
        // match all hosts.
        const bool matches =
            std::any_of(rule.hostTexts.cbegin(), rule.hostTexts.cend(),
                        [&](const QString& text) { return !text.isEmpty() && host.contains(text); });
        if (!matches)
            continue;
        // A header the caller has already set wins over the rule's.
        if (!rule.referer.isEmpty() && !hasHeader(request.headers, "Referer"))
            request.headers.append(qMakePair(QByteArray("Referer"), rule.referer.toUtf8()));
        if (rule.userAgent && !hasHeader(request.headers, "User-Agent"))
            request.headers.append(qMakePair(QByteArray("User-Agent"), QByteArray(desktopUserAgent)));
        // The first matching rule decides alone, so the order in headerRulesOf matters when host
        // texts overlap.
        break;
    }
    return request;
}

QCoro::Task<HttpResponse> RequestRouter::fetch(HttpRequest request) {
    if (!isProxyRequest(request.url)) {
        HttpRequest direct = applySiteHeaders(std::move(request), m_bridge.config());
        auto send = m_bridge.httpSend(std::move(direct));
        co_return co_await send;
    }

    // The router may be destroyed while a token or a response is awaited, so self is tested after
    // each await before members are used again.
    QPointer<RequestRouter> self(this);
    // A caller that brings its own token header keeps it, and gets a 401 back as it is, without a
    // renewal.
    const bool ownToken = hasHeader(request.headers, tokenHeader);
    for (int attempt = 1;; ++attempt) {
        auto tokenTask = accessToken();
        const TokenOutcome token = co_await tokenTask;
        if (self == nullptr) {
            HttpResponse cancelled;
            cancelled.error = QStringLiteral("Request cancelled");
            co_return cancelled;
        }
        if (!token.error.isEmpty()) {
            HttpResponse failed;
            failed.error = token.error;
            co_return failed;
        }
        // The original request stays untouched for a possible second attempt. Adding the header to
        // it instead would make the retry carry the refused token beside the new one. When the
        // token is empty, the request goes out without the header.
        HttpRequest sent = request;
        if (!token.token.isEmpty() && !ownToken)
            sent.headers.append(qMakePair(tokenHeader.toByteArray(), token.token.toUtf8()));
        auto send = m_bridge.httpSend(std::move(sent));
        HttpResponse response = co_await send;
        // A proxy that restarted or revoked the token refuses it long before its expiry: renew it
        // once; a refusal of the fresh token is the answer.
        if (response.status != unauthorized || ownToken || attempt == 2 || self == nullptr)
            co_return response;
        qCInfo(lcSites) << "the proxy refused the access token; asking for a new one";
        // The refused token is passed along so that dropToken can tell it from one renewed
        // meanwhile. The next round finds no held token and asks for one, or uses the renewed one.
        self->dropToken(token.token);
    }
}

void RequestRouter::dropToken(const QString& token) {
    // A concurrent request may already hold a renewed token: keep that one.
    if (m_token != token)
        return;
    m_token.clear();
    // The empty token alone already makes accessToken ask again; the expiry is reset so that
    // tokenExpiresAt reports no held token.
    m_tokenExpiresAt = 0;
}

QCoro::Task<RequestRouter::TokenOutcome> RequestRouter::accessToken() {
    // The renewal margin is already taken off the stored expiry, so a plain comparison with the
    // clock is enough.
    if (!m_token.isEmpty() && m_clock() < m_tokenExpiresAt)
        co_return TokenOutcome{m_token, {}};
    // One token request at a time: the slot empties when it settles, so a failure is retried next time.
    auto join = m_tokenRequests.join(QStringLiteral("token"), [this] { return requestToken(); });
    co_return co_await join;
}

QCoro::Task<RequestRouter::TokenOutcome> RequestRouter::requestToken() {
    QPointer<RequestRouter> self(this);
    boost::json::object body{
        {"deviceId", json::fromQString(installationId())},
        {"platform", json::fromQString(platformOf(QString::fromUtf8(appinfo::userAgent)))},
        {"appVersion", "desktop"}};
    HttpRequest request{proxyBaseUrl() + QStringLiteral("/auth/token"),
                        "POST",
                        {{"Content-Type", "application/json"}},
                        json::serialize(body)};
    auto send = m_bridge.httpSend(std::move(request));
    const HttpResponse response = co_await send;

    // A successful answer that is not a JSON object leaves both token and error empty, and fetch
    // then sends its request without a token instead of failing it.
    TokenOutcome outcome;
    if (response.failed()) {
        outcome.error = response.error;
    } else if (!response.ok()) {
        outcome.error = QStringLiteral("Token request failed: %1").arg(response.status);
    } else if (auto document = json::parse(std::string_view(response.body.constData(), response.body.size()));
               document && document->is_object()) {
        const auto& object = document->get_object();
        outcome.token = json::stringAt(object, "token");
        const auto* expiresIn = object.if_contains("expiresIn");
        // A token without a numeric lifetime still serves the requests waiting for it, but is not
        // held for later ones.
        const bool reusable = !outcome.token.isEmpty() && expiresIn != nullptr && expiresIn->is_number();
        if (self != nullptr && reusable) {
            // Clamped while still a double, because converting an out-of-range double to qint64 is
            // undefined. A negative lifetime becomes 0.
            const double seconds = std::clamp(expiresIn->to_number<double>(), 0.0, maximumExpiresInSeconds);
            // A lifetime of 3600 s is held for 3480 s. One of 100 s would give -20 and is raised
            // to 60 s, so short-lived tokens do not cause a token request before every call.
            const qint64 holdSeconds = std::max(qint64(seconds) - renewalMarginSeconds, minimumHoldSeconds);
            self->m_token = outcome.token;
            // The clock counts milliseconds, the hold time seconds.
            self->m_tokenExpiresAt = self->m_clock() + holdSeconds * 1000;
        }
    }
    co_return outcome;
}

// Looks in the member first, then in local storage, and creates an id only when both are empty, so
// the id stays the same across runs once it has been stored.
QString RequestRouter::installationId() {
    if (!m_installationId.isEmpty())
        return m_installationId;
    static const QString key = QStringLiteral("ostrivane_device_id");
    LocalStorage& storage = m_bridge.localStorage();
    if (auto stored = storage.getItem(key); stored && !stored->isEmpty()) {
        m_installationId = *stored;
        return m_installationId;
    }
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // When storing fails, the id is marked with "session-" and lives only in this router; a later
    // run creates another.
    m_installationId = storage.setItem(key, fresh) ? fresh : QStringLiteral("session-") + fresh;
    return m_installationId;
}

// The first match wins: "Macintosh; Intel Mac OS X" gives "macos", and text naming none of the
// three systems gives "desktop".
QString RequestRouter::platformOf(const QString& userAgent) {
    const QString lower = userAgent.toLower();
    if (lower.contains(QLatin1String("windows")))
        return QStringLiteral("windows");
    if (lower.contains(QLatin1String("mac os")))
        return QStringLiteral("macos");
    if (lower.contains(QLatin1String("linux")))
        return QStringLiteral("linux");
    return QStringLiteral("desktop");
}
