#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Media host names per non-default site, in the order of the build setting OSTRIVANE_SITE_MEDIA_HOSTS
// (8kun: media host, then main host; 2chan: its three board servers). The sample posts put their
// archive URLs on these hosts, so the program's URL rewriting sends them back to the sample proxy.
class SampleMediaHosts {
public:
    SampleMediaHosts() = default;
    explicit SampleMediaHosts(QMap<QString, QStringList> hostsBySite);

    // Reads the JSON object form of the build setting: {"8kun": ["media.example", "main.example"], ...}.
    [[nodiscard]] static std::optional<SampleMediaHosts> fromJson(const QByteArray& document,
                                                                  QString* error = nullptr);

    // The index-th host of the site; falls back to its first host, then to "<site>.invalid".
    [[nodiscard]] QString host(const QString& site, int index) const;
    [[nodiscard]] QStringList hostsOf(const QString& site) const { return m_hosts.value(site); }
    [[nodiscard]] const QMap<QString, QStringList>& all() const { return m_hosts; }

private:
    QMap<QString, QStringList> m_hosts;
};
