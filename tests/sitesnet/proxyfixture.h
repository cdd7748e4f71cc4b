#pragma once

#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"

#include <QHash>
#include <QHttpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <functional>
#include <memory>

// A loopback stand-in for the proxy service: issues tokens, checks "X-App-Token", counts every
// request by path and answers each path with a canned body or status, or one made from the query,
// optionally held back. The translation endpoint points here too.
class ProxyFixture {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool endless = false; // the body is sent again and again, without a length, until the client goes
        QByteArray location;  // sent as "Location" (with a 3xx status: a redirect)
    };

    using Answering = std::function<Answer(const QUrlQuery& query)>;

    // extraEndpoints: more keys of the endpoint JSON, e.g. R"("imageBaseUrl":"%1/media")" where %1 is
    // this server's origin.
    explicit ProxyFixture(const QString& extraEndpoints = {});

    void setAnswer(const QString& path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    // Answers of this path are made from the request's query (a canned answer of the path is ignored).
    void setAnswering(const QString& path, Answering answering) {
        m_answering.insert(path, std::move(answering));
    }
    // Answers for this path wait until release() is called.
    void holdAnswers(bool hold) { m_hold = hold; }
    void release();

    [[nodiscard]] int hits(const QString& path) const { return m_hits.value(path); }
    // Every path asked for so far.
    [[nodiscard]] QStringList requestedPaths() const { return m_hits.keys(); }
    [[nodiscard]] QString lastQuery(const QString& path) const { return m_queries.value(path); }
    [[nodiscard]] QByteArray lastHeader(const QByteArray& name) const {
        return m_headers.value(name.toLower());
    }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] QString apiBase() const { return origin() + QStringLiteral("/api"); }
    [[nodiscard]] QString translateEndpoint() const {
        return origin() + QStringLiteral("/translate_a/single");
    }

    int tokenStatus = 200;
    QByteArray tokenBody = R"({"token":"t-1","expiresIn":3600})";
    // When set, requests without this "X-App-Token" are refused with 401, as after a restart.
    QByteArray acceptedToken;

    Host& host() { return *m_host; }
    HostBridge& bridge() { return *m_bridge; }

private:
    QTemporaryDir m_dir;
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Answer> m_answers;
    QHash<QString, Answering> m_answering;
    QHash<QString, int> m_hits;
    QHash<QString, QString> m_queries;
    QHash<QByteArray, QByteArray> m_headers;
    bool m_hold = false;
    QList<std::function<void()>> m_held;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<HostBridge> m_bridge;
};
