#pragma once

#include "host/downloadattempt.h"

#include <QList>
#include <QObject>

class DownloadManager;
class DownloadTransfer;
class QNetworkAccessManager;

// Lives on the download thread: owns the shared network access manager and the running transfers.
// Transfers to one destination run side by side: each writes its own partial file and lands under
// a free name.
class DownloadWorker : public QObject {
    Q_OBJECT
public:
    explicit DownloadWorker(DownloadManager& manager);
    ~DownloadWorker() override;

    void begin(const DownloadAttemptPtr& attempt);
    // The attempt was cancelled or superseded: its transfer stops unless it is already finishing.
    void wake(const DownloadAttemptPtr& attempt);
    // Ends every transfer without events (the host is going away); partial files with bytes stay
    // to be continued by a later run.
    void shutDown();
    void discardPartial(const QString& path);

private:
    void transferEnded(DownloadTransfer* transfer);
    [[nodiscard]] QNetworkAccessManager& network();

    DownloadManager& m_manager;
    QNetworkAccessManager* m_network = nullptr;
    QList<DownloadTransfer*> m_running;
};
