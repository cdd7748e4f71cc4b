#include "app/medianetworkaccessmanagerfactory.h"

#include "host/httpservice.h"
#include "host/logging.h"
#include "host/permissionset.h"
#include "sites/mediabytecaps.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr const char* refusalProperty = "ostrivaneMediaRefusal";

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Ends a reply with a reason its caller can read. Aborted from the event loop: QML's loaders and
// awaiting coroutines must not see the reply finish inside one of its own signals.
void refuse(QNetworkReply* reply, const QString& reason) {
    if (reply->property(refusalProperty).isValid())
        return;
    reply->setProperty(refusalProperty, reason);
    qCInfo(lcHttp) << "media reply ended:" << reason;
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

class PolicyNetworkAccessManager : public QNetworkAccessManager {
public:
    PolicyNetworkAccessManager(const PermissionSet& permissions, QObject* parent)
        : QNetworkAccessManager(parent)
        , m_permissions(permissions) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        if (!isWebUrl(request.url()) || !m_permissions.allowsMedia(request.url())) {
            qCInfo(lcHttp) << "media policy refused"
                           << request.url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
            QNetworkRequest refused(request);
            refused.setUrl(QUrl(QString::fromLatin1(MediaNetworkAccessManagerFactory::refusedScheme) +
                                QStringLiteral(":blocked")));
            QNetworkReply* reply = QNetworkAccessManager::createRequest(op, refused, data);
            reply->setProperty(refusalProperty, PermissionSet::httpRefusal(request.url()));
            return reply;
        }
        // Redirects are never followed here: QML's loaders and MediaFetch ask for each hop anew,
        // so every address passes through this check.
        QNetworkRequest checked(request);
        checked.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        const QVariant cap = request.attribute(MediaNetworkAccessManagerFactory::byteCapAttribute);
        const qint64 maxBytes = cap.isValid() ? cap.toLongLong() : mediabytecaps::picture;
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, checked, data);
        connect(reply, &QNetworkReply::downloadProgress, reply,
                [reply, maxBytes](qint64 received, qint64 total) {
                    if (received > maxBytes || total > maxBytes)
                        refuse(reply, HttpService::tooLargeError(maxBytes));
                });
        return reply;
    }

private:
    const PermissionSet& m_permissions;
};

} // namespace

QNetworkAccessManager* MediaNetworkAccessManagerFactory::create(QObject* parent) {
    return new PolicyNetworkAccessManager(m_permissions, parent);
}

QString MediaNetworkAccessManagerFactory::refusalOf(const QNetworkReply& reply) {
    return reply.property(refusalProperty).toString();
}
