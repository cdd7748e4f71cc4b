#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// Requests counted per route, per path and per answered status, for tests that count at the server.
class RequestStats {
public:
    void record(const QString& route, const QString& path, int status);
    void reset();
    // {"total":N,"routes":{...},"paths":{...},"statuses":{"200":N,...}}, keys sorted.
    [[nodiscard]] QByteArray toJson() const;

private:
    qint64 m_total = 0;
    std::map<QString, qint64> m_routes;
    std::map<QString, qint64> m_paths;
    std::map<int, qint64> m_statuses;
};
