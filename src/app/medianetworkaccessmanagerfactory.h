#pragma once

#include <QNetworkRequest>
#include <QQmlNetworkAccessManagerFactory>

class PermissionSet;
class QNetworkReply;

// The image and media policy for what QML loads by itself: URLs off the media allow-list, and any
// but http(s), are rewritten to an unknown scheme, so the Image reports an error and nothing
// reaches the network. The manager follows no redirect: QML's loaders (and MediaFetch) request
// every hop anew, which brings each address here. A body longer than the request's byte cap ends
// the reply as soon as it passes the cap.
class MediaNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit MediaNetworkAccessManagerFactory(const PermissionSet& permissions)
        : m_permissions(permissions) {}
    QNetworkAccessManager* create(QObject* parent) override;

    static constexpr const char* refusedScheme = "refused-by-policy";
    // A request's own byte cap (qint64); without it the cap is mediabytecaps::picture, the one for
    // what QML's elements load.
    static constexpr auto byteCapAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

    // Why the policy ended the reply (refused address or hop, body too large); empty otherwise.
    [[nodiscard]] static QString refusalOf(const QNetworkReply& reply);

private:
    const PermissionSet& m_permissions;
};
