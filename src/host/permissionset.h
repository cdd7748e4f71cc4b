#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

class EndpointConfig;

// What the UI layer may call: HTTP hosts, opener schemes, media hosts QML may load, commands.
class PermissionSet {
public:
    explicit PermissionSet(const EndpointConfig& config);

    [[nodiscard]] bool allowsHttp(const QUrl& url) const;
    [[nodiscard]] bool allowsOpenUrl(const QUrl& url) const;
    // The picture and video policy (img-src/media-src) for URLs that QML loads by itself.
    [[nodiscard]] bool allowsMedia(const QUrl& url) const;
    [[nodiscard]] bool allowsCommand(const QString& command) const;

    // Error texts of refused calls.
    [[nodiscard]] static QString httpRefusal(const QUrl& url);
    [[nodiscard]] static QString commandRefusal(const QString& command);

    [[nodiscard]] static bool isLoopbackHost(const QString& host);

private:
    struct Origin {
        QString scheme;
        QString host;
        int port = -1;
        friend bool operator==(const Origin&, const Origin&) = default;
    };
    friend size_t qHash(const Origin& origin, size_t seed) {
        return qHashMulti(seed, origin.scheme, origin.host, origin.port);
    }

    void addHost(QSet<Origin>& set, const QString& hostOrUrl);
    [[nodiscard]] static bool contains(const QSet<Origin>& set, const QUrl& url);

    QSet<Origin> m_httpOrigins;
    QSet<Origin> m_mediaOrigins;
    QSet<QString> m_commands;
};
