#include "host/downloadtransfer.h"

#include "host/downloadmanager.h"
#include "host/json.h"
#include "host/logging.h"
#include "host/newfilewriter.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <filesystem>
#include <limits>

namespace {

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString describe(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

const QString partSuffix = QStringLiteral(".part");

boost::json::value sizeOrNull(const std::optional<quint64>& size) {
    return size ? boost::json::value(std::uint64_t(*size)) : boost::json::value(nullptr);
}

} // namespace

DownloadTransfer::DownloadTransfer(DownloadAttemptPtr attempt, DownloadManager& manager, QObject* parent)
    : QObject(parent)
    , m_attempt(std::move(attempt))
    , m_manager(manager)
    , m_name(QFileInfo(m_attempt->destPath).fileName())
    , m_folder(m_attempt->destPath.chopped(m_name.size())) {}

DownloadTransfer::~DownloadTransfer() {
    closeReply();
}

QString DownloadTransfer::statusText(int status) {
    static const QHash<int, const char*> phrases = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Payload Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {418, "I'm a teapot"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Entity"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    const char* phrase = phrases.value(status, "<unknown status code>");
    return QString::number(status) + u' ' + QLatin1String(phrase);
}

void DownloadTransfer::start(QNetworkAccessManager& network) {
    if (!newfilewriter::isPlainFileName(m_name)) {
        fail(QStringLiteral("failed to create file: not a plain file name"));
        return;
    }
    const std::filesystem::path parent = localPath(m_attempt->destPath).parent_path();
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            fail(QStringLiteral("failed to create directory: ") + describe(error));
            return;
        }
    }

    const QUrl url(m_attempt->url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative()) {
        // QUrl's description repeats the whole URL after "; source was"; the item shows it already.
        const QString reason = url.isValid()
                                   ? QStringLiteral("relative URL without a base")
                                   : url.errorString().section(QStringLiteral("; source was"), 0, 0);
        fail(QStringLiteral("request failed: ") + reason);
        return;
    }
    // Only network transfers: a file: or data: URL would copy local or inline data, not download.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(QStringLiteral("request failed: URL scheme is not allowed"));
        return;
    }
    if (url.host().isEmpty()) {
        fail(QStringLiteral("request failed: empty host"));
        return;
    }

    // The partial file is created exclusively under the first name whose file and partial file are
    // both free: an existing file, another transfer's partial file or a link is never written
    // through. Made before the request, so transfers of one name started together are numbered in
    // the order they started; the destination itself is taken only once the file is complete.
    auto last = newfilewriter::Claim::Taken;
    const QString claimed =
        newfilewriter::claimFreeName(m_folder, m_name, [this, &last](const QString& path) {
            last = newfilewriter::isTaken(path)
                       ? newfilewriter::Claim::Taken
                       : newfilewriter::createExclusively(m_file, path + partSuffix, QIODevice::Unbuffered);
            return last;
        });
    if (claimed.isEmpty()) {
        fail(QStringLiteral("failed to create file: ") +
             (last == newfilewriter::Claim::Failed ? m_file.errorString()
                                                   : QStringLiteral("no free name for %1").arg(m_name)));
        return;
    }
    m_partPath = m_file.fileName();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = network.get(request);
    // Caps what waits in memory: the network layer stops reading the socket until we drain it.
    m_reply->setReadBufferSize(DownloadManager::readBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadTransfer::onFinished);
}

bool DownloadTransfer::acceptHeaders() {
    if (m_headersAccepted)
        return true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        fail(QStringLiteral("download failed: HTTP ") + statusText(status));
        return false;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        m_total = length.toULongLong();
    m_headersAccepted = true;
    m_sinceReport.start();
    return true;
}

bool DownloadTransfer::drain() {
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(DownloadManager::chunkBytes);
        if (chunk.isEmpty())
            break;
        if (m_attempt->cancelled || m_attempt->superseded) {
            cancelled();
            return false;
        }
        if (m_file.write(chunk) != chunk.size()) {
            fail(QStringLiteral("write failed: ") + m_file.errorString());
            return false;
        }
        constexpr quint64 most = std::numeric_limits<quint64>::max();
        const auto size = quint64(chunk.size());
        m_downloaded = m_downloaded > most - size ? most : m_downloaded + size;
        if (m_sinceReport.nsecsElapsed() >= DownloadManager::progressIntervalNs) {
            m_sinceReport.restart();
            progress();
        }
    }
    return true;
}

void DownloadTransfer::onReadyRead() {
    if (m_ended || !acceptHeaders())
        return;
    drain();
}

void DownloadTransfer::onFinished() {
    if (m_ended)
        return;
    const bool answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!m_headersAccepted && !answered) {
        fail(QStringLiteral("request failed: ") + m_reply->errorString());
        return;
    }
    if (!acceptHeaders() || !drain())
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("stream error: ") + m_reply->errorString());
        return;
    }
    complete();
}

void DownloadTransfer::complete() {
    if (!m_file.flush()) {
        fail(QStringLiteral("flush failed: ") + m_file.errorString());
        return;
    }
    m_file.close();
    progress();
    // Moved to the name its partial file was given, else to the first free one, without ever
    // replacing what is there, even a file that appeared while the body arrived; the event names
    // the file as it was saved.
    QString error;
    const auto moveTo = [this, &error](const QString& to) {
        return newfilewriter::moveExclusively(m_partPath, to, &error);
    };
    const QString own = m_partPath.chopped(partSuffix.size());
    QString path;
    switch (moveTo(own)) {
    case newfilewriter::Claim::Claimed:
        path = own;
        break;
    case newfilewriter::Claim::Taken:
        path = newfilewriter::claimFreeName(m_folder, m_name, moveTo);
        break;
    case newfilewriter::Claim::Failed:
        break;
    }
    if (path.isEmpty()) {
        // The whole body is in the partial file: it stays for the user.
        m_partPath.clear();
        fail(QStringLiteral("rename failed: ") +
             (error.isEmpty() ? QStringLiteral("no free name for %1").arg(m_name) : error));
        return;
    }
    m_partPath.clear();
    end(QStringLiteral("downloads://completed"), boost::json::object{{"id", json::fromQString(m_attempt->id)},
                                                                     {"path", json::fromQString(path)},
                                                                     {"total_bytes", sizeOrNull(m_total)}});
}

void DownloadTransfer::progress() {
    m_manager.report(*m_attempt, QStringLiteral("downloads://progress"),
                     boost::json::object{{"id", json::fromQString(m_attempt->id)},
                                         {"downloaded_bytes", std::uint64_t(m_downloaded)},
                                         {"total_bytes", sizeOrNull(m_total)}});
}

void DownloadTransfer::fail(const QString& text) {
    qCInfo(lcHost).noquote() << "download" << m_attempt->id << "failed:" << text;
    closeReply();
    m_file.close();
    // The partial file was created by this attempt alone and no later one will find it again.
    removePartialFile();
    end(QStringLiteral("downloads://failed"),
        boost::json::object{{"id", json::fromQString(m_attempt->id)}, {"error", json::fromQString(text)}});
}

void DownloadTransfer::cancelled() {
    closeReply();
    m_file.close();
    removePartialFile();
    end(QStringLiteral("downloads://cancelled"),
        boost::json::object{{"id", json::fromQString(m_attempt->id)}});
}

void DownloadTransfer::stop() {
    if (!m_ended)
        cancelled();
}

void DownloadTransfer::abandon() {
    if (m_ended)
        return;
    m_ended = true;
    closeReply();
    m_file.close();
    removePartialFile();
}

void DownloadTransfer::removePartialFile() {
    if (m_partPath.isEmpty())
        return;
    std::error_code ignored;
    std::filesystem::remove(localPath(m_partPath), ignored);
    m_partPath.clear();
}

void DownloadTransfer::end(const QString& event, const boost::json::value& payload) {
    m_ended = true;
    m_manager.finish(m_attempt, event, payload);
    emit ended();
}

void DownloadTransfer::closeReply() {
    if (m_reply == nullptr)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
