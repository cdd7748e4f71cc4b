/*
 * Turns download attempts into running transfers and keeps those in one list until they report
 * their end. An attempt that is superseded, or lacks a destination or URL, is finished through the
 * manager without a transfer. Waking, discarding and shutting down work on the same list, which
 * has no lock, so they belong on the worker's thread.
 */
#include "host/downloadworker.h"

#include "host/downloadmanager.h"
#include "host/downloadtransfer.h"
#include "host/json.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <sys/stat.h>
#include <unistd.h>

namespace {

boost::json::value failedPayload(const DownloadAttempt& attempt, const QString& error) {
    return boost::json::object{{"id", json::fromQString(attempt.id)},
                               {"error", json::fromQString(error)},
                               {"partial_path", nullptr},
                               {"downloaded_bytes", 0}};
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
    // A partial file is written by one transfer at a time, so none continues another's.
    QStringList busyPartials;
    for (const DownloadTransfer* running : std::as_const(m_running))
        busyPartials << running->partialPath();
    auto* transfer = new DownloadTransfer(attempt, m_manager, this);
    m_running.append(transfer);
    // Connected before start, so an end during start is not missed. Queued, so the list is not
    // changed while wake walks it, nor the transfer deleted inside its own call.
    connect(
        transfer, &DownloadTransfer::ended, this, [this, transfer] { transferEnded(transfer); },
        Qt::QueuedConnection);
    transfer->start(network(), busyPartials);
}

void DownloadWorker::transferEnded(DownloadTransfer* transfer) {
    // An ended signal still queued when shutDown empties the list matches nothing here, so the
    // freed pointer is compared but not used.
    if (m_running.removeOne(transfer))
        transfer->deleteLater();
}

void DownloadWorker::wake(const DownloadAttemptPtr& attempt) {
    for (DownloadTransfer* transfer : std::as_const(m_running)) {
        if (transfer->attempt() == attempt) {
            transfer->stop();
            return;
        }
    }
}

void DownloadWorker::discardPartial(const QString& path) {
    if (!path.endsWith(QLatin1String(".part")))
        return;
    for (const DownloadTransfer* transfer : std::as_const(m_running))
        if (transfer->partialPath() == path)
            return;
    // lstat looks at the entry itself, so a symbolic link is left alone, as is a directory; only a
    // regular file is unlinked.
    const QByteArray local = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(local.constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(local.constData());
}

void DownloadWorker::shutDown() {
    // Transfers go before the network manager, because their replies are its children and would be
    // deleted with it.
    for (DownloadTransfer* transfer : std::as_const(m_running)) {
        transfer->abandon();
        delete transfer;
    }
    m_running.clear();
    delete m_network;
    m_network = nullptr;
}
