/*
 * Serves the sample data over HTTP on the loopback address. Most routes only pick the function
 * that builds a Reply and pass it to handle(), which checks the access token, counts and logs the
 * answer and sends it, at once or after the configured delay. The Reply functions write nothing to
 * the socket, so status, headers and body stay in one value until the end. Media requests end in
 * fileReply(), which reads from the loaded store and honours byte ranges.
 */
#include "sampleproxyserver.h"

#include "sampleproxyconfig.h"
#include "sampleproxylogging.h"

#include "sampledata/sampleboards.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

const QByteArray kJson = QByteArrayLiteral("application/json");

// The view carries an explicit length, so a null character inside the text does not cut it short.
boost::json::string js(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(boost::json::string_view(utf8.constData(), size_t(utf8.size())));
}

QByteArray serialized(const boost::json::value& value) {
    return QByteArray::fromStdString(boost::json::serialize(value));
}

// Full decoding turns sequences such as %26 back into "&"; the default formatting may leave some
// of them encoded.
QString queryValue(const QUrlQuery& query, const QString& key) {
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

// An absent source and an empty one both mean the default site.
QString siteOf(const QUrlQuery& query) {
    const QString source = queryValue(query, QStringLiteral("source"));
    return source.isEmpty() ? QString::fromLatin1(SampleBoards::defaultSite) : source;
}

// Boards named "status<NNN>" answer NNN for their catalog and threads, so callers can provoke failures.
std::optional<int> statusOfBoard(const QString& board) {
    static const QRegularExpression pattern(QStringLiteral("^status(\\d{3})$"));
    const auto match = pattern.match(board);
    if (!match.hasMatch())
        return std::nullopt;
    // "status503" gives 503. "status999" has the right form but no such status exists, so it is
    // looked up like an ordinary board name.
    const int status = match.captured(1).toInt();
    return SampleProxyServer::isKnownStatus(status) ? std::optional<int>(status) : std::nullopt;
}

// The enum key "Get" becomes "GET" for the log; a value without a key is shown as "?".
QByteArray methodName(const QHttpServerRequest& request) {
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    return key == nullptr ? QByteArrayLiteral("?") : QByteArray(key).toUpper();
}

// A single "bytes=" range; players seek with these. Nothing when the header is absent or not understood.
std::optional<std::pair<qint64, qint64>> byteRange(const QHttpServerRequest& request, qint64 size) {
    QByteArray header;
    for (const auto& [name, value] : request.headers())
        if (name.compare("range", Qt::CaseInsensitive) == 0)
            header = value.trimmed();
    static const QRegularExpression pattern(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    // The pattern covers one range only: "bytes=0-1,5-6" does not match, and the caller then sends
    // the whole file. A bare "bytes=-" matches but has neither end, so it is refused separately.
    const auto match = pattern.match(QString::fromLatin1(header));
    if (header.isEmpty() || !match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return std::nullopt;
    // The suffix form asks for the last bytes: "bytes=-500" of a 2000-byte file gives 1500 to
    // 1999. A suffix longer than the file is cut to the file's size and so starts at 0.
    if (match.captured(1).isEmpty()) {
        const qint64 suffix = qMin(size, match.captured(2).toLongLong());
        return std::pair{size - suffix, size - 1};
    }
    // Both ends are inclusive. For 1000 bytes, "bytes=900-5000" gives 900 to 999. The start is not
    // clamped, so that fileReply can tell a range beyond the end and answer 416.
    const qint64 first = match.captured(1).toLongLong();
    const qint64 last =
        match.captured(2).isEmpty() ? size - 1 : qMin(size - 1, match.captured(2).toLongLong());
    return std::pair{first, last};
}

// The order of the scripts is their priority, because the whole text is searched for one script
// before the next is tried. Japanese text with kanji and a single kana is "ja", since kana are
// tried before the Han range; Han characters alone give "zh". Text that matches no script counts
// as "en", whatever Latin-script language it is in.
QString detectedLanguage(const QString& text) {
    const std::pair<std::pair<uint, uint>, const char*> scripts[] = {
        {{0x3040, 0x30FF}, "ja"}, {{0xAC00, 0xD7AF}, "ko"}, {{0x4E00, 0x9FFF}, "zh"},
        {{0x0400, 0x04FF}, "ru"}, {{0x0600, 0x06FF}, "ar"}, {{0x0590, 0x05FF}, "he"},
        {{0x0900, 0x097F}, "hi"},
    };
    const auto codePoints = text.toUcs4();
    for (const auto& [range, code] : scripts)
        for (const uint c : codePoints)
            if (c >= range.first && c <= range.second)
                return QString::fromLatin1(code);
    return QStringLiteral("en");
}

// The responder writes straight to the connection, so the order is fixed: status line, headers,
// body. Content-Type and Content-Length are set here and need not be in the extra headers.
void writeReply(QHttpServerResponder& responder, const QByteArray& contentType, int status,
                const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(status));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), contentType);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(body.size()));
    for (const auto& [name, value] : headers)
        responder.writeHeader(name, value);
    responder.writeBody(body);
}

} // namespace

// m_data is built from m_media.facts(), so m_media has to be declared before m_data in the class:
// members are initialised in declaration order. The facts come from the member because the
// parameter has been moved from by then.
SampleProxyServer::SampleProxyServer(const ProxyOptions& options, SampleMediaHosts hosts,
                                     QMap<QString, QString> refererUrls, MediaStore media, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_refererUrls(std::move(refererUrls))
    , m_media(std::move(media))
    , m_data(std::move(hosts), m_media.facts())
    , m_tokens(std::chrono::seconds(options.tokenTtlSeconds)) {
    addRoutes();
}

// Returns the bound port, which the system picks when the argument is 0, or 0 when binding fails.
quint16 SampleProxyServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

// Needs the port that listen() returned, not the requested one, which may be 0. The paths joined
// to the origin have to agree with those in addRoutes(): "/yt" here, for example, is the start of
// "/yt/vi/<arg>/mqdefault.jpg" there.
QByteArray SampleProxyServer::endpointsJson(quint16 port) const {
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    boost::json::object hosts;
    for (auto it = m_data.mediaHosts().all().cbegin(); it != m_data.mediaHosts().all().cend(); ++it) {
        boost::json::array list;
        for (const QString& host : it.value())
            list.push_back(js(host));
        hosts[js(it.key())] = std::move(list);
    }
    boost::json::object referers;
    for (auto it = m_refererUrls.cbegin(); it != m_refererUrls.cend(); ++it)
        referers[js(it.key())] = js(it.value());
    const boost::json::object document{
        {"proxyOrigin", js(origin)},
        {"imageBaseUrl", js(origin + QStringLiteral("/4chan-media"))},
        {"staticBaseUrl", js(origin + QStringLiteral("/static"))},
        {"boardPagesBaseUrl", js(origin + QStringLiteral("/boards"))},
        {"fourchanApiHost", "127.0.0.1"},
        {"youtubeThumbnailBaseUrl", js(origin + QStringLiteral("/yt"))},
        {"translateEndpoint", js(origin + QStringLiteral("/translate_a/single"))},
        {"updateEndpoint", js(origin + QStringLiteral("/downloads/latest.json"))},
        {"siteMediaHosts", std::move(hosts)},
        {"siteRefererUrl", std::move(referers)},
    };
    return serialized(document);
}

// The range keeps out interim statuses such as 100, which Qt names but which cannot be a final
// answer. The enum lookup keeps out numbers without a name, such as 299.
bool SampleProxyServer::isKnownStatus(int status) {
    return status >= 200 && status <= 599 &&
           QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status) != nullptr;
}

// The inner lambdas capture by reference. That works because handle() calls them before it
// returns, even when the answer itself is sent later by a timer.
void SampleProxyServer::addRoutes() {
    using Method = QHttpServerRequest::Method;
    using Request = QHttpServerRequest;
    using Responder = QHttpServerResponder;

    m_server.route(
        QStringLiteral("/api/auth/token"), Method::Post, [this](const Request& request, Responder&& out) {
            handle(QStringLiteral("token"), request, std::move(out), [&] { return tokenReply(request); });
        });
    m_server.route(QStringLiteral("/api/boards.json"), Method::Get,
                   [this](const Request& request, Responder&& out) {
                       handle(QStringLiteral("boards"), request, std::move(out),
                              [&] { return boardsReply(request.query()); });
                   });
    m_server.route(QStringLiteral("/api/catalog"), Method::Get,
                   [this](const Request& request, Responder&& out) {
                       handle(QStringLiteral("catalog"), request, std::move(out), [&] {
                           return catalogReply(siteOf(request.query()),
                                               queryValue(request.query(), QStringLiteral("board")));
                       });
                   });
    // A QUrl parameter takes the rest of the path, slashes included, while a QString one stops at
    // the next slash. The media path may therefore have several segments.
    m_server.route(QStringLiteral("/api/img/<arg>/<arg>"), Method::Get,
                   [this](QString site, QUrl path, const Request& request, Responder&& out) {
                       handle(QStringLiteral("img"), request, std::move(out),
                              [&] { return proxiedMediaReply(site, path.path(), request); });
                   });
    // Same answer as /api/catalog, with the board taken from the path instead of the query.
    m_server.route(QStringLiteral("/api/<arg>/catalog.json"), Method::Get,
                   [this](QString board, const Request& request, Responder&& out) {
                       handle(QStringLiteral("catalog"), request, std::move(out),
                              [&] { return catalogReply(siteOf(request.query()), board); });
                   });
    m_server.route(QStringLiteral("/api/<arg>/thread/<arg>.json"), Method::Get,
                   [this](QString board, QString number, const Request& request, Responder&& out) {
                       handle(QStringLiteral("thread"), request, std::move(out),
                              [&] { return threadReply(siteOf(request.query()), board, number); });
                   });
    m_server.route(QStringLiteral("/4chan-media/<arg>/<arg>"), Method::Get,
                   [this](QString board, QString fileName, const Request& request, Responder&& out) {
                       handle(QStringLiteral("4chan-media"), request, std::move(out),
                              [&] { return fourchanMediaReply(board, fileName, request); });
                   });
    m_server.route(QStringLiteral("/static/image/country/<arg>"), Method::Get,
                   [this](QString fileName, const Request& request, Responder&& out) {
                       handle(QStringLiteral("flag"), request, std::move(out),
                              [&] { return flagReply(fileName, request); });
                   });
    m_server.route(QStringLiteral("/yt/vi/<arg>/mqdefault.jpg"), Method::Get,
                   [this](QString videoId, const Request& request, Responder&& out) {
                       handle(QStringLiteral("yt"), request, std::move(out),
                              [&] { return videoThumbnailReply(videoId, request); });
                   });
    m_server.route(QStringLiteral("/translate_a/single"), Method::Get,
                   [this](const Request& request, Responder&& out) {
                       handle(QStringLiteral("translate"), request, std::move(out),
                              [&] { return translationReply(request.query()); });
                   });
    m_server.route(QStringLiteral("/downloads/latest.json"), Method::Get,
                   [this](const Request& request, Responder&& out) {
                       handle(QStringLiteral("update"), request, std::move(out),
                              [&] { return updateManifestReply(); });
                   });
    // Bypasses handle(), so reading or resetting the counters is neither counted nor logged and
    // needs no token.
    m_server.route(QStringLiteral("/__stats"), Method::Get | Method::Delete,
                   [this](const Request& request, Responder&& out) {
                       const Reply reply = statsReply(request);
                       writeReply(out, reply.contentType, reply.status, reply.body, reply.headers);
                   });
    // An unknown path under /api/ still goes through the token check, so without a valid token it
    // gets 401 and not this 404.
    m_server.setMissingHandler([this](const Request& request, Responder&& out) {
        handle(QStringLiteral("unknown"), request, std::move(out), [] {
            return Reply{404, kJson, QByteArrayLiteral(R"({"error":"not found"})"), {}};
        });
    });
}

// Carries one request from the token check to the written answer. The route name is the key for
// the statistics and also exempts "token" from the check, since a client has no token before that
// request.
void SampleProxyServer::handle(const QString& route, const QHttpServerRequest& request,
                               QHttpServerResponder&& responder, const std::function<Reply()>& make) {
    const QString path = request.url().path();
    // The prefix decides both the token check and the delay, so images, flags, thumbnails,
    // translations and the update manifest need no token and are answered at once.
    const bool api = path.startsWith(QLatin1String("/api/"));
    // A refused request never calls make, so nothing behind it runs, but the 401 is counted and
    // logged like any other answer.
    const Reply reply =
        api && route != u"token" && !hasValidToken(request)
            ? Reply{401, kJson, QByteArrayLiteral(R"({"error":"missing or expired access token"})"), {}}
            : make();
    // Counted when the answer is made, before any delay, so a client that hangs up while waiting
    // is still in the statistics.
    m_stats.record(route, path, reply.status);
    // The query is logged, never the headers: they carry the access token.
    qCInfo(lcSampleProxy).noquote() << methodName(request)
                                    << request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                                    << "->" << reply.status << reply.body.size() << "bytes";

    // Token requests are under /api/ as well and are delayed like the rest.
    if (!api || m_options.delayMs <= 0) {
        writeReply(responder, reply.contentType, reply.status, reply.body, reply.headers);
        return;
    }
    // Delayed answers keep the responder alive; a client that hangs up meanwhile takes its socket with it.
    auto delayed = std::make_shared<QHttpServerResponder>(std::move(responder));
    // The QPointer turns null when the socket is deleted, which lets the timer below notice a
    // connection that is gone.
    QPointer<QTcpSocket> socket = delayed->socket();
    // With this as the context object, the timer's call is dropped if the server is destroyed
    // first. The reply is captured by value because the local one ends with this function.
    QTimer::singleShot(m_options.delayMs, this, [delayed, socket, reply] {
        if (socket.isNull() || socket->state() != QAbstractSocket::ConnectedState)
            return;
        writeReply(*delayed, reply.contentType, reply.status, reply.body, reply.headers);
    });
}

// The forced status comes before any look at the body, so even a malformed request gets it.
SampleProxyServer::Reply SampleProxyServer::tokenReply(const QHttpServerRequest& request) {
    if (m_options.tokenStatus != 0)
        return {
            m_options.tokenStatus, kJson, QByteArrayLiteral(R"({"error":"token service unavailable"})"), {}};
    boost::system::error_code code;
    const QByteArray body = request.body();
    const auto parsed = boost::json::parse(std::string_view(body.constData(), size_t(body.size())), code);
    // The pointer stays null for a parse error, a body that is not an object and a missing key, so
    // the single test below covers them all. It points into parsed, which has to outlive its use.
    const auto* deviceId =
        !code && parsed.is_object() ? parsed.get_object().if_contains("deviceId") : nullptr;
    // {"deviceId":5} and {"deviceId":""} are refused too. The ID only has to be present; it is not
    // passed to the token store.
    if (deviceId == nullptr || !deviceId->is_string() || deviceId->get_string().empty())
        return {400, kJson, QByteArrayLiteral(R"({"error":"a JSON body with deviceId is required"})"), {}};
    const QByteArray token = m_tokens.issue();
    const boost::json::object answer{
        {"token", boost::json::string_view(token.constData(), size_t(token.size()))},
        {"expiresIn", qint64(m_tokens.lifetime().count())},
    };
    return {200, kJson, serialized(answer), {}};
}

// An absent mode reaches the data as an empty string.
SampleProxyServer::Reply SampleProxyServer::boardsReply(const QUrlQuery& query) {
    const auto document = m_data.boardsJson(siteOf(query), queryValue(query, QStringLiteral("mode")));
    if (!document)
        return {404, kJson, QByteArrayLiteral(R"({"error":"unknown source"})"), {}};
    return {200, kJson, *document, {}};
}

// Serves both catalog routes. A status board is answered before the lookup, so it need not exist
// in the data and works for any source.
SampleProxyServer::Reply SampleProxyServer::catalogReply(const QString& site, const QString& board) {
    if (board.isEmpty())
        return {400, kJson, QByteArrayLiteral(R"({"error":"board is required"})"), {}};
    if (const auto status = statusOfBoard(board))
        return {*status, kJson, QByteArrayLiteral(R"({"error":"sample status board"})"), {}};
    const auto document = m_data.catalogJson(site, board);
    if (!document)
        return {404, kJson, QByteArrayLiteral(R"({"error":"no such board"})"), {}};
    return {200, kJson, *document, {}};
}

SampleProxyServer::Reply SampleProxyServer::threadReply(const QString& site, const QString& board,
                                                        const QString& number) {
    if (const auto status = statusOfBoard(board))
        return {*status, kJson, QByteArrayLiteral(R"({"error":"sample status board"})"), {}};
    // At most 15 digits fit easily into 64 bits, so the conversion cannot overflow. Signs and
    // letters fail the match and end in the same 404 as an unknown thread.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    const auto document =
        digits.match(number).hasMatch() ? m_data.threadJson(site, board, number.toLongLong()) : std::nullopt;
    if (!document)
        return {404, kJson, QByteArrayLiteral(R"({"error":"no such thread"})"), {}};
    return {200, kJson, *document, {}};
}

// The default site is refused because its media have a route of their own, /4chan-media. The name
// handed to fileReply comes from the recognised media, not from the request path.
SampleProxyServer::Reply SampleProxyServer::proxiedMediaReply(const QString& site, const QString& path,
                                                              const QHttpServerRequest& request) const {
    const auto media =
        site != QLatin1String(SampleBoards::defaultSite) && SampleData::siteIds().contains(site)
            ? SampleData::mediaForPath(path)
            : std::nullopt;
    if (!media)
        return {404, kJson, QByteArrayLiteral(R"({"error":"no such file"})"), {}};
    return fileReply(media->fileName(), media->mimeType(), request);
}

// The board has to exist on the default site before the file name is parsed, so a valid name under
// an unknown board gives 404.
SampleProxyServer::Reply SampleProxyServer::fourchanMediaReply(const QString& board, const QString& fileName,
                                                               const QHttpServerRequest& request) const {
    const auto media = SampleBoards::find(QString::fromLatin1(SampleBoards::defaultSite), board) != nullptr
                           ? SampleMedia::parseFileName(fileName)
                           : std::nullopt;
    if (!media)
        return {404, kJson, QByteArrayLiteral(R"({"error":"no such file"})"), {}};
    return fileReply(media->fileName(), media->mimeType(), request);
}

SampleProxyServer::Reply SampleProxyServer::flagReply(const QString& fileName,
                                                      const QHttpServerRequest& request) const {
    // Only names of known flags reach the file table, so a request path never names a file.
    for (const auto& country : SampleMedia::countries()) {
        // The comparison is case-sensitive against the lower-case code: "us.gif" matches and
        // "US.gif" does not. The name built below has the form under which MediaStore holds its
        // flags, such as "flags/us.gif".
        const QString code = QString::fromLatin1(country.code).toLower();
        if (fileName == code + QStringLiteral(".gif"))
            return fileReply(QStringLiteral("%1/%2").arg(QLatin1String(SampleMedia::flagFolder), fileName),
                             QByteArrayLiteral("image/gif"), request);
    }
    return {404, kJson, QByteArrayLiteral(R"({"error":"no such flag"})"), {}};
}

SampleProxyServer::Reply SampleProxyServer::videoThumbnailReply(const QString& videoId,
                                                                const QHttpServerRequest& request) const {
    // Every ID of the right form, eleven characters from this set, gets the same picture; others
    // get 404.
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    if (!id.match(videoId).hasMatch())
        return {404, kJson, QByteArrayLiteral(R"({"error":"no such video"})"), {}};
    return fileReply(QString::fromLatin1(SampleMedia::youtubeThumbnailFile), QByteArrayLiteral("image/jpeg"),
                     request);
}

SampleProxyServer::Reply SampleProxyServer::translationReply(const QUrlQuery& query) const {
    // The translation service's reply shape: [[[translated, original, null, null, 1]], null, source].
    const QString text = queryValue(query, QStringLiteral("q"));
    // Trimming serves only this test; the text goes into the answer with its spaces kept.
    if (text.trimmed().isEmpty())
        return {400, kJson, QByteArrayLiteral(R"({"error":"q is required"})"), {}};
    const QString requested = queryValue(query, QStringLiteral("sl"));
    // A missing "sl" and "auto" both ask for detection; any other value is echoed back unchecked.
    const QString source = requested.isEmpty() || requested == u"auto" ? detectedLanguage(text) : requested;
    const QString target = queryValue(query, QStringLiteral("tl"));
    boost::json::array segment;
    // The two-argument arg() fills both places in one pass, so a "%1" inside the text stays as it
    // is. For q=привет and tl=en the answer is [[["[en] привет","привет",null,null,1]],null,"ru"].
    segment.push_back(
        js(QStringLiteral("[%1] %2").arg(target.isEmpty() ? QStringLiteral("en") : target, text)));
    segment.push_back(js(text));
    segment.push_back(nullptr);
    segment.push_back(nullptr);
    segment.push_back(1);
    boost::json::array segments;
    segments.push_back(std::move(segment));
    boost::json::array answer;
    answer.push_back(std::move(segments));
    answer.push_back(nullptr);
    answer.push_back(js(source));
    return {200, kJson, serialized(answer), {}};
}

// The platform list is empty, so the manifest offers nothing to download.
SampleProxyServer::Reply SampleProxyServer::updateManifestReply() const {
    // The running version itself: the program finds no newer release.
    const boost::json::object manifest{
        {"version", sampleproxyconfig::appVersion},
        {"notes", "The sample proxy serves no updates."},
        {"pub_date", "2024-06-01T12:00:00Z"},
        {"platforms", boost::json::object{}},
    };
    return {200, kJson, serialized(manifest), {}};
}

// DELETE resets first and then answers with the emptied counters; GET leaves them unchanged.
SampleProxyServer::Reply SampleProxyServer::statsReply(const QHttpServerRequest& request) {
    if (request.method() == QHttpServerRequest::Method::Delete)
        m_stats.reset();
    return {200, kJson, m_stats.toJson(), {}};
}

// Header names compare without regard to case. The first X-App-Token header decides, even if it is
// invalid and another one follows.
bool SampleProxyServer::hasValidToken(const QHttpServerRequest& request) const {
    for (const auto& [name, value] : request.headers())
        if (name.compare("x-app-token", Qt::CaseInsensitive) == 0)
            return m_tokens.isValid(value.trimmed());
    return false;
}

// Answers with the whole file, a part of it or an error. When the store was left empty at the
// start, every name ends in the 404 here.
SampleProxyServer::Reply SampleProxyServer::fileReply(const QString& name, const QByteArray& mimeType,
                                                      const QHttpServerRequest& request) const {
    const auto bytes = m_media.file(name);
    if (!bytes)
        return {404, kJson, QByteArrayLiteral(R"({"error":"media files were not generated"})"), {}};
    const qint64 size = bytes->size();
    const QList<std::pair<QByteArray, QByteArray>> headers = {{"Accept-Ranges", "bytes"},
                                                              {"Cache-Control", "public, max-age=86400"}};
    const auto range = byteRange(request, size);
    // Without a usable range the answer is 200 with all bytes, while Accept-Ranges tells the
    // client that it may ask for parts.
    if (!range)
        return {200, mimeType, *bytes, headers};
    const auto [first, last] = *range;
    if (first >= size || first > last)
        return {416, mimeType, {}, {{"Content-Range", "bytes */" + QByteArray::number(size)}}};
    auto partial = headers;
    partial.append(
        {"Content-Range", QStringLiteral("bytes %1-%2/%3").arg(first).arg(last).arg(size).toLatin1()});
    // Both ends are inclusive, hence the + 1: 900 to 999 is 100 bytes. The Content-Length is taken
    // from this part, not from the whole file.
    return {206, mimeType, bytes->mid(first, last - first + 1), partial};
}
