#pragma once

#include "host/httptypes.h"
#include "sites/inflighttable.h"

#include <QObject>
#include <functional>
#include <qcoro/qcorotask.h>

class EndpointConfig;
class HostBridge;

// The one request function of the UI layer: direct requests get the per-site Referer/User-Agent
// rules, proxy requests get the proxy access token ("X-App-Token"). A proxy request refused with
// 401 drops the held token and is sent once more with a fresh one. The token goes only to the
// proxy's own origin: the host's HTTP service leaves it behind on a redirect to any other.
class RequestRouter : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // milliseconds since the epoch

    struct TokenOutcome {
        QString token; // empty when the answer held no usable token
        QString error; // "Token request failed: <status>" or a transport error
    };

    explicit RequestRouter(HostBridge& bridge, QObject* parent = nullptr);

    // Resolves for every HTTP status; a refused request, a transport error or a token failure
    // is reported in HttpResponse::error.
    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    // Adds Referer and User-Agent for direct requests to the non-default sites' hosts.
    [[nodiscard]] static HttpRequest applySiteHeaders(HttpRequest request, const EndpointConfig& config);
    [[nodiscard]] static QString platformOf(const QString& userAgent);
    [[nodiscard]] QString proxyBaseUrl() const;
    // True for URLs on the proxy's origin (scheme, host and port) under its "/api" path.
    [[nodiscard]] bool isProxyRequest(const QString& url) const;

    QCoro::Task<TokenOutcome> accessToken();
    [[nodiscard]] QString installationId();

    void setClock(Clock clock) { m_clock = std::move(clock); }
    [[nodiscard]] qint64 tokenExpiresAt() const { return m_tokenExpiresAt; }

    static constexpr const char* desktopUserAgent =
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/121.0.0.0 Safari/537.36";

private:
    QCoro::Task<TokenOutcome> requestToken();
    void dropToken(const QString& token);

    HostBridge& m_bridge;
    Clock m_clock;
    QString m_installationId;
    QString m_token;
    qint64 m_tokenExpiresAt = 0;
    InFlightTable<TokenOutcome> m_tokenRequests;
};
