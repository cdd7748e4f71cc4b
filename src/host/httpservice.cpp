/*
 * Sends an HTTP request as a coroutine and follows its redirects itself, checking each target
 * against the permission set before contacting it. Each pass of the loop in send is one hop: it
 * builds the Qt request, connects handlers to the reply, waits for it to finish and then decides
 * whether to go on, fail or answer. The handlers restart the idle timer, pass body data to the
 * caller's device and, to stop a transfer, record the reason and queue an abort. An abort also
 * ends the reply with an error, so those recorded reasons are examined before the reply's own
 * state.
 */
#include "host/httpservice.h"

#include "host/appinfo.h"
#include "host/logging.h"
#include "host/permissionset.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <qcoro/qcoronetworkreply.h>

namespace {

// 30000 gives "30 s", while 1500 stays "1500 ms" rather than being rounded.
QString durationText(int ms) {
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

// Uses a larger unit only when it divides evenly, so the limit shown is exact: 2048 gives "2 KB",
// 1536 gives "1536 bytes".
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
    // The queued call is dropped if the reply is destroyed before it runs.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Gives 0 when no HTTP answer arrived, which counts as neither success nor redirect.
int statusOf(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(const QNetworkReply* reply) {
    const int status = statusOf(reply);
    return status >= 200 && status < 300;
}

// A redirect status without a Location header has nowhere to go and is handed to the caller as an
// ordinary answer.
bool isRedirect(const QNetworkReply* reply) {
    static const QSet<int> statuses = {301, 302, 303, 307, 308};
    return statuses.contains(statusOf(reply)) && reply->hasRawHeader("Location");
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto portOf = [](const QUrl& url) {
        return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// Only headers that describe the request travel to another origin; anything else a caller set (an
// access token, a cookie, credentials) belongs to the first origin and stays behind.
HttpHeaders portableHeaders(const HttpHeaders& headers) {
    static constexpr QByteArrayView portable[] = {"Accept", "Accept-Language", "Content-Type",
                                                  "Range",  "Referer",         "User-Agent"};
    HttpHeaders kept;
    for (const auto& header : headers)
        if (std::any_of(std::begin(portable), std::end(portable), [&](QByteArrayView name) {
                return QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0;
            }))
            kept.append(header);
    return kept;
}

// Moves what the reply holds into the output; an error text when the output takes no more.
QString writePieces(QNetworkReply* reply, QIODevice* output) {
    // A caller cancels by closing its device; the next piece then ends the transfer with this
    // text.
    if (!output->isOpen())
        return QStringLiteral("Request cancelled");
    const QByteArray piece = reply->readAll();
    if (output->write(piece) != piece.size())
        return QStringLiteral("Could not write the response: %1").arg(output->errorString());
    return {};
}

} // namespace

HttpService::HttpService(const PermissionSet& permissions, QObject* parent)
    : QObject(parent)
    , m_permissions(permissions)
    , m_network(new QNetworkAccessManager(this)) {
    // Under this policy Qt follows a redirect only after redirectAllowed is emitted. send
    // overrides it with the manual policy on each request.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QString HttpService::timeoutError(int timeoutMs) {
    return QStringLiteral("Request timed out: the server sent nothing for %1").arg(durationText(timeoutMs));
}

QString HttpService::tooLargeError(qint64 maxBodyBytes) {
    return QStringLiteral("Response too large: more than %1").arg(sizeText(maxBodyBytes));
}

QString HttpService::tooManyRedirectsError() {
    return QStringLiteral("Too many redirects: more than %1").arg(maxRedirects);
}

QCoro::Task<HttpResponse> HttpService::send(HttpRequest request) {
    HttpResponse response;
    QUrl url(request.url);
    if (!m_permissions.allowsHttp(url)) {
        response.error = PermissionSet::httpRefusal(url);
        // Query and user info may hold tokens or passwords, so they are kept out of the log.
        qCWarning(lcHttp) << "refused" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        co_return response;
    }

    // Redirects are followed here, hop by hop, rather than by Qt: Qt would carry every header of
    // the first request to wherever the server points.
    HttpHeaders headers = request.headers;
    QByteArray method = request.method;
    QByteArray body = request.body;
    // The device is the caller's and must stay alive until the task ends, since it is used across
    // suspensions.
    QIODevice* const output = request.output;
    const int timeoutMs = m_timeoutMs;
    const qint64 maxBodyBytes = request.maxBodyBytes;
    // Counts the redirects already followed. With a limit of 2, up to three requests are sent, and
    // a redirect in answer to the third is an error.
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest networkRequest(url);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::ManualRedirectPolicy);
        // Set before the caller's headers so that a User-Agent among them replaces it.
        networkRequest.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(appinfo::userAgent));
        for (const auto& [name, value] : headers)
            networkRequest.setRawHeader(name, value);
        ++m_requestsSent;
        QNetworkReply* reply = m_network->sendCustomRequest(networkRequest, method, body);

        // Connections made with `watch` as context end with this hop.
        QObject watch;
        // The handlers below hold references to these locals, which stay in the coroutine frame
        // while the reply is awaited.
        bool redirecting = false;
        bool timedOut = false;
        bool tooLarge = false;
        QString outputError;
        qint64 written = 0;
        QTimer idle;
        // Limits silence, not total time: each sign of progress restarts the timer, so a long
        // transfer passes as long as no single gap reaches the timeout.
        idle.setSingleShot(true);
        idle.setInterval(timeoutMs);
        connect(&idle, &QTimer::timeout, &watch, [reply, &timedOut] {
            timedOut = true;
            abortSoon(reply);
        });
        connect(reply, &QNetworkReply::uploadProgress, &watch, [&idle] { idle.start(); });
        connect(reply, &QNetworkReply::metaDataChanged, &watch, [reply, &idle, &redirecting] {
            idle.start();
            // The body of a redirect is never read: the next hop is all that matters.
            if (!redirecting && isRedirect(reply)) {
                redirecting = true;
                abortSoon(reply);
            }
        });
        // A declared length over the cap stops the transfer without waiting for that many bytes.
        // An unknown length is reported as -1 and leaves only the received count to test. A cap of
        // 0 means no limit.
        connect(reply, &QNetworkReply::downloadProgress, &watch,
                [reply, maxBodyBytes, &idle, &tooLarge, &redirecting](qint64 received, qint64 total) {
                    idle.start();
                    if (!redirecting && !tooLarge && maxBodyBytes > 0 &&
                        (received > maxBodyBytes || total > maxBodyBytes)) {
                        tooLarge = true;
                        abortSoon(reply);
                    }
                });
        if (output != nullptr)
            connect(reply, &QNetworkReply::readyRead, &watch,
                    [reply, output, maxBodyBytes, &outputError, &redirecting, &tooLarge, &written] {
                        // More data can arrive between queueing an abort and its effect, so a
                        // stopped transfer writes nothing more. The body of an error status stays
                        // in the reply and ends up in response.body.
                        if (redirecting || tooLarge || !outputError.isEmpty() || !isSuccess(reply))
                            return;
                        // Nothing past the cap reaches the output, whatever arrived before the abort.
                        const qint64 pending = reply->bytesAvailable();
                        // With a cap of 100, 80 bytes written and 30 pending, the sum of 110 is
                        // over, and none of the 30 are written.
                        if (maxBodyBytes > 0 && written + pending > maxBodyBytes) {
                            tooLarge = true;
                            abortSoon(reply);
                            return;
                        }
                        outputError = writePieces(reply, output);
                        written += pending;
                        if (!outputError.isEmpty())
                            abortSoon(reply);
                    });
        idle.start();
        co_await reply;
        idle.stop();
        // Deletion waits for the event loop, so the reply can be read below as long as no co_await
        // comes in between.
        reply->deleteLater();

        if (redirecting) {
            const QUrl target = url.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            if (redirects == maxRedirects) {
                response.error = tooManyRedirectsError();
                qCInfo(lcHttp) << "too many redirects"
                               << QUrl(request.url).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
                co_return response;
            }
            if (!m_permissions.allowsHttp(target)) {
                response.error = PermissionSet::httpRefusal(target);
                qCWarning(lcHttp) << "redirect refused"
                                  << target.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
                co_return response;
            }
            // The reduced list replaces the full one for good: a later hop back to the first
            // origin does not regain the dropped headers.
            if (!sameOrigin(url, target))
                headers = portableHeaders(headers);
            // As browsers do: 303, and 301/302 after a POST, become a GET without a body.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Other cases keep method and body: 307 and 308 always, 301 and 302 after anything but
            // POST. A HEAD stays a HEAD after 303.
            if ((status == 303 && method != "HEAD") ||
                ((status == 301 || status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
                // Content-Type described the body that was just dropped.
                headers.removeIf([](const auto& header) {
                    return QByteArrayView(header.first).compare("Content-Type", Qt::CaseInsensitive) == 0;
                });
            }
            url = target;
            continue;
        }
        if (timedOut) {
            response.error = timeoutError(timeoutMs);
            qCInfo(lcHttp) << "timed out" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
            co_return response;
        }
        // Catches what no handler has counted: the whole body when there is no output device, or
        // the last bytes that came with the end of the reply.
        if (!tooLarge && maxBodyBytes > 0 && written + reply->bytesAvailable() > maxBodyBytes)
            tooLarge = true;
        if (tooLarge) {
            response.error = tooLargeError(maxBodyBytes);
            qCWarning(lcHttp) << "body over" << maxBodyBytes
                              << "bytes, not read:" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
            co_return response;
        }
        // A file cut short is no file: only a body received whole counts.
        if (output != nullptr && outputError.isEmpty() && isSuccess(reply))
            outputError =
                reply->error() == QNetworkReply::NoError ? writePieces(reply, output) : reply->errorString();
        // Holds a failure of the device or, for a success status, of the transfer itself. Pieces
        // written earlier remain in the device, so the caller has to discard them.
        if (!outputError.isEmpty()) {
            response.error = outputError;
            qCInfo(lcHttp) << "body not written:" << outputError;
            co_return response;
        }

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt reports statuses such as 404 as errors too, so the missing status, not error(), shows
        // that no HTTP answer came.
        if (!status.isValid()) {
            response.error = reply->errorString();
            qCInfo(lcHttp) << "request failed" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                           << response.error;
            co_return response;
        }
        response.status = status.toInt();
        response.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // The address of the last hop, which differs from request.url after a redirect.
        response.url = reply->url();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers.append(pair);
        // After a success with an output device the bytes are already there, and response.body
        // stays empty.
        if (output == nullptr || !isSuccess(reply))
            response.body = reply->readAll();
        co_return response;
    }
}
