#pragma once

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QList>
#include <QString>

// A loopback server that records every request it gets (path and headers) and answers each with
// the same body: the "other host" of the redirect tests, which must see nothing, or no token.
class RecordingServer {
public:
    struct Request {
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;

        [[nodiscard]] bool hasHeader(QByteArrayView name) const {
            for (const auto& header : headers)
                if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }
    };

    explicit RecordingServer(QByteArray body = "from the other host", QByteArray contentType = "text/plain")
        : m_body(std::move(body))
        , m_contentType(std::move(contentType)) {
        m_server.setMissingHandler(
            [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                m_requests.append({request.url().path(), request.headers()});
                responder.write(m_body, m_contentType);
            });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] const QList<Request>& requests() const { return m_requests; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QByteArray m_body;
    QByteArray m_contentType;
    QList<Request> m_requests;
};
