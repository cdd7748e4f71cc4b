#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per data folder: two copies writing one app-data file from their own memory
// would lose each other's changes. A later start hands its location (a route or a thread link) to
// the running copy and ends; copies on different data folders never meet. Only the same user can
// reach the socket, and a handed-over location is read like a command-line argument.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Gives `location` to a copy already running on this data folder; true once it took it.
    [[nodiscard]] bool handOver(const QString& location, int timeoutMs = 3000) const;
    // Starts taking locations from later starts. False when another copy listens already.
    bool listen();

    // The socket name of a data folder: a hash of its absolute path.
    [[nodiscard]] static QString serverNameFor(const QString& dataDirectory);
    // Longer messages are not read: a location is a path or a link.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

signals:
    void locationReceived(const QString& location);

private:
    void answer();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
