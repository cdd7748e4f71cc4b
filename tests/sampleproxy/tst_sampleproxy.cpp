/*
 * Runs the sample proxy executable as a child process and checks its HTTP answers over loopback.
 * ProxyProcess launches it and learns the port from its output, while Client turns Qt's
 * asynchronous network calls into blocking ones that yield a plain Response. initTestCase starts
 * the shared proxy and fetches the token that later tests send, so it has to succeed first. Tests
 * that need different command line options start a proxy of their own and use tokens issued by
 * that process.
 */
#include "sampletesthelpers.h"

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <QCryptographicHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace sampletest;

namespace {

// A copy of what the tests need from a finished reply, so it stays usable after the QNetworkReply
// is deleted. A status of 0 means that no HTTP answer came back, for example on a refused
// connection.
struct Response {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Header names are compared without regard to case, as HTTP requires. The first match wins,
    // and a missing header gives an empty array, the same as a header with an empty value.
    [[nodiscard]] QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// One sample proxy process on a free loopback port.
class ProxyProcess {
public:
    // Asks the process to quit and kills it if it is still there after 5 seconds. A process that
    // was not started, or has already ended, is left alone.
    ~ProxyProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }

    // Passing port 0 lets the system choose a free port, so several proxies can run side by side.
    // The chosen number is known only from the line the proxy prints, so this blocks until that
    // line arrives and returns false if it does not.
    [[nodiscard]] bool start(const QStringList& extraArguments = {}) {
        // Standard error goes straight to the test's own output, which leaves just standard output
        // to be searched below.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(SAMPLE_PROXY_EXECUTABLE),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArguments);
        // One chunk of output can hold several lines. The second condition keeps the loop going
        // for lines already buffered when no new data arrives. The 20 seconds limit a single wait,
        // not the whole start.
        while (m_process.waitForReadyRead(20000) || m_process.canReadLine()) {
            // A chunk may end in the middle of a line; reading it now would split the
            // announcement, so wait for the rest.
            if (!m_process.canReadLine())
                continue;
            const QByteArray line = m_process.readLine().trimmed();
            const QByteArray prefix = "listening on http://127.0.0.1:";
            if (line.startsWith(prefix)) {
                m_port = line.mid(prefix.size()).toUShort();
                return m_port != 0;
            }
        }
        return false;
    }

    // Needs a successful start() first, and a path with a leading slash. The path is filled in
    // last, so percent sequences in it, such as "%2F", are not mistaken for arg() placeholders.
    [[nodiscard]] QUrl url(const QString& pathAndQuery) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
    }
    [[nodiscard]] quint16 port() const { return m_port; }

private:
    QProcess m_process;
    // Stays 0 until start() has read the announced port.
    quint16 m_port = 0;
};

// Sends requests through one network manager. send(), get() and token() block until the answer is
// complete; start() hands out the running reply for tests that need to interrupt it.
class Client {
public:
    // Keeps a proxy configured for the system or the application from getting between the tests
    // and the loopback address.
    Client() { m_network.setProxy(QNetworkProxy::NoProxy); }

    // waitFor runs an event loop until the coroutine ends, so the caller can stay a plain function
    // while network events are still handled. An empty token or body means that the matching
    // header is left out.
    [[nodiscard]] Response send(const QByteArray& verb, const QUrl& url, const QByteArray& token = {},
                                const QByteArray& body = {},
                                const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
        return QCoro::waitFor(request(verb, url, token, body, headers));
    }
    [[nodiscard]] Response get(const QUrl& url, const QByteArray& token = {}) {
        return send("GET", url, token);
    }

    // Obtains a token from the given process. Anything but status 200 yields an empty array, which
    // callers test for with isEmpty().
    [[nodiscard]] QByteArray token(const ProxyProcess& proxy) {
        const Response answer =
            send("POST", proxy.url(QStringLiteral("/api/auth/token")), {},
                 R"({"deviceId":"test-device","platform":"linux","appVersion":"desktop"})");
        if (answer.status != 200)
            return {};
        return text(parsed(answer.body).as_object(), "token").toUtf8();
    }

    // Returns at once with the request under way. The caller has to dispose of the reply, unlike
    // in request(), where a unique_ptr does so.
    [[nodiscard]] QNetworkReply* start(const QUrl& url, const QByteArray& token) {
        QNetworkRequest request(url);
        request.setRawHeader("X-App-Token", token);
        return m_network.get(request);
    }

private:
    // The parameters are taken by value so that they live in the coroutine frame and remain valid
    // across the suspension at co_await.
    QCoro::Task<Response> request(QByteArray verb, QUrl url, QByteArray token, QByteArray body,
                                  QList<std::pair<QByteArray, QByteArray>> headers) {
        QNetworkRequest request(url);
        // "No token" must mean that the header is absent, not that it is present and empty.
        if (!token.isEmpty())
            request.setRawHeader("X-App-Token", token);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // Applied last, so a header given by the caller replaces one of the same name set above.
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        // sendCustomRequest takes the verb as data, so GET, POST and DELETE share this one path.
        // The reply dies with the coroutine, which is why its contents are copied into the
        // Response before returning.
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb, body));
        // Resumes when the reply has finished, also for error statuses such as 404. The tests can
        // therefore compare those like ordinary answers.
        co_await reply.get();
        Response response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        response.body = reply->readAll();
        response.headers = reply->rawHeaderPairs();
        co_return response;
    }

    QNetworkAccessManager m_network;
};

// The program's rewriting of a non-default site's media URL onto the proxy's "/img/<site>/" path.
QString proxiedPath(const QString& site, const QString& mediaUrl) {
    // Just the path of the media URL is kept and its host is dropped, the site name taking its
    // place. For site "8kun" and the path "/file_store/1717156800000.jpg" the result is
    // "/api/img/8kun/file_store/1717156800000.jpg".
    return QStringLiteral("/api/img/%1%2").arg(site, archiveUrl(mediaUrl).path());
}

} // namespace

// Qt Test calls initTestCase first and then the other slots, running a test once per row of the
// "_data" slot of the same name. If initTestCase fails, the tests are not run.
class TestSampleProxy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void apiNeedsAValidToken_data();
    void apiNeedsAValidToken();
    void tokenRequestNeedsADeviceId();
    void boardListsCarryNsfwMarkers_data();
    void boardListsCarryNsfwMarkers();
    void fourchanCatalogComesInPages();
    void otherSitesUseTheCatalogQuery();
    void threadMediaAreServedAsAnnounced_data();
    void threadMediaAreServedAsAnnounced();
    void flagsAndVideoThumbnailsAreServed();
    void rangeRequests_data();
    void rangeRequests();
    void failuresOnDemand_data();
    void failuresOnDemand();
    void statsCountRequestsPerRoute();
    void endpointsFilePointsAtTheProxy();
    void tokenFailureModes();
    void delayedAnswerSurvivesAClientThatHangsUp();

private:
    // Shared by the tests, so counters and issued tokens carry over from one to the next. A test
    // that depends on such state has to reset it or start its own process.
    ProxyProcess m_proxy;
    Client m_client;
    QByteArray m_token;
};

void TestSampleProxy::initTestCase() {
    QVERIFY(m_proxy.start());
    m_token = m_client.token(m_proxy);
    QVERIFY(!m_token.isEmpty());
}

void TestSampleProxy::apiNeedsAValidToken_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<int>("status");
    QTest::newRow("boards without token") << "/api/boards.json?mode=appstore" << QByteArray() << 401;
    QTest::newRow("boards with a made-up token")
        << "/api/boards.json?mode=appstore" << QByteArray("0123abcd") << 401;
    // "valid" is a marker and not a real token; the test replaces it with the one fetched at
    // start.
    QTest::newRow("boards with token") << "/api/boards.json?mode=appstore" << QByteArray("valid") << 200;
    QTest::newRow("thread without token") << "/api/g/thread/100.json" << QByteArray() << 401;
    QTest::newRow("proxied media without token")
        << "/api/img/8kun/file_store/1717156800000.jpg" << QByteArray() << 401;
    // Expecting 401 rather than 404 fixes the order in the proxy: the token is checked before the
    // path is looked up.
    QTest::newRow("unknown api path without token") << "/api/nothing/here" << QByteArray() << 401;
    QTest::newRow("4chan media need none") << "/4chan-media/g/1717156800000s.jpg" << QByteArray() << 200;
}

void TestSampleProxy::apiNeedsAValidToken() {
    QFETCH(QString, path);
    QFETCH(QByteArray, token);
    QFETCH(int, status);
    const Response answer = m_client.get(m_proxy.url(path), token == "valid" ? m_token : token);
    QCOMPARE(answer.status, status);
}

// A body that is not JSON and a JSON body without a deviceId must both give 400. A complete
// request must give a fresh token that works at once.
void TestSampleProxy::tokenRequestNeedsADeviceId() {
    const QUrl url = m_proxy.url(QStringLiteral("/api/auth/token"));
    QCOMPARE(m_client.send("POST", url, {}, "not json").status, 400);
    QCOMPARE(m_client.send("POST", url, {}, R"({"platform":"linux"})").status, 400);
    // The token is sent along so that a missing one cannot be the reason for the refusal.
    QCOMPARE(m_client.send("GET", url, m_token).status, 404); // POST only

    const Response answer =
        m_client.send("POST", url, {}, R"({"deviceId":"d","platform":"linux","appVersion":"desktop"})");
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, QByteArray("application/json"));
    const auto document = parsed(answer.body).as_object();
    // The lifetime reported by a proxy started without --token-ttl.
    QCOMPARE(document.at("expiresIn").as_int64(), 3600);
    const QByteArray second = text(document, "token").toUtf8();
    QVERIFY(!second.isEmpty() && second != m_token);
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/api/boards.json?mode=minimal")), second).status, 200);
}

// "query" is appended after the mode parameter, so it begins with "&"; left empty, it selects the
// default source, 4chan. "marker" is the field the board entry must contain, and "nsfw" says
// whether appstore mode has to hide the board.
void TestSampleProxy::boardListsCarryNsfwMarkers_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("nsfw");
    QTest::newRow("4chan safe") << ""
                                << "g"
                                << "ws_board" << false;
    QTest::newRow("4chan nsfw") << ""
                                << "pol"
                                << "ws_board" << true;
    QTest::newRow("8kun bool") << "&source=8kun"
                               << "b"
                               << "is_nsfw" << true;
    QTest::newRow("lainchan text") << "&source=lainchan"
                                   << "sec"
                                   << "ws_board" << false;
    QTest::newRow("endchan words") << "&source=endchan"
                                   << "b"
                                   << "is_nsfw" << true;
    QTest::newRow("kohlchan number") << "&source=kohlchan"
                                     << "int"
                                     << "is_nsfw" << false;
    QTest::newRow("2chan category") << "&source=2chan"
                                    << "art"
                                    << "category" << true;
}

// Looks the board up in two modes. In minimal mode it must be listed and carry the marker, whose
// value is not examined. In appstore mode it must be missing exactly when the row says nsfw.
void TestSampleProxy::boardListsCarryNsfwMarkers() {
    QFETCH(QString, query);
    QFETCH(QString, board);
    QFETCH(QString, marker);
    QFETCH(bool, nsfw);
    // Three results are kept apart: nullopt for a failed request, an empty object for a board that
    // is not listed, and the entry itself. Without the first, a failed request would pass for a
    // hidden board.
    const auto boards = [&](const QString& mode) -> std::optional<boost::json::object> {
        const Response answer =
            m_client.get(m_proxy.url(QStringLiteral("/api/boards.json?mode=%1%2").arg(mode, query)), m_token);
        if (answer.status != 200 || answer.contentType != "application/json")
            return std::nullopt;
        for (const auto& entry : boardsOf(answer.body))
            if (text(entry.as_object(), "board") == board)
                return entry.as_object();
        return boost::json::object{};
    };
    const auto shown = boards(QStringLiteral("minimal"));
    QVERIFY(shown && !shown->empty());
    QVERIFY(shown->contains(marker.toStdString()));
    const auto safe = boards(QStringLiteral("appstore"));
    QVERIFY(safe);
    // For "pol" the entry is missing, so true is compared with true; for "g" it is present, so
    // false with false.
    QCOMPARE(safe->empty(), nsfw);
}

void TestSampleProxy::fourchanCatalogComesInPages() {
    const Response answer =
        m_client.get(m_proxy.url(QStringLiteral("/api/g/catalog.json?mode=appstore")), m_token);
    QCOMPARE(answer.status, 200);
    const auto pages = parsed(answer.body).as_array();
    QVERIFY(pages.size() >= 2);
    // Collected across the pages in the order served, so the first element is the top thread of
    // page 1.
    QList<qint64> threads;
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i].as_object();
        QCOMPARE(page.at("page").as_int64(), qint64(i + 1));
        const auto& list = page.at("threads").as_array();
        // Pages hold 15 threads, and the last one may hold fewer. With two pages, the first needs
        // exactly 15 and the second at most 15.
        QVERIFY(list.size() <= 15 && (i + 1 == pages.size() || list.size() == 15));
        for (const auto& op : list) {
            threads.append(op.as_object().at("no").as_int64());
            for (const char* field : {"replies", "images", "last_modified", "time", "tim"})
                QVERIFY2(op.as_object().contains(field), field);
        }
    }
    QCOMPARE(threads.first(), 100); // the sticky markup thread leads
    for (const qint64 featured : {200, 300, 400, 500})
        QVERIFY(threads.contains(featured));
}

// Sites other than 4chan take board and source as query parameters, but answer with the same
// nesting of pages and threads.
void TestSampleProxy::otherSitesUseTheCatalogQuery() {
    const Response answer = m_client.get(
        m_proxy.url(QStringLiteral("/api/catalog?board=tech&mode=minimal&source=8kun")), m_token);
    QCOMPARE(answer.status, 200);
    const auto pages = parsed(answer.body).as_array();
    const auto& op = pages.at(0).as_object().at("threads").as_array().at(0).as_object();
    QVERIFY(text(op, "archive_thumb_url").contains(QLatin1String("media.128ducks.com")) ||
            text(op, "archive_thumb_url").contains(QLatin1String("8kun.top")));
    // The same board id is unknown to 4chan, the default source.
    QCOMPARE(
        m_client.get(m_proxy.url(QStringLiteral("/api/catalog?board=tech&mode=minimal")), m_token).status,
        404);
}

void TestSampleProxy::threadMediaAreServedAsAnnounced_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("board");
    QTest::newRow("4chan") << "4chan"
                           << "g";
    QTest::newRow("8kun") << "8kun"
                          << "tech";
    QTest::newRow("lainchan") << "lainchan"
                              << "sec";
    QTest::newRow("endchan") << "endchan"
                             << "tech";
    QTest::newRow("kohlchan") << "kohlchan"
                              << "int";
    QTest::newRow("2chan") << "2chan"
                           << "cafe";
}

// Reads thread 200 of a site, then downloads the file and thumbnail of each post that has media.
// What arrives must agree with what the post announced: type, size, checksum and dimensions.
void TestSampleProxy::threadMediaAreServedAsAnnounced() {
    QFETCH(QString, site);
    QFETCH(QString, board);
    const bool fourchan = site == u"4chan";
    const Response thread =
        m_client.get(m_proxy.url(QStringLiteral("/api/%1/thread/200.json?mode=minimal%2")
                                     .arg(board, fourchan ? QString() : QStringLiteral("&source=") + site)),
                     m_token);
    QCOMPARE(thread.status, 200);
    // Serves two purposes: it gives the expected content type, and its keys are the extensions the
    // thread has to contain.
    const QHash<QString, QByteArray> mimeTypes = {{".jpg", "image/jpeg"}, {".png", "image/png"},
                                                  {".gif", "image/gif"},  {".webm", "video/webm"},
                                                  {".mp4", "video/mp4"},  {".pdf", "application/pdf"}};
    QSet<QString> seen;
    for (const auto& value : postsOf(thread.body)) {
        const auto& post = value.as_object();
        // A post without "tim" has no file attached.
        if (!post.contains("tim"))
            continue;
        const QString ext = text(post, "ext");
        const QString tim = QString::number(post.at("tim").as_int64());
        // 4chan paths are put together from board, number and extension, while other sites supply
        // complete URLs to be rewritten. On "g", number 1717156800000 with ".jpg" gives
        // "/4chan-media/g/1717156800000.jpg", and its thumbnail ends in "1717156800000s.jpg".
        const QString file = fourchan ? QStringLiteral("/4chan-media/%1/%2%3").arg(board, tim, ext)
                                      : proxiedPath(site, text(post, "archive_file_url"));
        const QString thumb = fourchan ? QStringLiteral("/4chan-media/%1/%2s.jpg").arg(board, tim)
                                       : proxiedPath(site, text(post, "archive_thumb_url"));

        const Response full = m_client.get(m_proxy.url(file), m_token);
        QCOMPARE(full.status, 200);
        QCOMPARE(full.contentType, mimeTypes.value(ext));
        QCOMPARE(full.body.size(), post.at("fsize").as_int64());
        // The announced checksum is the Base64 form of the raw 16-byte digest, not the hexadecimal
        // one.
        QCOMPARE(QCryptographicHash::hash(full.body, QCryptographicHash::Md5).toBase64(),
                 text(post, "md5").toLatin1());
        // Video and PDF files are not images QImage is expected to decode, so their announced
        // dimensions are not compared. Data that cannot be decoded gives a null image of size 0x0.
        if (ext == u".jpg" || ext == u".png" || ext == u".gif")
            QCOMPARE(QImage::fromData(full.body).size(),
                     QSize(int(post.at("w").as_int64()), int(post.at("h").as_int64())));

        const Response small = m_client.get(m_proxy.url(thumb), m_token);
        QCOMPARE(small.status, 200);
        QCOMPARE(small.contentType, QByteArray("image/jpeg"));
        QCOMPARE(QImage::fromData(small.body).size(),
                 QSize(int(post.at("tn_w").as_int64()), int(post.at("tn_h").as_int64())));
        seen.insert(ext);
    }
    // Keeps the loop from passing without having checked anything: the thread must have shown
    // exactly the extensions in the table.
    QCOMPARE(seen, QSet<QString>(mimeTypes.keyBegin(), mimeTypes.keyEnd()));
}

// Flags and video previews are requested without a token, as they lie outside "/api/". The
// addresses are derived from thread contents, the way a reader of those threads would find them.
void TestSampleProxy::flagsAndVideoThumbnailsAreServed() {
    const Response thread = m_client.get(m_proxy.url(QStringLiteral("/api/g/thread/300.json")), m_token);
    QCOMPARE(thread.status, 200);
    int flags = 0;
    for (const auto& post : postsOf(thread.body)) {
        // The files are requested by lower-case code, so a country given as "US" leads to
        // "us.gif".
        const QString country = text(post.as_object(), "country").trimmed().toLower();
        if (country.size() < 2)
            continue;
        const Response flag =
            m_client.get(m_proxy.url(QStringLiteral("/static/image/country/%1.gif").arg(country)));
        QCOMPARE(flag.status, 200);
        QCOMPARE(flag.contentType, QByteArray("image/gif"));
        QCOMPARE(QImage::fromData(flag.body).size(), QSize(16, 11));
        ++flags;
    }
    // Counts posts with a flag, not distinct countries, and ensures that the loop above did some
    // work.
    QVERIFY(flags >= 5);
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/static/image/country/zz.gif"))).status, 404);
    // QUrl leaves "%2F" encoded, so the proxy receives it as part of the file name. It must not
    // lead to a file outside the flag folder.
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/static/image/country/..%2Fclip.mp4"))).status, 404);

    const Response markup = m_client.get(m_proxy.url(QStringLiteral("/api/g/thread/100.json")), m_token);
    // Searches the raw JSON text of the thread, so it relies on the slash being written unescaped
    // there. The 11 captured characters become the path of the preview image.
    const QRegularExpression watch(QStringLiteral("youtube\\.com/watch\\?v=([A-Za-z0-9_-]{11})"));
    const auto match = watch.match(QString::fromUtf8(markup.body));
    QVERIFY(match.hasMatch());
    const Response preview =
        m_client.get(m_proxy.url(QStringLiteral("/yt/vi/%1/mqdefault.jpg").arg(match.captured(1))));
    QCOMPARE(preview.status, 200);
    QCOMPARE(preview.contentType, QByteArray("image/jpeg"));
    QCOMPARE(QImage::fromData(preview.body).size(), QSize(320, 180));
}

// "length" is the expected body size when zero or more. -1 stands for the whole file, and other
// negative values are added to its size: -100 on a file of 5000 bytes means 4900. A row expecting
// one byte less than the file therefore cannot be written this way.
void TestSampleProxy::rangeRequests_data() {
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("length");
    QTest::newRow("whole file") << QByteArray() << 200 << -1;
    // Both ends of a byte range are inclusive, so 0-99 is 100 bytes.
    QTest::newRow("first bytes") << QByteArray("bytes=0-99") << 206 << 100;
    QTest::newRow("open end") << QByteArray("bytes=100-") << 206 << -100;
    QTest::newRow("suffix") << QByteArray("bytes=-10") << 206 << 10;
    QTest::newRow("beyond the end") << QByteArray("bytes=99999999-") << 416 << 0;
}

void TestSampleProxy::rangeRequests() {
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(int, length);
    const QUrl url = m_proxy.url(QStringLiteral("/4chan-media/wsg/1717156800005.webm"));
    // Fetched without a Range header for each row, as the reference for sizes and contents.
    const Response whole = m_client.get(url);
    QCOMPARE(whole.status, 200);
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!range.isEmpty())
        headers.append({"Range", range});
    const Response answer = m_client.send("GET", url, {}, {}, headers);
    QCOMPARE(answer.status, status);
    const qsizetype expected = length == -1 ? whole.body.size()
                               : length < 0 ? whole.body.size() + length
                                            : length;
    QCOMPARE(answer.body.size(), expected);
    if (status == 206) {
        // A suffix range counts from the end: for "bytes=-10" on 5000 bytes the start is 4990.
        // Otherwise the start is the number between "bytes=", which is 6 characters long, and the
        // dash: in "bytes=100-" the dash is at index 9, so 3 characters give 100.
        const qsizetype first = range.startsWith("bytes=-")
                                    ? whole.body.size() - length
                                    : range.mid(6, range.indexOf('-') - 6).toLongLong();
        QCOMPARE(answer.body, whole.body.mid(first, expected));
        // The part after the slash is the size of the complete file, not of the piece sent.
        QVERIFY(answer.header("Content-Range").endsWith("/" + QByteArray::number(whole.body.size())));
    }
}

void TestSampleProxy::failuresOnDemand_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    // Boards named "status" plus a number make the proxy answer with that status, in the path form
    // as well as the query form.
    QTest::newRow("status board catalog") << "/api/status503/catalog.json?mode=minimal" << 503;
    QTest::newRow("status board thread") << "/api/status429/thread/100.json" << 429;
    QTest::newRow("status board, query form")
        << "/api/catalog?board=status500&mode=minimal&source=8kun" << 500;
    QTest::newRow("missing thread") << "/api/g/thread/999999.json" << 404;
    QTest::newRow("thread number not a number") << "/api/g/thread/abc.json" << 404;
    QTest::newRow("missing board") << "/api/nosuchboard/catalog.json" << 404;
    QTest::newRow("unknown source") << "/api/boards.json?mode=minimal&source=nosuchsite" << 404;
    // A missing required parameter is a bad request, 400, whereas an unknown board, source or
    // thread is 404.
    QTest::newRow("catalog query without board") << "/api/catalog?mode=minimal&source=8kun" << 400;
    QTest::newRow("media of an unknown board") << "/4chan-media/nosuchboard/1717156800000.jpg" << 404;
    QTest::newRow("media of another kind's extension") << "/4chan-media/g/1717156800000.webm" << 404;
    QTest::newRow("unknown path") << "/nothing/here" << 404;
}

// The token is sent with each path, so that a 401 cannot hide the status under test.
void TestSampleProxy::failuresOnDemand() {
    QFETCH(QString, path);
    QFETCH(int, status);
    QCOMPARE(m_client.get(m_proxy.url(path), m_token).status, status);
}

// The DELETE clears the counters, since earlier tests have used the same proxy. The four requests
// that follow are what the totals have to show.
void TestSampleProxy::statsCountRequestsPerRoute() {
    QCOMPARE(m_client.send("DELETE", m_proxy.url(QStringLiteral("/__stats"))).status, 200);
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/api/g/catalog.json?mode=minimal")), m_token).status,
             200);
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/api/g/catalog.json?mode=minimal")), m_token).status,
             200);
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/api/g/thread/100.json")), m_token).status, 200);
    QCOMPARE(m_client.get(m_proxy.url(QStringLiteral("/api/g/thread/100.json"))).status, 401);

    const Response stats = m_client.get(m_proxy.url(QStringLiteral("/__stats")));
    QCOMPARE(stats.status, 200);
    const auto document = parsed(stats.body).as_object();
    // Two catalog and two thread requests. The refused one counts as well, giving three answers of
    // 200 and one of 401, while the calls to "/__stats" are left out.
    QCOMPARE(document.at("total").as_int64(), 4);
    QCOMPARE(document.at("routes").at("catalog").as_int64(), 2);
    QCOMPARE(document.at("routes").at("thread").as_int64(), 2);
    // Paths are counted without their query, so "?mode=minimal" is not part of the key.
    QCOMPARE(document.at("paths").at("/api/g/catalog.json").as_int64(), 2);
    QCOMPARE(document.at("statuses").at("200").as_int64(), 3);
    QCOMPARE(document.at("statuses").at("401").as_int64(), 1);
}

void TestSampleProxy::endpointsFilePointsAtTheProxy() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("endpoints.json"));
    ProxyProcess proxy;
    // The file is read right after this returns, so the proxy has to have written it before
    // announcing its port.
    QVERIFY(proxy.start({QStringLiteral("--write-endpoints"), path}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto endpoints = parsed(file.readAll()).as_object();
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
    QCOMPARE(text(endpoints, "proxyOrigin"), origin);
    QCOMPARE(text(endpoints, "fourchanApiHost"), QStringLiteral("127.0.0.1"));
    // Each suffix is appended directly to the base URL stored under its key, so the bases must not
    // end in a slash. The translation entry is used again below by its index, 4, and has to keep
    // that position.
    const std::pair<const char*, const char*> probes[] = {
        {"imageBaseUrl", "/g/1717156800000s.jpg"},
        {"staticBaseUrl", "/image/country/us.gif"},
        {"youtubeThumbnailBaseUrl", "/vi/abcdefghijk/mqdefault.jpg"},
        {"updateEndpoint", ""},
        {"translateEndpoint", "?client=gtx&sl=auto&tl=en&dt=t&q=%E4%BB%8A%E6%97%A5%E3%81%AF"},
    };
    for (const auto& [key, suffix] : probes) {
        const QString base = text(endpoints, key);
        // The slash ends the port number; without it, an origin with port 4012 would also match
        // one with port 40123.
        QVERIFY2(base.startsWith(origin + QLatin1Char('/')), key);
        const Response answer = m_client.get(QUrl(base + QLatin1String(suffix)));
        QVERIFY2(answer.status == 200, key);
    }
    const Response translation =
        m_client.get(QUrl(text(endpoints, "translateEndpoint") + QLatin1String(probes[4].second)));
    // With "sl=auto" the source language is left to the server, which reports it as the third
    // element of the answer.
    QCOMPARE(parsed(translation.body).as_array().at(2).as_string(), "ja");

    // The program rewrites exactly these hosts onto the proxy, so the served archive URLs must use them.
    const auto& hosts = endpoints.at("siteMediaHosts").as_object();
    const QByteArray token = m_client.token(proxy);
    for (const QString& site : {QStringLiteral("8kun"), QStringLiteral("2chan")}) {
        const auto& list = hosts.at(site.toStdString()).as_array();
        QSet<QString> allowed;
        for (const auto& host : list)
            allowed.insert(toQString(host.as_string()));
        // Thread 200 is requested on a board that exists on the site in question.
        const QString board = site == u"8kun" ? QStringLiteral("tech") : QStringLiteral("cafe");
        const Response thread = m_client.get(
            proxy.url(QStringLiteral("/api/%1/thread/200.json?source=%2").arg(board, site)), token);
        for (const auto& post : postsOf(thread.body)) {
            const QString url = text(post.as_object(), "archive_file_url");
            if (!url.isEmpty())
                QVERIFY2(allowed.contains(archiveUrl(url).host()), qPrintable(url));
        }
        QVERIFY(
            text(endpoints.at("siteRefererUrl").as_object(), site.toStdString()).endsWith(QLatin1Char('/')));
    }
}

// Covers the two ways a token can fail: the proxy refuses to issue one, or issues one that is
// already useless.
void TestSampleProxy::tokenFailureModes() {
    ProxyProcess refusing;
    QVERIFY(refusing.start({QStringLiteral("--token-status"), QStringLiteral("503")}));
    const Response refused =
        m_client.send("POST", refusing.url(QStringLiteral("/api/auth/token")), {}, R"({"deviceId":"d"})");
    QCOMPARE(refused.status, 503);

    ProxyProcess expiring;
    // With a lifetime of 0 the token request still succeeds, but the token has expired by its
    // first use and gives 401.
    QVERIFY(expiring.start({QStringLiteral("--token-ttl"), QStringLiteral("0")}));
    const Response issued =
        m_client.send("POST", expiring.url(QStringLiteral("/api/auth/token")), {}, R"({"deviceId":"d"})");
    QCOMPARE(issued.status, 200);
    const auto document = parsed(issued.body).as_object();
    QCOMPARE(document.at("expiresIn").as_int64(), 0);
    const QByteArray token = text(document, "token").toUtf8();
    QCOMPARE(m_client.get(expiring.url(QStringLiteral("/api/boards.json?mode=minimal")), token).status, 401);
}

// A client drops its connection while the proxy is holding back the answer. The proxy must get
// past the moment that answer falls due and go on serving others.
void TestSampleProxy::delayedAnswerSurvivesAClientThatHangsUp() {
    ProxyProcess slow;
    QVERIFY(slow.start({QStringLiteral("--delay-ms"), QStringLiteral("300")}));
    const QByteArray token = m_client.token(slow);
    QVERIFY(!token.isEmpty());

    QNetworkReply* abandoned =
        m_client.start(slow.url(QStringLiteral("/api/g/catalog.json?mode=minimal")), token);
    const auto catalogRequests = [&] {
        const auto stats = parsed(m_client.get(slow.url(QStringLiteral("/__stats"))).body).as_object();
        // The route has no entry until its first request is counted, so a missing key means 0.
        const auto* count = stats.at("routes").as_object().if_contains("catalog");
        return count == nullptr ? 0 : count->as_int64();
    };
    // Aborting earlier could cancel the request before it reached the proxy, and nothing would be
    // tested. Polling until it is counted rules that out.
    QTRY_COMPARE(catalogRequests(), 1);
    abandoned->abort();
    // start() left the disposal of the reply to this test.
    abandoned->deleteLater();

    // Its delayed answer comes due before this one; the server must still be there to answer.
    const Response answer = m_client.get(slow.url(QStringLiteral("/api/g/thread/100.json")), token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(postsOf(answer.body).at(0).as_object().at("no").as_int64(), 100);
}

// Creates a QCoreApplication, so no display is needed; decoding with QImage works without one. The
// moc output is included afterwards because the class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(TestSampleProxy)
#include "tst_sampleproxy.moc"
