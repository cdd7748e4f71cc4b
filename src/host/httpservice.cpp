#include "host/httpservice.h"

#include "host/appinfo.h"
#include "host/logging.h"
#include "host/permissionset.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

HttpService::HttpService(const PermissionSet& permissions, QObject* parent)
    : QObject(parent)
    , m_permissions(permissions)
    , m_network(new QNetworkAccessManager(this)) {
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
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
    QNetworkReply* reply = m_network->sendCustomRequest(networkRequest, request.method, request.body);
    bool redirectRefused = false;
    connect(reply, &QNetworkReply::redirected, reply, [this, reply, &redirectRefused](const QUrl& target) {
        if (m_permissions.allowsHttp(target)) {
            emit reply->redirectAllowed();
            return;
        }
        redirectRefused = true;
        reply->abort();
    });
    co_await reply;
    reply->deleteLater();
    if (redirectRefused) {
        response.error =
            PermissionSet::httpRefusal(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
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
