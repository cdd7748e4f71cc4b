#include "host/httpservice.h"

#include "host/appinfo.h"
#include "host/logging.h"
#include "host/permissionset.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

namespace {

QString durationText(int ms) {
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

QString sizeText(qint64 bytes) {
    constexpr qint64 mb = 1024 * 1024;
    if (bytes % mb == 0)
        return QStringLiteral("%1 MB").arg(bytes / mb);
    if (bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// From the event loop: aborting inside one of the reply's own signals would resume the awaiting
// coroutine, and end its frame, while that signal is still being delivered.
void abortSoon(QNetworkReply* reply) {
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

} // namespace

HttpService::HttpService(const PermissionSet& permissions, QObject* parent)
    : QObject(parent)
    , m_permissions(permissions)
    , m_network(new QNetworkAccessManager(this)) {
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QString HttpService::timeoutError(int timeoutMs) {
    return QStringLiteral("Request timed out: the server sent nothing for %1").arg(durationText(timeoutMs));
}

QString HttpService::tooLargeError(qint64 maxBodyBytes) {
    return QStringLiteral("Response too large: more than %1").arg(sizeText(maxBodyBytes));
}

QCoro::Task<HttpResponse> HttpService::send(HttpRequest request) {
    HttpResponse response;
    const QUrl url(request.url);
    if (!m_permissions.allowsHttp(url)) {
        response.error = PermissionSet::httpRefusal(url);
        qCWarning(lcHttp) << "refused" << url.toString(QUrl::RemoveQuery);
        co_return response;
    }

    QNetworkRequest networkRequest(url);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(appinfo::userAgent));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    ++m_requestsSent;
    const int timeoutMs = m_timeoutMs;
    const qint64 maxBodyBytes = request.maxBodyBytes;
    QNetworkReply* reply = m_network->sendCustomRequest(networkRequest, request.method, request.body);

    // Connections made with `watch` as context end with this frame.
    QObject watch;
    bool redirectRefused = false;
    bool timedOut = false;
    bool tooLarge = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeoutMs);
    connect(&idle, &QTimer::timeout, &watch, [reply, &timedOut] {
        timedOut = true;
        abortSoon(reply);
    });
    const auto moving = [&idle] { idle.start(); };
    connect(reply, &QNetworkReply::metaDataChanged, &watch, moving);
    connect(reply, &QNetworkReply::uploadProgress, &watch, moving);
    connect(reply, &QNetworkReply::downloadProgress, &watch,
            [reply, maxBodyBytes, &idle, &tooLarge](qint64 received, qint64 total) {
                idle.start();
                if (!tooLarge && maxBodyBytes > 0 && (received > maxBodyBytes || total > maxBodyBytes)) {
                    tooLarge = true;
                    abortSoon(reply);
                }
            });
    connect(reply, &QNetworkReply::redirected, &watch, [this, reply, &redirectRefused](const QUrl& target) {
        if (m_permissions.allowsHttp(target)) {
            emit reply->redirectAllowed();
            return;
        }
        redirectRefused = true;
        reply->abort();
    });
    idle.start();
    co_await reply;
    idle.stop();
    reply->deleteLater();
    if (redirectRefused) {
        response.error =
            PermissionSet::httpRefusal(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        co_return response;
    }
    if (timedOut) {
        response.error = timeoutError(timeoutMs);
        qCInfo(lcHttp) << "timed out" << url.toString(QUrl::RemoveQuery);
        co_return response;
    }
    if (!tooLarge && maxBodyBytes > 0 && reply->bytesAvailable() > maxBodyBytes)
        tooLarge = true;
    if (tooLarge) {
        response.error = tooLargeError(maxBodyBytes);
        qCWarning(lcHttp) << "body over" << maxBodyBytes
                          << "bytes, not read:" << url.toString(QUrl::RemoveQuery);
        co_return response;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        response.error = reply->errorString();
        qCInfo(lcHttp) << "request failed" << url.toString(QUrl::RemoveQuery) << response.error;
        co_return response;
    }
    response.status = status.toInt();
    response.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.url = reply->url();
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append(pair);
    response.body = reply->readAll();
    co_return response;
}
