#pragma once

#include <QQmlNetworkAccessManagerFactory>

class PermissionSet;

// The image and media policy for what QML loads by itself: URLs off the media allow-list are
// rewritten to an unknown scheme, so the Image reports an error and nothing reaches the network.
class MediaNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit MediaNetworkAccessManagerFactory(const PermissionSet& permissions)
        : m_permissions(permissions) {}
    QNetworkAccessManager* create(QObject* parent) override;

    static constexpr const char* refusedScheme = "refused-by-policy";

private:
    const PermissionSet& m_permissions;
};
