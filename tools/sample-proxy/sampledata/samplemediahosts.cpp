/*
 * Reads media host names per site from JSON and looks them up by site and position. fromJson is
 * all or nothing: the first wrong entry ends it with an empty result and, if the caller passed
 * error, a message. host returns a name in every case, even for an unknown site.
 */
#include "sampledata/samplemediahosts.h"

#include <boost/json/parse.hpp>

SampleMediaHosts::SampleMediaHosts(QMap<QString, QStringList> hostsBySite)
    : m_hosts(std::move(hostsBySite)) {}

std::optional<SampleMediaHosts> SampleMediaHosts::fromJson(const QByteArray& document, QString* error) {
    const auto fail = [error](const QString& message) -> std::optional<SampleMediaHosts> {
        if (error != nullptr)
            *error = message;
        return std::nullopt;
    };
    // With an error code, parse reports bad JSON here and does not throw.
    boost::system::error_code code;
    const auto parsed =
        boost::json::parse(std::string_view(document.constData(), size_t(document.size())), code);
    if (code)
        return fail(
            QStringLiteral("media hosts are not valid JSON: %1").arg(QString::fromStdString(code.message())));
    if (!parsed.is_object())
        return fail(QStringLiteral("media hosts must be a JSON object"));
    QMap<QString, QStringList> hosts;
    for (const auto& [site, list] : parsed.get_object()) {
        const QString siteId = QString::fromUtf8(site.data(), qsizetype(site.size()));
        if (!list.is_array())
            return fail(QStringLiteral("media hosts of %1 must be a list").arg(siteId));
        for (const auto& host : list.get_array()) {
            if (!host.is_string())
                return fail(QStringLiteral("media hosts of %1 must be text").arg(siteId));
            const auto& text = host.get_string();
            // The site's entry is created with its first host, so a site with an empty list is
            // left out and later acts like an unknown one.
            hosts[siteId].append(QString::fromUtf8(text.data(), qsizetype(text.size())).toLower());
        }
    }
    return SampleMediaHosts(std::move(hosts));
}

QString SampleMediaHosts::host(const QString& site, int index) const {
    const QStringList hosts = m_hosts.value(site);
    if (hosts.isEmpty())
        return site + QStringLiteral(".invalid");
    // With two hosts, index 1 gives the second, while -1 or 5 gives the first.
    return index >= 0 && index < hosts.size() ? hosts.at(index) : hosts.first();
}
