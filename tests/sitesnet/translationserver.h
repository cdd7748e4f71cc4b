#pragma once
// A loopback stand-in for the translation endpoint, with a host whose endpoints point at it (the
// proxy origin too, so nothing leaves the machine). It counts requests, keeps the last query, and
// answers "[<tl>] <q>" reporting the source "ja" unless told otherwise; answers can be held back.

#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/json.h"

#include <QHttpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <boost/json/array.hpp>
#include <functional>
#include <memory>

class TranslationServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    using Answering = std::function<Answer(const QUrlQuery& query)>;

    static constexpr auto path = "/translate_a/single";

    TranslationServer() {
        m_server.setMissingHandler(
            [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                if (request.url().path() != QLatin1String(path)) {
                    responder.write(QHttpServerResponder::StatusCode::NotFound);
                    return;
                }
                ++m_hits;
                m_lastQuery = request.url().query(QUrl::FullyEncoded);
                const Answer answer = answering(QUrlQuery(request.url()));
                auto shared = std::make_shared<QHttpServerResponder>(std::move(responder));
                auto respond = [shared, answer] {
                    shared->write(answer.body, "application/json",
                                  QHttpServerResponder::StatusCode(answer.status));
                };
                if (m_hold)
                    m_held.append(respond);
                else
                    respond();
            });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        EndpointConfig config = EndpointConfig::buildDefaults();
        const auto error = config.applyJson(QStringLiteral(R"({"proxyOrigin":"%1","translateEndpoint":"%2"})")
                                                .arg(origin(), endpoint())
                                                .toUtf8());
        Q_ASSERT(!error);
        m_host = std::make_unique<Host>(std::move(config), m_dir.path());
        m_bridge = std::make_unique<HostBridge>(*m_host);
    }

    // "[<tl>] <q>" from the source "ja".
    static Answer echo(const QUrlQuery& query) {
        const QString text = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        const QString target = query.queryItemValue(QStringLiteral("tl"), QUrl::FullyDecoded);
        const boost::json::array segment{json::fromQString(QStringLiteral("[%1] %2").arg(target, text)),
                                         json::fromQString(text), nullptr, nullptr};
        return {200, json::serialize(boost::json::array{boost::json::array{segment}, nullptr, "ja"})};
    }

    Answering answering = echo;

    void holdAnswers(bool hold) { m_hold = hold; }
    void release() {
        m_hold = false;
        const auto held = std::exchange(m_held, {});
        for (const auto& respond : held)
            respond();
    }

    [[nodiscard]] int hits() const { return m_hits; }
    [[nodiscard]] QString lastQuery() const { return m_lastQuery; }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] QString endpoint() const { return origin() + QLatin1String(path); }
    Host& host() { return *m_host; }
    HostBridge& bridge() { return *m_bridge; }

private:
    QTemporaryDir m_dir;
    QHttpServer m_server;
    quint16 m_port = 0;
    int m_hits = 0;
    QString m_lastQuery;
    bool m_hold = false;
    QList<std::function<void()>> m_held;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<HostBridge> m_bridge;
};
