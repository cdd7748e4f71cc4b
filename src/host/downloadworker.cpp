#include "host/downloadworker.h"

#include "host/downloadmanager.h"
#include "host/downloadtransfer.h"
#include "host/json.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>

namespace {

boost::json::value failedPayload(const DownloadAttempt& attempt, const QString& error) {
    return boost::json::object{{"id", json::fromQString(attempt.id)}, {"error", json::fromQString(error)}};
}

} // namespace

DownloadWorker::DownloadWorker(DownloadManager& manager)
    : m_manager(manager) {}

DownloadWorker::~DownloadWorker() = default;

QNetworkAccessManager& DownloadWorker::network() {
    // Made on first use, so it belongs to the download thread. Default settings: no headers of our
    // own, no time-out, redirects followed (never from https to http).
    if (m_network == nullptr)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void DownloadWorker::begin(const DownloadAttemptPtr& attempt) {
    if (attempt->superseded) {
        m_manager.finish(attempt, {}, nullptr);
        return;
    }
    // The destination is checked first; the values themselves are used untrimmed.
    if (attempt->destPath.trimmed().isEmpty()) {
        m_manager.finish(attempt, QStringLiteral("downloads://failed"),
                         failedPayload(*attempt, QStringLiteral("dest_path is required")));
        return;
    }
    if (attempt->url.trimmed().isEmpty()) {
        m_manager.finish(attempt, QStringLiteral("downloads://failed"),
                         failedPayload(*attempt, QStringLiteral("url is required")));
        return;
    }
    const QString key = QDir::cleanPath(QFileInfo(attempt->destPath).absoluteFilePath());
    if (m_running.contains(key)) {
        m_waiting[key].append(attempt);
        return;
    }
    run(attempt, key);
}

void DownloadWorker::run(const DownloadAttemptPtr& attempt, const QString& key) {
    auto* transfer = new DownloadTransfer(attempt, m_manager, this);
    m_running.insert(key, transfer);
    connect(
        transfer, &DownloadTransfer::ended, this, [this, key] { transferEnded(key); }, Qt::QueuedConnection);
    transfer->start(network());
}

void DownloadWorker::transferEnded(const QString& key) {
    if (DownloadTransfer* transfer = m_running.take(key))
        transfer->deleteLater();
    QList<DownloadAttemptPtr>& line = m_waiting[key];
    while (!line.isEmpty()) {
        const DownloadAttemptPtr next = line.takeFirst();
        if (next->superseded) {
            m_manager.finish(next, {}, nullptr);
            continue;
        }
        if (line.isEmpty())
            m_waiting.remove(key);
        run(next, key);
        return;
    }
    m_waiting.remove(key);
}

void DownloadWorker::wake(const DownloadAttemptPtr& attempt) {
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (!it->removeOne(attempt))
            continue;
        if (it->isEmpty())
            m_waiting.erase(it);
        // It never touched the destination, whose partial file belongs to the running transfer.
        m_manager.finish(attempt, QStringLiteral("downloads://cancelled"),
                         boost::json::object{{"id", json::fromQString(attempt->id)}});
        return;
    }
    for (DownloadTransfer* transfer : std::as_const(m_running)) {
        if (transfer->attempt() == attempt) {
            transfer->stop();
            return;
        }
    }
}

void DownloadWorker::shutDown() {
    m_waiting.clear();
    for (DownloadTransfer* transfer : std::as_const(m_running)) {
        transfer->abandon();
        delete transfer;
    }
    m_running.clear();
    delete m_network;
    m_network = nullptr;
}
