#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <optional>

class EndpointConfig;

// What the UI layer may call: HTTP hosts, opener schemes, media hosts QML may load, commands.
class PermissionSet {
public:
    explicit PermissionSet(const EndpointConfig& config);
    // A narrower set: only these commands (and the typed calls named after them) are allowed.
    PermissionSet(const EndpointConfig& config, QSet<QString> commands);

    [[nodiscard]] bool allowsHttp(const QUrl& url) const;
    [[nodiscard]] bool allowsOpenUrl(const QUrl& url) const;
    // The picture and video policy (img-src/media-src) for URLs that QML loads by itself.
    [[nodiscard]] bool allowsMedia(const QUrl& url) const;
    [[nodiscard]] bool allowsCommand(const QString& command) const;
    // Key-value files are plain names inside the application data directory: no separators, no
    // "." or "..", no control characters.
    [[nodiscard]] static bool allowsDataFileName(const QString& fileName);

    // Why a downloaded file is not handed to its default application, as the notice the user reads;
    // nothing when it may be opened. Only the kinds this program saves open (pictures, videos,
    // audio, PDF, plain text, Markdown, JSON): a file of any other kind, without an extension,
    // marked executable or starting like a program or a launcher could run code, and a name with
    // control or invisible formatting characters may read as something else.
    [[nodiscard]] static std::optional<QString> openFileRefusal(const QString& path);

    // Error texts of refused calls.
    [[nodiscard]] static QString httpRefusal(const QUrl& url);
    [[nodiscard]] static QString commandRefusal(const QString& command);
    [[nodiscard]] static QString dataFileNameRefusal(const QString& fileName);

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
