#pragma once

#include "host/httptypes.h"

#include <QObject>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class PermissionSet;

// Performs HTTP requests on URLs of the permission set's allow-list, redirects included.
class HttpService : public QObject {
    Q_OBJECT
public:
    HttpService(const PermissionSet& permissions, QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<HttpResponse> send(HttpRequest request);
    [[nodiscard]] int requestsSent() const { return m_requestsSent; }

private:
    const PermissionSet& m_permissions;
    QNetworkAccessManager* m_network;
    int m_requestsSent = 0;
};
