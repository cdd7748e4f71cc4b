#include "app/medianetworkaccessmanagerfactory.h"

#include "host/logging.h"
#include "host/permissionset.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

class PolicyNetworkAccessManager : public QNetworkAccessManager {
public:
    PolicyNetworkAccessManager(const PermissionSet& permissions, QObject* parent)
        : QNetworkAccessManager(parent)
        , m_permissions(permissions) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        if (m_permissions.allowsMedia(request.url()))
            return QNetworkAccessManager::createRequest(op, request, data);
        qCInfo(lcHttp) << "media policy refused" << request.url().toString(QUrl::RemoveQuery);
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QString::fromLatin1(MediaNetworkAccessManagerFactory::refusedScheme) +
                            QStringLiteral(":blocked")));
        return QNetworkAccessManager::createRequest(op, refused, data);
    }

private:
    const PermissionSet& m_permissions;
};

} // namespace

QNetworkAccessManager* MediaNetworkAccessManagerFactory::create(QObject* parent) {
    return new PolicyNetworkAccessManager(m_permissions, parent);
}
