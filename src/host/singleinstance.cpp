/*
 * Lets one copy run per data folder by means of a local socket named after the folder. A later
 * start calls handOver, which sends one line and waits for a fixed reply. listen probes the name
 * with an empty handOver before taking it, and answer then reads one line from each connection,
 * replies and emits the location.
 */
#include "host/singleinstance.h"

#include "host/logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace {

constexpr QByteArrayView accepted = "ok\n";

} // namespace

SingleInstance::SingleInstance(const QString& dataDirectory, QObject* parent)
    : QObject(parent)
    , m_name(serverNameFor(dataDirectory)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& dataDirectory) {
    // Relative paths, trailing slashes and dot segments are evened out before hashing, so
    // different spellings of one folder give one name. Symbolic links are not resolved.
    const QByteArray path = QDir::cleanPath(QDir(dataDirectory).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("ostrivane-") + QString::fromLatin1(hash);
}

bool SingleInstance::handOver(const QString& location, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QElapsedTimer clock;
    clock.start();
    socket.write(location.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    // The reply may arrive in pieces, so reading goes on until a line end or the deadline. The
    // wait is held at 1 ms or more because a negative timeout would wait without end.
    while (!reply.contains('\n') && clock.elapsed() < timeoutMs) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(timeoutMs - clock.elapsed(), 1))))
            break;
        reply += socket.readAll();
    }
    return reply == accepted;
}

bool SingleInstance::listen() {
    if (m_server != nullptr)
        return true;
    // A socket file that answers is a running copy. One that does not was left by a copy that
    // crashed: it is replaced (with access options set, Qt moves the new socket over the path
    // rather than refusing it, so the check is made here).
    if (handOver({}, 500))
        return false;
    QLocalServer::removeServer(m_name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        qCWarning(lcHost) << "single instance: not listening:" << server->errorString();
        delete server;
        return false;
    }
    // Set only after success, so a failed call can be repeated.
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return true;
}

void SingleInstance::answer() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (guard == nullptr)
                return;
            // Checked before looking for a line end, so a message that has none cannot pile up in
            // memory without limit.
            if (guard->bytesAvailable() > maxMessageBytes) {
                guard->abort();
                return;
            }
            // Only part of the line is here; readyRead fires again when more arrives.
            if (!guard->canReadLine())
                return;
            const QString location = QString::fromUtf8(guard->readLine()).trimmed();
            // The reply goes out before the signal, so the waiting start is not held up by what
            // the receivers do.
            guard->write(accepted.data(), accepted.size());
            guard->flush();
            guard->disconnectFromServer();
            // An empty message only asks whether a copy runs.
            if (!location.isEmpty())
                emit locationReceived(location);
        });
    }
}
