/*
 * Carries one attempt from its URL to a finished file, driven by the signals of one network reply
 * at a time. start() checks the name, folder and URL, opens the earlier partial file or claims a
 * new one, and sends the request. Both signal handlers pass acceptHeaders(), which settles what
 * the answer means for bytes already held, before drain() writes the body; the finished signal
 * then leads to complete(). An m_offset above zero marks a continued file. Completion, failure and
 * cancelling meet in end(), while abandon() stops without an event.
 */
#include "host/downloadtransfer.h"

#include "host/downloadmanager.h"
#include "host/json.h"
#include "host/logging.h"
#include "host/newfilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Encodes the name the way QFile does, so that std::filesystem and Qt mean the same file.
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

boost::json::value pathOrNull(const QString& path) {
    return path.isEmpty() ? boost::json::value(nullptr) : json::fromQString(path);
}

// "bytes 100-999/1000" or "bytes 100-999/*": the first byte and the whole size when given.
struct ContentRange {
    quint64 first = 0;
    std::optional<quint64> size;
};

// Gives nothing for a missing or malformed header. A first byte too large for 64 bits reads as 0,
// which cannot match the offset of a continued file, as that is above zero.
std::optional<ContentRange> contentRange(const QByteArray& header) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*bytes\s+(\d+)-(\d+)/(\d+|\*)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return std::nullopt;
    ContentRange range;
    range.first = match.captured(1).toULongLong();
    if (match.captured(3) != QLatin1String("*"))
        range.size = match.captured(3).toULongLong();
    return range;
}

} // namespace

// The folder keeps its slash: "/a/b.jpg" splits into "/a/" and "b.jpg". The initializers build on
// each other, so the members must be declared in the order m_attempt, m_name, m_folder.
DownloadTransfer::DownloadTransfer(DownloadAttemptPtr attempt, DownloadManager& manager, QObject* parent)
    : QObject(parent)
    , m_attempt(std::move(attempt))
    , m_manager(manager)
    , m_name(QFileInfo(m_attempt->destPath).fileName())
    , m_folder(m_attempt->destPath.chopped(m_name.size())) {}

DownloadTransfer::~DownloadTransfer() {
    closeReply();
}

// Puts the number before its phrase, as in "404 Not Found"; a code outside the table keeps its
// number and gets a fixed text.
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

// Each check that fails ends the transfer through fail(), so ended() may be emitted before this
// returns. No file is open by then, and the event carries no partial path.
void DownloadTransfer::start(QNetworkAccessManager& network, const QStringList& busyPartials) {
    m_network = &network;
    if (!newfilewriter::isPlainFileName(m_name)) {
        fail(QStringLiteral("failed to create file: not a plain file name"));
        return;
    }
    const std::filesystem::path parent = localPath(m_attempt->destPath).parent_path();
    // A bare file name has no parent path, so there is no folder to create.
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

    const QString& resumeFrom = m_attempt->resumeFrom;
    // A partial file that another transfer is writing, or that openPartial() turns down, is no
    // error: the download goes on with a new file from its first byte.
    if (!resumeFrom.isEmpty() && !busyPartials.contains(resumeFrom) && openPartial(resumeFrom)) {
        sendRequest();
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
    // The last claim tells why no name was found: Failed means that creating the file went wrong,
    // and its error is still in m_file; otherwise the last name tried was taken.
    if (claimed.isEmpty()) {
        fail(QStringLiteral("failed to create file: ") +
             (last == newfilewriter::Claim::Failed ? m_file.errorString()
                                                   : QStringLiteral("no free name for %1").arg(m_name)));
        return;
    }
    m_partPath = m_file.fileName();
    sendRequest();
}

bool DownloadTransfer::openPartial(const QString& path) {
    // Only a partial file of this destination's folder, of a plain name, that is a regular file
    // and not a link: the path comes from saved state, not from the attempt's own claim.
    const QFileInfo info(path);
    const QString name = info.fileName();
    // For "a.jpg.part" the name tested is "a.jpg". The folders are compared as absolute, cleaned
    // paths, so that "/a/./b" and "/a/b" count as the same.
    if (!name.endsWith(partSuffix) || !newfilewriter::isPlainFileName(name.chopped(partSuffix.size())) ||
        QDir::cleanPath(info.absolutePath()) !=
            QDir::cleanPath(QFileInfo(m_attempt->destPath).absolutePath()))
        return false;
    // O_NOFOLLOW makes the open fail on a link. O_APPEND puts each write at the end of the file,
    // which is right both behind the bytes held and after the file has been cut to zero.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    // Tested on the open descriptor, so that the file examined is the one written to. An empty
    // file is turned down: there is nothing to continue, and an m_offset of 0 means a new
    // download.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        !m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // Kept by hand, because a QFile opened from a descriptor has no file name.
    m_partPath = path;
    m_offset = quint64(status.st_size);
    return true;
}

void DownloadTransfer::sendRequest() {
    QNetworkRequest request(QUrl(m_attempt->url, QUrl::TolerantMode));
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_offset > 0) {
        // Offsets count from 0, so the file's size is the first byte missing: with 1000 bytes held
        // this asks for "bytes=1000-", which runs to the end.
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + '-');
        // Byte offsets count the file as stored, so the body must come unencoded.
        request.setRawHeader("Accept-Encoding", "identity");
    }
    m_reply = m_network->get(request);
    // Caps what waits in memory: the network layer stops reading the socket until we drain it.
    m_reply->setReadBufferSize(DownloadManager::readBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadTransfer::onFinished);
}

bool DownloadTransfer::continuesPartial() const {
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 206)
        return false;
    const auto range = contentRange(m_reply->rawHeader("Content-Range"));
    // Bytes of another file of the same address must not be joined to the partial file.
    const bool sameFile = m_attempt->resumeTotal <= 0 || !range || !range->size ||
                          qint64(*range->size) == m_attempt->resumeTotal;
    // Sizes are compared only when both are known. With 1000 bytes held and a resumeTotal of 5000,
    // "bytes 1000-4999/5000" continues the file, a whole size of 6000 does not, and an unknown one
    // does.
    return range && range->first == m_offset && sameFile;
}

// Asks again for the whole file. With m_offset at 0 the new request has no Range header and
// acceptHeaders() skips its branch for continued files, so a transfer starts over at most once.
void DownloadTransfer::startOver() {
    closeReply();
    m_offset = 0;
    m_downloaded = 0;
    if (!m_file.resize(0)) {
        fail(QStringLiteral("write failed: ") + m_file.errorString());
        return;
    }
    sendRequest();
}

// Judges the answer before any of its body is written. False means that the transfer has ended or
// that startOver() has sent a new request; either way the caller must return at once, since
// m_reply is no longer the reply it was working on.
bool DownloadTransfer::acceptHeaders() {
    if (m_headersAccepted)
        return true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_offset > 0) {
        if (continuesPartial()) {
            const auto range = contentRange(m_reply->rawHeader("Content-Range"));
            // Content-Length counts only the part being sent: with 1000 bytes held and a range of
            // unknown whole size, a length of 4000 gives a total of 5000.
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (range->size)
                m_total = range->size;
            else if (length.isValid())
                m_total = m_offset + length.toULongLong();
            // Progress counts from the start of the file, so the bytes already held are included.
            m_downloaded = m_offset;
            m_headersAccepted = true;
            m_sinceReport.start();
            return true;
        }
        if (status == 206 || status == 416) {
            // A range we did not ask for, of a file that has changed, or none the server can give:
            // the whole file again.
            startOver();
            return false;
        }
        if (status >= 200 && status <= 299) {
            // The server sent the whole file: it replaces what the partial file held.
            m_offset = 0;
            if (!m_file.resize(0)) {
                fail(QStringLiteral("write failed: ") + m_file.errorString());
                return false;
            }
        }
    }
    // An error status on a continued download, such as 503, gets here with m_offset and the file
    // untouched, so fail() can keep the partial file for a later start.
    if (status < 200 || status > 299) {
        fail(QStringLiteral("download failed: HTTP ") + statusText(status));
        return false;
    }
    // Without a Content-Length m_total stays empty, and the events report it as null.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        m_total = length.toULongLong();
    m_headersAccepted = true;
    m_sinceReport.start();
    return true;
}

// Writes what the reply has buffered. False means that the transfer has ended and m_reply is null,
// so the caller must not go on with it.
bool DownloadTransfer::drain() {
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(DownloadManager::chunkBytes);
        if (chunk.isEmpty())
            break;
        // Tested for each chunk, so that a cancel takes effect without the rest of the buffer
        // being written first.
        if (m_attempt->cancelled || m_attempt->superseded) {
            cancelled();
            return false;
        }
        // A short write counts as a failure too, since going on would leave a gap in the file.
        if (m_file.write(chunk) != chunk.size()) {
            fail(QStringLiteral("write failed: ") + m_file.errorString());
            return false;
        }
        constexpr quint64 most = std::numeric_limits<quint64>::max();
        const auto size = quint64(chunk.size());
        // Stops at the largest value instead of wrapping round; comparing with most - size avoids
        // the very overflow being tested for.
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
    // Without a status code no HTTP answer arrived at all, as when the host cannot be reached, so
    // the network error is the one to report.
    const bool answered = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!m_headersAccepted && !answered) {
        fail(QStringLiteral("request failed: ") + m_reply->errorString());
        return;
    }
    // An answer without a body can finish with no readyRead before it, so the headers may be
    // judged here for the first time. This precedes the error test for two reasons: an HTTP error
    // is reported by its status, and bytes that arrived before a broken connection still reach the
    // partial file.
    if (!acceptHeaders() || !drain())
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("stream error: ") + m_reply->errorString());
        return;
    }
    complete();
}

// Runs once the whole body is written. An empty body is completed like any other and leaves an
// empty file.
void DownloadTransfer::complete() {
    if (!m_file.flush()) {
        fail(QStringLiteral("flush failed: ") + m_file.errorString());
        return;
    }
    m_file.close();
    // Reported before the move, while the partial path is still valid, so that listeners get the
    // final count whatever the interval.
    progress();
    // Moved to the name its partial file was given, else to the first free one, without ever
    // replacing what is there, even a file that appeared while the body arrived; the event names
    // the file as it was saved.
    QString error;
    const auto moveTo = [this, &error](const QString& to) {
        return newfilewriter::moveExclusively(m_partPath, to, &error);
    };
    // "a (1).jpg.part" goes to "a (1).jpg". If that name has been taken meanwhile, the search
    // begins again from the attempt's own name.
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
    // The file is closed by now, which closePartialFile() treats as holding nothing: it would
    // remove whatever m_partPath names. Clearing the path first prevents that.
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
                                         {"total_bytes", sizeOrNull(m_total)},
                                         {"partial_path", pathOrNull(m_partPath)}});
}

void DownloadTransfer::fail(const QString& text) {
    qCInfo(lcHost).noquote() << "download" << m_attempt->id << "failed:" << text;
    closeReply();
    // Until the headers are accepted m_downloaded says nothing about a continued file, so its
    // offset is used: 1000 bytes held and a 503 answer report 1000.
    const quint64 held = m_headersAccepted ? m_downloaded : m_offset;
    const QString kept = closePartialFile();
    end(QStringLiteral("downloads://failed"),
        boost::json::object{{"id", json::fromQString(m_attempt->id)},
                            {"error", json::fromQString(text)},
                            {"partial_path", pathOrNull(kept)},
                            {"downloaded_bytes", kept.isEmpty() ? 0 : held}});
}

// Returns the path of a file worth continuing and clears m_partPath, so that nothing removes it
// later. An empty or unopened file is removed instead, and the result is empty. The size has to be
// read before the file is closed.
QString DownloadTransfer::closePartialFile() {
    const bool holdsBytes = m_file.isOpen() && m_file.size() > 0;
    m_file.close();
    if (!holdsBytes) {
        removePartialFile();
        return {};
    }
    return std::exchange(m_partPath, QString());
}

// Also removes a partial file taken over from an earlier attempt, since m_partPath names that one
// as well. Serves superseded attempts too: finish() then finds the id taken over and sends no
// event.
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

// Stops without telling anyone: no event, no ended(), and the registry entry stays. A partial file
// that holds bytes is left on the disk.
void DownloadTransfer::abandon() {
    if (m_ended)
        return;
    m_ended = true;
    closeReply();
    closePartialFile();
}

void DownloadTransfer::removePartialFile() {
    // Empty when no file was claimed yet, or when it was moved or handed over to be kept.
    if (m_partPath.isEmpty())
        return;
    std::error_code ignored;
    std::filesystem::remove(localPath(m_partPath), ignored);
    m_partPath.clear();
}

void DownloadTransfer::end(const QString& event, const boost::json::value& payload) {
    // Set first, so that a stop() or abandon() called by a listener finds the transfer ended and
    // does nothing. The manager drops the id and sends the event before ended() is emitted.
    m_ended = true;
    m_manager.finish(m_attempt, event, payload);
    emit ended();
}

void DownloadTransfer::closeReply() {
    if (m_reply == nullptr)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnected before abort(), which emits finished() and would otherwise run onFinished() in
    // the middle of the cleanup. Deletion is deferred because this can be called from a handler of
    // the reply's own signal.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
