#pragma once

#include "mediastore.h"
#include "proxyoptions.h"
#include "requeststats.h"
#include "tokenregistry.h"

#include "sampledata/sampledata.h"

#include <QHttpServer>
#include <QList>
#include <QMap>
#include <QObject>

#include <functional>
#include <utility>

class QHttpServerRequest;
class QHttpServerResponder;
class QUrlQuery;

// The loopback server: the proxy service's API (token, board lists, catalogs, threads, proxied media)
// over the sample data set, plus the media, flag and video-thumbnail hosts the endpoints file points at.
class SampleProxyServer : public QObject {
    Q_OBJECT

public:
    SampleProxyServer(const ProxyOptions& options, SampleMediaHosts hosts, QMap<QString, QString> refererUrls,
                      MediaStore media, QObject* parent = nullptr);

    // Listens on 127.0.0.1 only. Returns the bound port, or 0 on failure.
    [[nodiscard]] quint16 listen(quint16 port);
    // An OSTRIVANE_ENDPOINTS document pointing every endpoint at this server.
    [[nodiscard]] QByteArray endpointsJson(quint16 port) const;

    // Whether the HTTP layer can write this status (it only knows the registered status lines).
    [[nodiscard]] static bool isKnownStatus(int status);

private:
    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    void addRoutes();
    // Checks the token of /api requests, counts, logs, and writes the reply (after the delay for /api).
    void handle(const QString& route, const QHttpServerRequest& request, QHttpServerResponder&& responder,
                const std::function<Reply()>& make);

    [[nodiscard]] Reply tokenReply(const QHttpServerRequest& request);
    [[nodiscard]] Reply boardsReply(const QUrlQuery& query);
    [[nodiscard]] Reply catalogReply(const QString& site, const QString& board);
    [[nodiscard]] Reply threadReply(const QString& site, const QString& board, const QString& number);
    [[nodiscard]] Reply proxiedMediaReply(const QString& site, const QString& path,
                                          const QHttpServerRequest& request) const;
    [[nodiscard]] Reply fourchanMediaReply(const QString& board, const QString& fileName,
                                           const QHttpServerRequest& request) const;
    [[nodiscard]] Reply flagReply(const QString& fileName, const QHttpServerRequest& request) const;
    [[nodiscard]] Reply videoThumbnailReply(const QString& videoId, const QHttpServerRequest& request) const;
    [[nodiscard]] Reply translationReply(const QUrlQuery& query) const;
    [[nodiscard]] Reply updateManifestReply() const;
    [[nodiscard]] Reply statsReply(const QHttpServerRequest& request);

    [[nodiscard]] bool hasValidToken(const QHttpServerRequest& request) const;
    [[nodiscard]] Reply fileReply(const QString& name, const QByteArray& mimeType,
                                  const QHttpServerRequest& request) const;

    ProxyOptions m_options;
    QMap<QString, QString> m_refererUrls;
    MediaStore m_media;
    SampleData m_data;
    TokenRegistry m_tokens;
    RequestStats m_stats;
    QHttpServer m_server;
};
