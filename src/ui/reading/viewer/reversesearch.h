#pragma once

#include <QString>
#include <QStringList>

// The reverse image search services the viewer offers, in menu order, and their search addresses.
class ReverseSearch {
public:
    // The services' origins (build settings).
    struct Hosts {
        QString googleLens;
        QString sauceNao;
        QString yandex;
        QString iqdb;
    };

    explicit ReverseSearch(Hosts hosts)
        : m_hosts(std::move(hosts)) {}
    [[nodiscard]] static Hosts buildHosts();

    // "Google Lens", "SauceNAO", "Yandex Images", "IQDB".
    [[nodiscard]] static QStringList serviceNames();
    // The search address of a service (index into serviceNames) with the media URL
    // percent-encoded as the query value; empty for an unknown service or media URL.
    [[nodiscard]] QString searchUrl(int service, const QString& mediaUrl) const;

private:
    Hosts m_hosts;
};
