#include "proxyfixture.h"

#include <QAbstractSocket>
#include <QHttpServerResponder>
#include <QTest>
#include <QTimer>

namespace {

void streamEndlessly(const std::shared_ptr<QHttpServerResponder>& responder,
                     const ProxyFixture::Answer& answer) {
    responder->writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    responder->writeHeader("Content-Type", answer.contentType);
    auto* timer = new QTimer(responder->socket());
    QObject::connect(timer, &QTimer::timeout, timer, [responder, timer, body = answer.body] {
        if (responder->socket()->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        responder->writeBody(body);
    });
    timer->start(1);
}

} // namespace

ProxyFixture::ProxyFixture(const QString& extraEndpoints) {
    m_server.route("/api/auth/token", [this](const QHttpServerRequest&) {
        ++m_hits[QStringLiteral("/api/auth/token")];
        return QHttpServerResponse("application/json", tokenBody,
                                   QHttpServerResponder::StatusCode(tokenStatus));
    });
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        const QString path = request.url().path();
        ++m_hits[path];
        m_queries.insert(path, request.url().query(QUrl::FullyEncoded));
        for (const auto& [name, value] : request.headers())
            m_headers.insert(name.toLower(), value);
        Answer answer = m_answering.contains(path) ? m_answering.value(path)(QUrlQuery(request.url()))
                                                   : m_answers.value(path, Answer{404, "{}"});
        if (!acceptedToken.isEmpty() && request.value("X-App-Token") != acceptedToken)
            answer = Answer{401, "{}"};
        auto shared = std::make_shared<QHttpServerResponder>(std::move(responder));
        auto respond = [shared, answer] {
            if (answer.endless) {
                streamEndlessly(shared, answer);
                return;
            }
            const auto status = QHttpServerResponder::StatusCode(answer.status);
            if (answer.location.isEmpty())
                shared->write(answer.body, answer.contentType, status);
            else
                shared->write(answer.body,
                              {{"Content-Type", answer.contentType}, {"Location", answer.location}}, status);
        };
        if (m_hold)
            m_held.append(respond);
        else
            respond();
    });
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    EndpointConfig config = EndpointConfig::buildDefaults();
    QString endpoints =
        QStringLiteral(R"("proxyOrigin":"%1","translateEndpoint":"%2","youtubeThumbnailBaseUrl":"%1/yt",)"
                       R"("staticBaseUrl":"%1/static")")
            .arg(origin(), translateEndpoint());
    if (!extraEndpoints.isEmpty())
        endpoints += u',' + QString(extraEndpoints).replace(QStringLiteral("%1"), origin());
    const auto error = config.applyJson((u'{' + endpoints + u'}').toUtf8());
    Q_ASSERT(!error);
    m_host = std::make_unique<Host>(std::move(config), m_dir.path());
    m_bridge = std::make_unique<HostBridge>(*m_host);
}

void ProxyFixture::release() {
    m_hold = false;
    const auto held = std::exchange(m_held, {});
    for (const auto& respond : held)
        respond();
}
