#pragma once

#include "host/downloadattempt.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <boost/json/value.hpp>
#include <optional>

class DownloadManager;
class QNetworkAccessManager;
class QNetworkReply;

// One attempt on the download thread: directory, request, status check, then each chunk written
// to the partial file as it arrives, then flush, final progress, the move to a free name and
// "completed". Nothing that was on the disk before is ever replaced or written through, except a
// partial file of an earlier attempt that this one was given to continue.
class DownloadTransfer : public QObject {
    Q_OBJECT
public:
    DownloadTransfer(DownloadAttemptPtr attempt, DownloadManager& manager, QObject* parent = nullptr);
    ~DownloadTransfer() override;

    // `busyPartials`: partial files other running transfers write, never continued here.
    void start(QNetworkAccessManager& network, const QStringList& busyPartials = {});
    // Cancelled or superseded: ends now, removing the partial file. No effect once ended.
    void stop();
    // Ends without any event (shutdown); a partial file with bytes stays to be continued later.
    void abandon();
    [[nodiscard]] const DownloadAttemptPtr& attempt() const { return m_attempt; }
    // The partial file this attempt writes; empty before it has one.
    [[nodiscard]] const QString& partialPath() const { return m_partPath; }

    // "404 Not Found"; unknown codes read "<unknown status code>".
    [[nodiscard]] static QString statusText(int status);

signals:
    void ended();

private:
    // Opens an earlier attempt's partial file to append to; false when it cannot be continued.
    bool openPartial(const QString& path);
    void sendRequest();
    // Asks again without a range, with the partial file emptied.
    void startOver();
    // Whether a resumed request's answer continues the partial file (206 from its end).
    [[nodiscard]] bool continuesPartial() const;
    void onReadyRead();
    void onFinished();
    // Status and size, once the headers are in. False when the attempt has ended.
    bool acceptHeaders();
    // Writes what the reply holds, chunk by chunk. False when the attempt has ended.
    bool drain();
    void complete();
    void fail(const QString& text);
    void cancelled();
    void end(const QString& event, const boost::json::value& payload);
    void closeReply();
    void progress();
    void removePartialFile();
    // Closes the partial file, removing it unless it holds bytes worth continuing; answers the kept
    // path (or empty).
    QString closePartialFile();

    DownloadAttemptPtr m_attempt;
    DownloadManager& m_manager;
    // The destination split in two: the folder as written (with its last "/", or empty) and the
    // file name, which is numbered when taken.
    QString m_name;
    QString m_folder;
    // Set once this attempt has created its partial file (and so may remove it).
    QString m_partPath;
    QPointer<QNetworkReply> m_reply;
    QNetworkAccessManager* m_network = nullptr;
    // Bytes already in the partial file when the request went out; a range asks for the rest.
    quint64 m_offset = 0;
    QFile m_file;
    std::optional<quint64> m_total;
    quint64 m_downloaded = 0;
    QElapsedTimer m_sinceReport;
    bool m_headersAccepted = false;
    bool m_ended = false;
};
