#pragma once

#include "host/downloadattempt.h"

#include <QHash>
#include <QList>
#include <QObject>

class DownloadManager;
class DownloadTransfer;
class QNetworkAccessManager;

// Lives on the download thread: owns the shared network access manager and the running transfers,
// one per destination; later starts for a busy destination wait their turn.
class DownloadWorker : public QObject {
    Q_OBJECT
public:
    explicit DownloadWorker(DownloadManager& manager);
    ~DownloadWorker() override;

    void begin(const DownloadAttemptPtr& attempt);
    // The attempt was cancelled or superseded: a waiting one leaves the line, a running one stops
    // unless it is already finishing.
    void wake(const DownloadAttemptPtr& attempt);
    // Ends every transfer without events and removes their partial files (the host is going away).
    void shutDown();

private:
    void run(const DownloadAttemptPtr& attempt, const QString& key);
    void transferEnded(const QString& key);
    [[nodiscard]] QNetworkAccessManager& network();

    DownloadManager& m_manager;
    QNetworkAccessManager* m_network = nullptr;
    // By destination, as an absolute clean path.
    QHash<QString, DownloadTransfer*> m_running;
    QHash<QString, QList<DownloadAttemptPtr>> m_waiting;
};
