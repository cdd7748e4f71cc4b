#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QIODevice;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

[[nodiscard]] inline bool hasHeader(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& header : headers)
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

[[nodiscard]] inline QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& header : headers)
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return {};
}

struct HttpRequest {
    QString url;
    QByteArray method = "GET";
    HttpHeaders headers;
    QByteArray body;
    qint64 maxBodyBytes = 0; // a longer body fails the request as soon as it passes this size; 0: no cap
    // When set, a successful (2xx) body is written here piece by piece as it arrives instead of into
    // HttpResponse::body, so a large file never sits in memory. The device must stay alive until the
    // request settles; closing it cancels the request at its next piece.
    QIODevice* output = nullptr;
};

// A settled request: either an HTTP answer (any status) or a transport error text.
struct HttpResponse {
    int status = 0;
    QString statusText;
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    QString error; // non-empty when no HTTP answer arrived (refused, network or TLS failure)

    [[nodiscard]] bool failed() const { return !error.isEmpty(); }
    [[nodiscard]] bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};
