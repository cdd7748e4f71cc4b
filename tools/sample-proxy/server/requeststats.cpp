/*
 * Keeps request counters in ordered maps and turns them into one JSON document. Each record call
 * raises the total and one counter per map, so the counts in each map add up to the total until
 * reset clears them together.
 */
#include "requeststats.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace {

template <typename Key>
boost::json::object counts(const std::map<Key, qint64>& map) {
    boost::json::object object;
    for (const auto& [key, count] : map) {
        QByteArray name;
        // JSON keys are text, so a status such as 404 becomes "404", while routes and paths are
        // written as UTF-8.
        if constexpr (std::is_same_v<Key, QString>)
            name = key.toUtf8();
        else
            name = QByteArray::number(key);
        object[boost::json::string_view(name.constData(), size_t(name.size()))] = count;
    }
    return object;
}

} // namespace

void RequestStats::record(const QString& route, const QString& path, int status) {
    ++m_total;
    ++m_routes[route];
    ++m_paths[path];
    ++m_statuses[status];
}

void RequestStats::reset() {
    m_total = 0;
    m_routes.clear();
    m_paths.clear();
    m_statuses.clear();
}

QByteArray RequestStats::toJson() const {
    const boost::json::object document{
        {"total", m_total},
        {"routes", counts(m_routes)},
        {"paths", counts(m_paths)},
        {"statuses", counts(m_statuses)},
    };
    return QByteArray::fromStdString(boost::json::serialize(document));
}
