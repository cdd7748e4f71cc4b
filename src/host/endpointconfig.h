#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// A labelled group of web domains of a known service (link recognition).
struct ServiceLink {
    QString label;
    QStringList domains;
};

// Endpoint settings: build values, optionally replaced key by key from the file named by OSTRIVANE_ENDPOINTS.
class EndpointConfig {
public:
    QString proxyOrigin;
    QString imageBaseUrl;
    QString staticBaseUrl;
    QString boardPagesBaseUrl;
    QString fourchanApiHost;
    QMap<QString, QStringList> siteMediaHosts; // site id -> host names
    QMap<QString, QString> siteRefererUrl;     // site id -> root URL ending in "/"
    QString translateEndpoint;
    QString youtubeThumbnailBaseUrl;
    QString updateEndpoint;
    QString updatePublicKey;
    QStringList videoSiteHosts; // main web domain, short-link domain
    QStringList microblogHosts;
    QList<ServiceLink> serviceLinkTable;

    [[nodiscard]] static EndpointConfig buildDefaults();

    // Applies the members of a JSON document; returns an error text when the document is malformed.
    // Members it does not know are ignored, each named in a text added to warnings.
    [[nodiscard]] std::optional<QString> applyJson(const QByteArray& document,
                                                   QStringList* warnings = nullptr);

    // Build values plus the file named by OSTRIVANE_ENDPOINTS (when set). Sets error on failure.
    [[nodiscard]] static std::optional<EndpointConfig> fromEnvironment(QString* error,
                                                                       QStringList* warnings = nullptr);
};
