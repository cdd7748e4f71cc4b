#include "app/mediafetch.h"

#include "app/medianetworkaccessmanagerfactory.h"
#include "host/httpservice.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <qcoro/qcoronetworkreply.h>

namespace {

int statusOf(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(const QNetworkReply* reply) {
    return statusOf(reply) >= 200 && statusOf(reply) < 300;
}

QString cancelled() {
    return QStringLiteral("Request cancelled");
}

} // namespace

QCoro::Task<MediaFetch::Result> MediaFetch::get(QPointer<QNetworkAccessManager> network,
                                                QNetworkRequest request, QIODevice* output) {
    static const QSet<int> redirects = {301, 302, 303, 307, 308};
    Result result;
    for (int hop = 0;; ++hop) {
        if (network == nullptr) {
            result.error = cancelled();
            co_return result;
        }
        QPointer<QNetworkReply> reply = network->get(request);
        QNetworkReply* awaited = reply.data();
        // Connections made with `watch` as context end with this hop.
        QObject watch;
        QString writeError;
        const auto drain = [awaited, output, &writeError] {
            if (output == nullptr || !writeError.isEmpty() || !isSuccess(awaited))
                return;
            const QByteArray piece = awaited->readAll();
            if (!output->isOpen())
                writeError = cancelled();
            else if (output->write(piece) != piece.size())
                writeError = QStringLiteral("Could not write the file: %1").arg(output->errorString());
            if (!writeError.isEmpty())
                QMetaObject::invokeMethod(awaited, &QNetworkReply::abort, Qt::QueuedConnection);
        };
        QObject::connect(awaited, &QNetworkReply::readyRead, &watch, drain);
        co_await awaited;
        if (reply == nullptr) {
            result.error = cancelled();
            co_return result;
        }
        reply->deleteLater();
        if (const QString refusal = MediaNetworkAccessManagerFactory::refusalOf(*reply); !refusal.isEmpty()) {
            result.error = refusal;
            co_return result;
        }
        if (!writeError.isEmpty()) {
            result.error = writeError;
            co_return result;
        }
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (redirects.contains(statusOf(reply)) && target.isValid()) {
            if (hop == HttpService::maxRedirects) {
                result.error = HttpService::tooManyRedirectsError();
                co_return result;
            }
            request.setUrl(reply->url().resolved(target));
            continue;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && !isSuccess(reply))
            result.error = QStringLiteral("HTTP %1").arg(status.toInt());
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else if (output != nullptr)
            drain();
        else
            result.body = reply->readAll();
        if (result.error.isEmpty())
            result.error = writeError;
        co_return result;
    }
}
