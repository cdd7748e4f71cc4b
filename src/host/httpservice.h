#pragma once

#include "host/httptypes.h"

#include <QObject>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class PermissionSet;

// Performs HTTP requests on URLs of the permission set's allow-list, redirects included: every hop
// is checked against the list, at most maxRedirects are followed, and a hop to another origin
// carries only the headers that describe the request (never a token or credentials).
//
// A request that receives nothing for the time-out (no headers, no body bytes, nothing sent) ends
// as a failure, so a server that accepts the connection and never answers cannot hold a caller
// forever; a slow transfer that keeps moving is never cut. A body longer than the request's cap is
// not read further.
class HttpService : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr int maxRedirects = 10;

    HttpService(const PermissionSet& permissions, QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<HttpResponse> send(HttpRequest request);
    [[nodiscard]] int requestsSent() const { return m_requestsSent; }

    [[nodiscard]] int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    // The failure texts, shown to the user by the stores.
    [[nodiscard]] static QString timeoutError(int timeoutMs);
    [[nodiscard]] static QString tooLargeError(qint64 maxBodyBytes);
    [[nodiscard]] static QString tooManyRedirectsError();

private:
    const PermissionSet& m_permissions;
    QNetworkAccessManager* m_network;
    int m_requestsSent = 0;
    int m_timeoutMs = defaultTimeoutMs;
};
