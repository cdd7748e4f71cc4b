#pragma once

// A loopback HTTP server for download transfers. GET /file answers a generated body (byte i is
// bodyByte(i)) streamed in pieces, with the query keys:
//   size      body length in bytes (default 4096)
//   chunk     bytes per piece (default 65536)
//   interval  ms between pieces (default 0: the next piece as soon as the socket has sent the last)
//   length=0  no Content-Length: the body ends when the server closes the connection
//   drop=N    the connection is cut after N bytes of a whole-body answer (a range answer comes
//             whole, so a transfer that continues gets the rest)
//   head=TEXT the body starts with these bytes (percent-encoded) instead of generated ones
//   ranges=   how "Range: bytes=N-" is answered: "yes" (default) 206 with the body from byte N,
//             "no" 200 with the whole body, "shifted" 206 from byte N + 1, "refused" 416
// GET /missing answers 404; GET /redirect answers 302 to /file?size=3000. Bodies are made while
// they are sent, so a large one costs no memory here either.

#include <QAbstractSocket>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

class DownloadTestServer {
public:
    DownloadTestServer() {
        m_server.route("/missing",
                       [] { return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound); });
        m_server.route("/redirect", [this] {
            QHttpServerResponse response(QHttpServerResponder::StatusCode::Found);
            response.setHeader("Location", url("/file?size=3000").toUtf8());
            return response;
        });
        m_server.setMissingHandler(
            [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                m_lastHeaders = request.headers();
                ++m_requests;
                m_requested << request.url().path() + u'?' + request.url().query();
                QByteArray range;
                for (const auto& [name, value] : request.headers())
                    if (name.compare("range", Qt::CaseInsensitive) == 0)
                        range = value;
                m_ranges << range;
                if (request.url().path() != QLatin1String("/file")) {
                    responder.write(QHttpServerResponder::StatusCode::NotFound);
                    return;
                }
                const QUrlQuery query(request.url());
                const auto number = [&query](const char* key, qint64 fallback) {
                    bool ok = false;
                    const qint64 value = query.queryItemValue(QLatin1String(key)).toLongLong(&ok);
                    return ok ? value : fallback;
                };
                Stream stream;
                stream.size = number("size", 4096);
                stream.chunk = number("chunk", 64 * 1024);
                stream.intervalMs = int(number("interval", 0));
                stream.withLength = number("length", 1) != 0;
                stream.dropAt = number("drop", -1);
                stream.head = QByteArray::fromPercentEncoding(
                    query.queryItemValue(QStringLiteral("head"), QUrl::FullyEncoded).toLatin1());
                const QString ranges = query.queryItemValue(QStringLiteral("ranges"));
                if (range.startsWith("bytes=") && range.endsWith('-') && ranges != QLatin1String("no")) {
                    if (ranges == QLatin1String("refused")) {
                        responder.write(QHttpServerResponder::StatusCode::RequestRangeNotSatisfiable);
                        return;
                    }
                    stream.offset =
                        range.mid(6).chopped(1).toLongLong() + (ranges == QLatin1String("shifted") ? 1 : 0);
                }
                send(std::make_shared<QHttpServerResponder>(std::move(responder)), stream);
            });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    [[nodiscard]] QString url(const QString& pathAndQuery) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
    }
    [[nodiscard]] int requests() const { return m_requests; }
    // Path and query of every /file request, in arrival order.
    [[nodiscard]] const QStringList& requested() const { return m_requested; }
    [[nodiscard]] const QList<QPair<QByteArray, QByteArray>>& lastHeaders() const { return m_lastHeaders; }
    // The Range header of every /file request (empty when it had none), in arrival order.
    [[nodiscard]] const QList<QByteArray>& ranges() const { return m_ranges; }

    static char bodyByte(qint64 index) { return char((index * 31 + 7) & 0xff); }
    static QByteArray body(qint64 from, qint64 size, const QByteArray& head = {}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = from + i < head.size() ? head.at(from + i) : bodyByte(from + i);
        return bytes;
    }

    // A whole file, or nothing when it cannot be read.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    struct Stream {
        qint64 size = 0;
        qint64 chunk = 0;
        int intervalMs = 0;
        bool withLength = true;
        qint64 dropAt = -1;
        QByteArray head;
        // First byte of a range answer (206), or -1 for the whole body (200).
        qint64 offset = -1;
        qint64 sent = 0;
        bool begun = false;
    };

    static void send(const std::shared_ptr<QHttpServerResponder>& responder, Stream stream) {
        QPointer<QTcpSocket> socket = qobject_cast<QTcpSocket*>(responder->socket());
        const qint64 whole = stream.size;
        if (stream.offset >= 0) {
            responder->writeStatusLine(QHttpServerResponder::StatusCode::PartialContent);
            responder->writeHeader("Content-Range", "bytes " + QByteArray::number(stream.offset) + '-' +
                                                        QByteArray::number(whole - 1) + '/' +
                                                        QByteArray::number(whole));
            // From here on `sent` counts from the range's first byte, so the body is the file's tail.
            stream.sent = stream.offset;
            stream.dropAt = -1;
        } else {
            responder->writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        }
        responder->writeHeader("Content-Type", "application/octet-stream");
        if (stream.withLength)
            responder->writeHeader("Content-Length",
                                   QByteArray::number(whole - qMax<qint64>(0, stream.offset)));
        auto state = std::make_shared<Stream>(stream);
        auto* timer = new QTimer(socket);
        timer->setInterval(stream.intervalMs);
        const auto next = [responder, socket, state, timer] {
            if (socket.isNull() || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            // Keep at most a few pieces in the socket's buffer.
            if (socket->bytesToWrite() > 4 * state->chunk)
                return;
            qint64 piece = qMin(state->chunk, state->size - state->sent);
            if (state->dropAt >= 0)
                piece = qMin(piece, state->dropAt - state->sent);
            // The first piece also ends the header block, even for an empty body.
            if (piece > 0 || !state->begun) {
                responder->writeBody(body(state->sent, piece, state->head));
                state->sent += piece;
                state->begun = true;
            }
            if (state->dropAt >= 0 && state->sent >= state->dropAt) {
                timer->stop();
                socket->flush();
                socket->abort();
            } else if (state->sent >= state->size) {
                timer->stop();
                if (!state->withLength)
                    socket->disconnectFromHost();
            }
        };
        QObject::connect(timer, &QTimer::timeout, timer, next);
        if (stream.intervalMs == 0)
            QObject::connect(socket, &QTcpSocket::bytesWritten, timer, next);
        next();
        if (stream.intervalMs > 0)
            timer->start();
    }

    QHttpServer m_server;
    quint16 m_port = 0;
    int m_requests = 0;
    QStringList m_requested;
    QList<QPair<QByteArray, QByteArray>> m_lastHeaders;
    QList<QByteArray> m_ranges;
};
