/*
 * Drives the host layer against temporary directories and HTTP servers on the loopback address,
 * covering endpoint settings, permissions, redirects, body limits, commands, stored files and
 * events. A typical case builds an EndpointConfig, gives it to a Host together with a directory,
 * calls through a HostBridge and judges by what can be seen outside: server hits, files on disk,
 * text caught by a replaced callback. A server has to listen before its config is made, since the
 * system picks the port and the permissions depend on it. Coroutines are run with QCoro::waitFor,
 * whose event loop also lets the servers in this process answer.
 */
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/httpservice.h"
#include "host/json.h"
#include "host/keyvaluefile.h"
#include "host/localstorage.h"
#include "host/permissionset.h"

#include "support/recordingserver.h"

#include <QAbstractSocket>
#include <QDirIterator>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotask.h>

namespace {

// Only the proxy origin changes, so the other hosts keep their build values and this port becomes
// the one loopback address on the list. The port must be the real one, which is known only after
// listen().
EndpointConfig loopbackConfig(quint16 port) {
    EndpointConfig config = EndpointConfig::buildDefaults();
    const QString document = QStringLiteral("{\"proxyOrigin\":\"http://127.0.0.1:%1\"}").arg(port);
    const auto error = config.applyJson(document.toUtf8());
    Q_ASSERT(!error);
    return config;
}

} // namespace

// Each slot that needs a Host makes its own, with its own directory, so none depends on files or
// settings left by another.
class TstHost : public QObject {
    Q_OBJECT

private slots:
    void endpointFileOverridesKeys();
    void endpointFileErrors_data();
    void endpointFileErrors();
    void unknownEndpointKeysAreNamed();
    void httpAllowList_data();
    void httpAllowList();
    void mediaPolicyIsSeparateFromHttp();
    void openerSchemes_data();
    void openerSchemes();
    void refusedRequestNeverReachesTheNetwork();
    void redirectChains_data();
    void redirectChains();
    void originBoundHeadersStayBehind_data();
    void originBoundHeadersStayBehind();
    void bodyIntoOutput_data();
    void bodyIntoOutput();
    void commands();
    void typedCallsFollowThePermissionSet_data();
    void typedCallsFollowThePermissionSet();
    void dataFileNames_data();
    void dataFileNames();
    void removeAndListRefuseHostileNames_data();
    void removeAndListRefuseHostileNames();
    void removingAFileEndsItsPendingWrites();
    void listingNamesRegularFilesInOrder();
    void eventsInOrderAndUnlisten();
    void localStorageSurvivesHostRestart();
};

void TstHost::endpointFileOverridesKeys() {
    EndpointConfig config = EndpointConfig::buildDefaults();
    // Taken before the file is applied, so the last check compares with the build value whatever
    // that is.
    const QString builtImageHost = config.imageBaseUrl;
    const auto error =
        config.applyJson(R"({"proxyOrigin":"http://127.0.0.1:9/","fourchanApiHost":"api.example",
        "siteMediaHosts":{"8kun":["m.example","main.example"]},"microblogHosts":["a.example"]})");
    QVERIFY(!error);
    QCOMPARE(config.proxyOrigin, QStringLiteral("http://127.0.0.1:9")); // trailing slash dropped
    QCOMPARE(config.fourchanApiHost, QStringLiteral("api.example")); // a host name, not held to the URL rule
    QCOMPARE(config.siteMediaHosts.value("8kun"), QStringList({"m.example", "main.example"}));
    QCOMPARE(config.microblogHosts, QStringList({"a.example"}));
    QCOMPARE(config.imageBaseUrl, builtImageHost); // keys the file lacks keep their build value
}

// The expected text is a fragment of the message. It names the key at fault, with a dotted path
// for nested ones such as siteMediaHosts.8kun.
void TstHost::endpointFileErrors_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not json") << QByteArray("{proxyOrigin") << "not valid JSON";
    QTest::newRow("not an object") << QByteArray("[1]") << "must be a JSON object";
    QTest::newRow("wrong type") << QByteArray(R"({"proxyOrigin":5})") << "proxyOrigin must be text";
    QTest::newRow("hosts not lists") << QByteArray(R"({"siteMediaHosts":{"8kun":"x"}})")
                                     << "siteMediaHosts.8kun";
    const QString notUrl = QStringLiteral(" must be an absolute http or https URL");
    // This row also pins the end of the message, where the rejected value is quoted back; the
    // others stop at the rule.
    QTest::newRow("origin without scheme") << QByteArray(R"({"proxyOrigin":"127.0.0.1:8080"})")
                                           << "proxyOrigin" + notUrl + R"(, not "127.0.0.1:8080")";
    QTest::newRow("other scheme") << QByteArray(R"({"imageBaseUrl":"ftp://i.example"})")
                                  << "imageBaseUrl" + notUrl;
    QTest::newRow("relative") << QByteArray(R"({"translateEndpoint":"/translate_a/single"})")
                              << "translateEndpoint" + notUrl;
    QTest::newRow("no host") << QByteArray(R"({"updateEndpoint":"https://"})") << "updateEndpoint" + notUrl;
    QTest::newRow("empty") << QByteArray(R"({"staticBaseUrl":""})") << "staticBaseUrl" + notUrl;
    QTest::newRow("referer without scheme")
        << QByteArray(R"({"siteRefererUrl":{"8kun":"8kun.example/"}})") << "siteRefererUrl.8kun" + notUrl;
}

void TstHost::endpointFileErrors() {
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    EndpointConfig config = EndpointConfig::buildDefaults();
    const auto error = config.applyJson(document);
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(expected), qPrintable(*error));
}

// A key nobody knows yields a warning and not an error, and the known keys beside it still apply.
// Key names are case-sensitive, so "ImageBaseUrl" is unknown and its number is not reported as a
// wrong type.
void TstHost::unknownEndpointKeysAreNamed() {
    EndpointConfig config = EndpointConfig::buildDefaults();
    QStringList warnings;
    const auto error = config.applyJson(
        R"({"proxyOrign":"http://127.0.0.1:9","imageBaseUrl":"http://127.0.0.1:9/m","ImageBaseUrl":5})",
        &warnings);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    // One warning per unknown key, in the order of the document; the checks by position below rely
    // on that.
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings.at(0).startsWith(R"(unknown key "proxyOrign" is ignored)"), qPrintable(warnings.at(0)));
    QVERIFY2(warnings.at(0).contains("proxyOrigin,"),
             qPrintable(warnings.at(0))); // the keys it may have meant
    QVERIFY2(warnings.at(1).startsWith(R"(unknown key "ImageBaseUrl" is ignored)"),
             qPrintable(warnings.at(1)));
    QCOMPARE(config.proxyOrigin, EndpointConfig::buildDefaults().proxyOrigin);
    QCOMPARE(config.imageBaseUrl, QStringLiteral("http://127.0.0.1:9/m"));
}

// The addresses are derived from the build defaults, so the rows stay right when a default host
// changes.
void TstHost::httpAllowList_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    const EndpointConfig defaults = EndpointConfig::buildDefaults();
    QTest::newRow("proxy over https") << defaults.proxyOrigin + "/api/boards.json" << true;
    QTest::newRow("4chan media") << defaults.imageBaseUrl + "/g/1s.jpg" << true;
    QTest::newRow("8kun media host") << "https://" + defaults.siteMediaHosts.value("8kun").first() + "/x.jpg"
                                     << true;
    QTest::newRow("translation host") << defaults.translateEndpoint + "?q=x" << true;
    // The host is on the list, but the scheme is part of the match: for a remote host only https
    // will do.
    QTest::newRow("plain http to a remote host")
        << "http://" + QUrl(defaults.imageBaseUrl).host() + "/g/1.jpg" << false;
    QTest::newRow("other host") << "https://example.com/" << false;
    // The name ends with an allowed host without being one or a subdomain of one, which a bare
    // comparison of endings would let through.
    QTest::newRow("look-alike host") << "https://evil" + QUrl(defaults.imageBaseUrl).host() + "/" << false;
    // A port is part of the origin too, so an allowed host on 8443 is a different server.
    QTest::newRow("other port") << defaults.imageBaseUrl + ":8443/x" << false;
    QTest::newRow("data url") << "data:image/png;base64,AAAA" << false;
    QTest::newRow("file url") << "file:///etc/passwd" << false;
}

void TstHost::httpAllowList() {
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    const PermissionSet permissions(EndpointConfig::buildDefaults());
    QCOMPARE(permissions.allowsHttp(QUrl(url)), allowed);
}

// The two lists overlap, but neither contains the other: inline data passes only as media, the
// translation host only over HTTP.
void TstHost::mediaPolicyIsSeparateFromHttp() {
    const EndpointConfig config = EndpointConfig::buildDefaults();
    const PermissionSet permissions(config);
    // QML may show inline and provider pictures, which the HTTP service never fetches...
    QVERIFY(permissions.allowsMedia(QUrl("data:image/png;base64,AAAA")));
    QVERIFY(!permissions.allowsHttp(QUrl("data:image/png;base64,AAAA")));
    QVERIFY(permissions.allowsMedia(QUrl("image://proxied/1")));
    // ...and the translation host is reachable over HTTP but is no picture source.
    QVERIFY(permissions.allowsHttp(QUrl(config.translateEndpoint)));
    QVERIFY(!permissions.allowsMedia(QUrl(config.translateEndpoint)));
    QVERIFY(!permissions.allowsMedia(QUrl("https://example.com/a.png")));
    // A loopback proxy may be reached over http, on its own port only.
    const PermissionSet loopback(loopbackConfig(8123));
    QVERIFY(loopback.allowsHttp(QUrl("http://127.0.0.1:8123/api/boards.json")));
    QVERIFY(loopback.allowsMedia(QUrl("http://127.0.0.1:8123/api/img/8kun/a.jpg")));
    QVERIFY(!loopback.allowsHttp(QUrl("http://127.0.0.1:8124/api/boards.json")));
}

void TstHost::openerSchemes_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://example.com/" << true;
    QTest::newRow("http") << "http://example.com/" << true;
    QTest::newRow("mailto") << "mailto:a@example.com" << true;
    QTest::newRow("tel") << "tel:+1555" << true;
    QTest::newRow("file") << "file:///usr/bin/env" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom") << "steam://run/1" << false;
}

void TstHost::openerSchemes() {
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    QStringList opened;
    // Stands in for the system's opener, so no browser starts during the test. Returning true
    // reports that the address was taken over.
    host.setUrlOpener([&](const QUrl& target) {
        opened << target.toString();
        return true;
    });
    HostBridge bridge(host);
    const QString error = bridge.openUrl(url);
    // openUrl answers with an error text, and an empty one means success. The count below it shows
    // that a refused address never got as far as the opener.
    QCOMPARE(error.isEmpty(), allowed);
    QCOMPARE(opened.size(), allowed ? 1 : 0);
}

void TstHost::refusedRequestNeverReachesTheNetwork() {
    QTemporaryDir dir;
    QHttpServer server;
    int hits = 0;
    server.route("/", [&] {
        ++hits;
        return "ok";
    });
    // Port 0 asks the system for a free port. The config made next must name another one: port 1,
    // or 2 in case the server itself was given 1.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    // The server is not the configured proxy: same machine, other port.
    Host host(loopbackConfig(port == 1 ? 2 : 1), dir.path());
    HostBridge bridge(host);
    const HttpResponse response =
        QCoro::waitFor(bridge.httpSend({QStringLiteral("http://127.0.0.1:%1/").arg(port)}));
    QVERIFY(response.failed());
    QVERIFY(response.error.contains("not allowed"));
    // No hits alone could also come from a failed connection, so the service's own count has to be
    // zero as well.
    QCOMPARE(hits, 0);
    QCOMPARE(host.http().requestsSent(), 0);
}

void TstHost::redirectChains_data() {
    // Each hop of the allowed server: the status and the Location, where %A is the allowed
    // server's authority and %B that of a server off the list.
    QTest::addColumn<QStringList>("hops");
    QTest::addColumn<QString>("error"); // how the failure text starts; empty: the chain ends in an answer
    QTest::newRow("302 to another host") << QStringList{"302 http://%B/x"} << "url not allowed";
    QTest::newRow("301 chain leaving on the second hop")
        << QStringList{"301 http://%A/hop/1", "301 http://%B/x"} << "url not allowed";
    // The Location "//host/x" carries no scheme and takes that of the current address. It looks
    // like a path but leads to another server.
    QTest::newRow("relative hop, then scheme-relative to another host")
        << QStringList{"307 /hop/1", "308 //%B/x"} << "url not allowed";
    // Everything before the "@" is a user name and password, so the real host is %B although the
    // text begins with the allowed one.
    QTest::newRow("allowed host as user information")
        << QStringList{"302 http://%A@%B/x"} << "url not allowed";
    QTest::newRow("to a local file") << QStringList{"302 file:///etc/passwd"} << "url not allowed";
    QTest::newRow("to an inline document") << QStringList{"302 data:text/plain,secret"} << "url not allowed";
    // Hop 0 points at itself and each step is allowed, so only the limit on redirects can end the
    // chain.
    QTest::newRow("endless loop on the list") << QStringList{"302 http://%A/hop/0"} << "Too many redirects";
    QTest::newRow("on the list to the end") << QStringList{"302 http://%A/hop/1", "303 /end"} << QString();
}

void TstHost::redirectChains() {
    QFETCH(QStringList, hops);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // Records whatever reaches it. In no row, the successful one included, may that be anything.
    RecordingServer other;
    QHttpServer allowed;
    QString allowedAuthority;
    allowed.route("/end", [] { return "arrived"; });
    allowed.route("/hop/<arg>", [&](int index) {
        const QString hop = hops.value(index);
        QHttpServerResponse response(QHttpServerResponder::StatusCode(hop.section(u' ', 0, 0).toInt()));
        QString location = hop.section(u' ', 1);
        location.replace("%A", allowedAuthority).replace("%B", QUrl(other.origin()).authority());
        response.setHeader("Location", location.toUtf8());
        return response;
    });
    const quint16 port = allowed.listen(QHostAddress::LocalHost, 0);
    // Filled in only now because the port was unknown when the route was set up. The handler holds
    // a reference and first runs once the request below is sent, so it sees the final text.
    allowedAuthority = QStringLiteral("127.0.0.1:%1").arg(port);
    Host host(loopbackConfig(port), dir.path());
    HostBridge bridge(host);

    const HttpResponse response =
        QCoro::waitFor(bridge.httpSend({QStringLiteral("http://%1/hop/0").arg(allowedAuthority)}));
    // Checked before the outcome, because an error reported after the other server had already
    // been contacted would be too late.
    QVERIFY(other.requests().isEmpty());
    if (error.isEmpty()) {
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, QByteArray("arrived"));
    } else {
        QVERIFY2(response.error.startsWith(error), qPrintable(response.error));
    }
}

// Credentials belong to the origin they were meant for. Referer and Accept only describe the
// request and may follow it to another server.
void TstHost::originBoundHeadersStayBehind_data() {
    QTest::addColumn<bool>("sameOrigin");
    QTest::addColumn<QByteArrayList>("arriving");
    const QByteArrayList sent = {"X-App-Token", "Authorization", "Cookie", "Referer", "Accept"};
    QTest::newRow("same origin keeps every header") << true << sent;
    QTest::newRow("another origin gets only the descriptive ones")
        << false << QByteArrayList{"Referer", "Accept"};
}

void TstHost::originBoundHeadersStayBehind() {
    QFETCH(bool, sameOrigin);
    QFETCH(QByteArrayList, arriving);
    QTemporaryDir dir;
    RecordingServer second;
    QHttpServer first;
    QList<QPair<QByteArray, QByteArray>> firstHeaders;
    first.route("/landed", [&](const QHttpServerRequest& request) {
        firstHeaders = request.headers();
        return "landed";
    });
    // The same-origin row answers with a relative Location, the other with the full address of the
    // second server. The client handles both as redirects, and only the origin differs.
    first.route("/jump", [&] {
        QHttpServerResponse response(QHttpServerResponder::StatusCode::Found);
        response.setHeader("Location",
                           sameOrigin ? QByteArray("/landed") : (second.origin() + "/landed").toUtf8());
        return response;
    });
    const quint16 port = first.listen(QHostAddress::LocalHost, 0);
    // Both servers are on the list: the first as the proxy, the second as the picture host.
    EndpointConfig config = EndpointConfig::buildDefaults();
    const QString firstOrigin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // Both origins must pass the allow list, otherwise the jump would be refused and say nothing
    // about headers. applyJson returns an error or nothing, hence the negation.
    QVERIFY(!config.applyJson(QStringLiteral(R"({"proxyOrigin":"%1","imageBaseUrl":"%2"})")
                                  .arg(firstOrigin, second.origin())
                                  .toUtf8()));
    Host host(config, dir.path());
    HostBridge bridge(host);

    const HttpResponse response = QCoro::waitFor(bridge.httpSend({firstOrigin + "/jump",
                                                                  "GET",
                                                                  {{"X-App-Token", "t-1"},
                                                                   {"Authorization", "Basic x"},
                                                                   {"Cookie", "a=1"},
                                                                   {"Referer", "https://site.example/"},
                                                                   {"Accept", "image/*"}}}));
    QCOMPARE(response.status, 200);
    // The second server must be asked exactly once when the redirect leaves, and not at all when
    // it stays.
    QCOMPARE(second.requests().size(), sameOrigin ? 0 : 1);
    // Headers seen by the first server are wrapped in the recorder's own type, so one check serves
    // both rows.
    const RecordingServer::Request landed =
        sameOrigin ? RecordingServer::Request{"/landed", firstHeaders} : second.requests().first();
    // Compares presence with expectation in both directions: a header that went missing fails just
    // as one that should have stayed behind.
    for (const QByteArray name : {"X-App-Token", "Authorization", "Cookie", "Referer", "Accept"})
        QVERIFY2(landed.hasHeader(name) == arriving.contains(name), name.constData());
}

void TstHost::bodyIntoOutput_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("status"); // 0: the request fails with the size error
    QTest::addColumn<QByteArray>("inFile");
    QTest::addColumn<QByteArray>("inMemory");
    QTest::newRow("whole body into the file")
        << "/file" << true << 200 << QByteArray("file body") << QByteArray();
    // The output is meant for the wanted file only. The body of a 404 goes to the response and
    // leaves the file empty, so an error page is never mistaken for a download.
    QTest::newRow("an error page stays in memory")
        << "/missing" << true << 404 << QByteArray() << QByteArray("missing");
    QTest::newRow("endless body into the file") << "/endless" << true << 0 << QByteArray() << QByteArray();
    QTest::newRow("endless body into memory") << "/endless" << false << 0 << QByteArray() << QByteArray();
}

void TstHost::bodyIntoOutput() {
    QFETCH(QString, path);
    QFETCH(bool, toFile);
    QFETCH(int, status);
    QFETCH(QByteArray, inFile);
    QFETCH(QByteArray, inMemory);
    // 65536 bytes equal 16 of the 4096-byte pieces the endless route sends, so the 17th goes over
    // the cap.
    constexpr qint64 cap = 64 * 1024;
    QTemporaryDir dir;
    QHttpServer server;
    server.route("/file", [] { return "file body"; });
    server.route("/missing", [] {
        return QHttpServerResponse("text/plain", "missing", QHttpServerResponder::StatusCode::NotFound);
    });
    // Pieces without a length, without end, until the client goes.
    server.route("/endless", [](const QHttpServerRequest&, QHttpServerResponder&& responder) {
        // The responder has to outlive this handler, as the timer goes on writing through it. The
        // shared pointer captured by the timer's lambda keeps it alive.
        auto shared = std::make_shared<QHttpServerResponder>(std::move(responder));
        shared->writeStatusLine();
        shared->writeHeader("Content-Type", "video/webm");
        // Being a child of the socket, the timer is destroyed along with it, which also drops the
        // lambda and its hold on the responder.
        auto* timer = new QTimer(shared->socket());
        QObject::connect(timer, &QTimer::timeout, timer, [shared, timer] {
            if (shared->socket()->state() != QAbstractSocket::ConnectedState)
                timer->stop();
            else
                shared->writeBody(QByteArray(4096, 'v'));
        });
        timer->start(1);
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    Host host(loopbackConfig(port), dir.path());
    HostBridge bridge(host);
    QTemporaryFile file;
    // The request gets only a pointer to the file, so the file must be open beforehand and outlive
    // the call.
    QVERIFY(file.open());

    HttpRequest request{QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)};
    request.maxBodyBytes = cap;
    request.output = toFile ? &file : nullptr;
    const HttpResponse response = QCoro::waitFor(bridge.httpSend(request));
    if (status == 0) {
        // Only the cap ends an endless body, and nothing past it is kept.
        QCOMPARE(response.error, HttpService::tooLargeError(cap));
        QVERIFY(response.body.isEmpty());
        // Part of the body may have been written before the cap was noticed, so the size is
        // bounded and not expected to be zero.
        QVERIFY(file.size() <= cap);
        return;
    }
    QCOMPARE(response.status, status);
    QCOMPARE(response.body, inMemory);
    // Writing left the position at the end, and readAll would return nothing from there.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), inFile);
}

void TstHost::commands() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    QString copied;
    // Replaces the real clipboard, which a test without a GUI doesn't have, and keeps the text for
    // comparison.
    host.setClipboardWriter([&](const QString& text) {
        copied = text;
        return true;
    });
    HostBridge bridge(host);

    // The name is not in the permission set, so the call ends with the refusal and no path is
    // touched.
    const CommandResult unknownToPermissions =
        QCoro::waitFor(bridge.invoke("fs_write_file", {{"path", "/tmp/x"}}));
    QVERIFY(!unknownToPermissions.ok());
    QVERIFY(unknownToPermissions.error.contains("not allowed"));

    const CommandResult copy = QCoro::waitFor(bridge.invoke("clipboard_write_text", {{"text", "hello"}}));
    QVERIFY(copy.ok());
    QCOMPARE(copied, QStringLiteral("hello"));

    const CommandResult info = QCoro::waitFor(bridge.invoke("app_info", {}));
    QVERIFY(info.ok());
    // The version is compared literally, so this text has to change together with the
    // application's version.
    QCOMPARE(json::stringAt(info.value->as_object(), "version"), QStringLiteral("0.1.46"));

    // The download service answers its own commands.
    const CommandResult unknownDownload = QCoro::waitFor(bridge.invoke("downloads_cancel", {{"id", "x"}}));
    QCOMPARE(unknownDownload.error, QStringLiteral("unknown download id"));

    // A writer that reports failure must surface as a failed command, even though the command
    // itself is permitted.
    host.setClipboardWriter([](const QString&) { return false; });
    QVERIFY(!QCoro::waitFor(bridge.invoke("clipboard_write_text", {{"text", "x"}})).ok());
}

// One row per command to take away. The names here, in the granted set and in the performed table
// must stay the same, so a new typed call has to be added to all three.
void TstHost::typedCallsFollowThePermissionSet_data() {
    QTest::addColumn<QString>("revoked");
    for (const char* command : {"kv_load", "kv_get", "kv_set", "kv_delete", "kv_save", "kv_remove_file",
                                "kv_list", "clipboard_write_text", "opener_open_url", "http_fetch"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// Each typed call is refused exactly when its command is missing from the permission set, with the
// same text as the call by command name, and nothing of it happens.
void TstHost::typedCallsFollowThePermissionSet() {
    QFETCH(QString, revoked);
    QTemporaryDir dir;
    QHttpServer server;
    int hits = 0;
    server.route("/", [&] {
        ++hits;
        return "ok";
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    const EndpointConfig config = loopbackConfig(port);
    QSet<QString> granted = {"kv_load",         "kv_get",         "kv_set",  "kv_delete",
                             "kv_save",         "kv_remove_file", "kv_list", "clipboard_write_text",
                             "opener_open_url", "http_fetch"};
    granted.remove(revoked);
    Host host(config, dir.path());
    // Replaces the set that the Host derived from its config, leaving the endpoints as they were
    // and taking out just the one command.
    host.setPermissions(PermissionSet(config, granted));
    QString copied;
    host.setClipboardWriter([&](const QString& text) {
        copied = text;
        return true;
    });
    QStringList opened;
    host.setUrlOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    const QString fileName = QStringLiteral("app-data.json");
    // The starting data goes in through the file object and not through the bridge, so it is there
    // even in the rows that revoke kv_load or kv_set.
    KeyValueFile* file = host.keyValueFile(fileName);
    QVERIFY(file->loadNow());
    QVERIFY(file->set("kept", "1"));
    HostBridge bridge(host);
    const QString refusal = PermissionSet::commandRefusal(revoked);
    // The key-value calls answer with a bool, an optional or a list and have no room for a reason,
    // so the refusal goes to the log. Qt fails the test if an announced message never appears.
    if (revoked.startsWith("kv_"))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(refusal));

    // The order matters: "kept" is read before it is deleted, and the doomed file is listed before
    // it is removed. An entry is true only if the call succeeded and, where it changes something,
    // the change can be seen.
    QHash<QString, bool> performed;
    performed["kv_load"] = QCoro::waitFor(bridge.kvLoad(fileName));
    performed["kv_get"] = bridge.kvGet(fileName, "kept") == std::optional<QString>("1");
    performed["kv_set"] = bridge.kvSet(fileName, "added", "2") && file->get("added").has_value();
    performed["kv_delete"] = bridge.kvDelete(fileName, "kept") && !file->get("kept").has_value();
    const bool saveAnswered = bridge.kvSave(fileName);
    // The save runs in the background, so it has to be finished before the file is looked for on
    // disk.
    file->flush();
    performed["kv_save"] = saveAnswered && QFileInfo::exists(dir.filePath(fileName));
    const QString doomed = QStringLiteral("doomed.json");
    // Created directly on disk, so listing and removing have a target even in the row without
    // kv_save. The temporary QFile closes at the end of the statement and leaves an empty file.
    QVERIFY(QFile(dir.filePath(doomed)).open(QIODevice::WriteOnly));
    performed["kv_list"] = bridge.kvList("doomed") == QStringList{doomed};
    performed["kv_remove_file"] = bridge.kvRemoveFile(doomed) && !QFileInfo::exists(dir.filePath(doomed));
    const QString copyError = bridge.copyText("text");
    performed["clipboard_write_text"] = copyError.isEmpty() && copied == "text";
    const QString openError = bridge.openUrl("https://example.com/");
    performed["opener_open_url"] = openError.isEmpty() && opened.size() == 1;
    const HttpResponse response =
        QCoro::waitFor(bridge.httpSend({QStringLiteral("http://127.0.0.1:%1/").arg(port)}));
    performed["http_fetch"] = response.ok() && hits == 1;

    // Exactly the revoked command may have failed. The other nine must still work, so no call may
    // depend on the permission of another.
    for (auto it = performed.cbegin(); it != performed.cend(); ++it)
        QVERIFY2(it.value() == (it.key() != revoked), qPrintable(it.key()));
    const QHash<QString, QString> answered = {
        {"clipboard_write_text", copyError}, {"opener_open_url", openError}, {"http_fetch", response.error}};
    if (answered.contains(revoked))
        QCOMPARE(answered.value(revoked), refusal);
    // The arguments are left out on purpose: the refusal has to come back and not a complaint
    // about missing arguments, so permission is checked first.
    QCOMPARE(QCoro::waitFor(bridge.invoke(revoked, {})).error, refusal);
}

void TstHost::dataFileNames_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("plain name") << "app-data.json" << true;
    // Two dots are a problem only as the whole name; within a longer name they don't lead out of
    // the directory.
    QTest::newRow("dots inside a name") << "app..data.json" << true;
    QTest::newRow("parent directory") << "../x.json" << false;
    QTest::newRow("subdirectory") << "a/b.json" << false;
    QTest::newRow("absolute path") << "/etc/passwd" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("backslash") << "..\\x.json" << false;
    // Joined from parts because a plain literal would end at the NUL. System calls would also stop
    // there and open "x.json" instead of the name that was checked.
    QTest::newRow("nul") << QString("x.json") + QChar(u'\0') + ".txt" << false;
    QTest::newRow("newline") << "x\n.json" << false;
}

// A key-value file is a plain name inside the data directory; other names touch no file anywhere.
void TstHost::dataFileNames() {
    QFETCH(QString, fileName);
    QFETCH(bool, allowed);
    QCOMPARE(PermissionSet::allowsDataFileName(fileName), allowed);

    // The data directory lies one level below the temporary root, so a file written through
    // "../x.json" would land in the root and be found by the scan at the end.
    QTemporaryDir root;
    const QString data = root.filePath("data");
    Host host(EndpointConfig::buildDefaults(), data);
    HostBridge bridge(host);
    if (!allowed) {
        // Load, set and save each log the refusal once, so three messages are announced.
        for (int call = 0; call < 3; ++call)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(PermissionSet::dataFileNameRefusal(fileName)));
    }
    const bool loaded = QCoro::waitFor(bridge.kvLoad(fileName));
    const bool set = bridge.kvSet(fileName, "k", "v");
    const bool saved = bridge.kvSave(fileName);
    // Waits for background writes; scanning earlier could miss a file that is still being written.
    host.flushFiles();
    QCOMPARE(loaded, allowed);
    QCOMPARE(set, allowed);
    QCOMPARE(saved, allowed);

    QStringList written;
    QDirIterator files(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << QDir(root.path()).relativeFilePath(files.next());
    // The complete list is compared, so a leftover temporary file or a file under another name
    // fails the test as well.
    QCOMPARE(written, allowed ? QStringList{"data/" + fileName} : QStringList{});
}

// Shares the table with dataFileNames, so a name added there is tried against removing and listing
// too.
void TstHost::removeAndListRefuseHostileNames_data() {
    dataFileNames_data();
}

// Removing and listing follow the same name rule: a refused name removes and names nothing, inside
// the data directory or out of it.
void TstHost::removeAndListRefuseHostileNames() {
    QFETCH(QString, fileName);
    QFETCH(bool, allowed);
    QTemporaryDir root;
    const QDir data(root.filePath("data"));
    Host host(EndpointConfig::buildDefaults(), data.path());
    HostBridge bridge(host);
    // Creates the data directory along with its subfolder "a", which the files below need in order
    // to be created.
    QVERIFY(data.mkpath("a"));
    // These are the files that hostile names might reach: "../x.json" leads to the first and
    // "a/b.json" to the last. The one inside the data directory would be listed if an empty prefix
    // were taken to match everything.
    QStringList bystanders{root.filePath("x.json"), data.filePath("x.json"), data.filePath("a/b.json")};
    if (allowed)
        QVERIFY(QFile(data.filePath(fileName)).open(QIODevice::WriteOnly));
    for (const QString& path : std::as_const(bystanders))
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    if (!allowed) {
        // Two messages this time, one from listing and one from removing.
        for (int call = 0; call < 2; ++call)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(PermissionSet::dataFileNameRefusal(fileName)));
    }

    // The argument is a prefix, and a full name is a prefix of itself, so an allowed name lists
    // exactly its own file.
    QCOMPARE(bridge.kvList(fileName), allowed ? QStringList{fileName} : QStringList{});
    QCOMPARE(bridge.kvRemoveFile(fileName), allowed);
    // A refused name may well exist, as ".." or "/etc/passwd" do, so absence is demanded only of
    // the allowed ones.
    QVERIFY(!QFileInfo::exists(data.filePath(fileName)) || !allowed);
    for (const QString& path : std::as_const(bystanders))
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
}

// A removed file leaves nothing behind, not even a write still running or pending when it was
// removed, nor the temporaries of earlier interrupted writes; the name then starts afresh.
void TstHost::removingAFileEndsItsPendingWrites() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    HostBridge bridge(host);
    const QString name = QStringLiteral("archive-1.json");
    // Has the shape of a temporary left by an interrupted write: the file's name, ".tmp-" and a
    // random ending.
    const QString stale = dir.filePath(name + ".tmp-Ab12Cd");
    QVERIFY(QFile(stale).open(QIODevice::WriteOnly));

    QVERIFY(QCoro::waitFor(bridge.kvLoad(name)));
    // 200,000 characters make the first write take a while, so the second save and the removal are
    // likely to meet it still running.
    QVERIFY(bridge.kvSet(name, "posts", QString(200'000, u'x')));
    QVERIFY(bridge.kvSave(name)); // a write starts on a worker
    QVERIFY(bridge.kvSet(name, "posts", "[]"));
    QVERIFY(bridge.kvSave(name)); // and another waits for it
    QVERIFY(bridge.kvRemoveFile(name));
    QCoreApplication::processEvents(); // the finished write reports to nobody
    // The pattern covers the file itself and any temporary whose name starts with it. Events are
    // processed first, so a late completion has its chance to bring the file back.
    QCOMPARE(QDir(dir.path()).entryList({name + "*"}, QDir::Files | QDir::Hidden), QStringList{});

    QVERIFY(QCoro::waitFor(bridge.kvLoad(name)));
    QVERIFY(!bridge.kvGet(name, "posts").has_value());
    QVERIFY(bridge.kvRemoveFile(name)); // nothing there is fine

    // The host's own local storage stays.
    QVERIFY(host.localStorage().setItem("k", "v"));
    // The bridge refuses this one name although it is a valid data file name, because the Host
    // keeps its own state in that file.
    QVERIFY(!bridge.kvRemoveFile(Host::localStorageFileName));
    QCOMPARE(host.localStorage().getItem("k"), std::optional<QString>("v"));
}

void TstHost::listingNamesRegularFilesInOrder() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    HostBridge bridge(host);
    const QDir data(dir.path());
    // Five candidates for one prefix: ".archive-hidden" and "other.json" don't start with it and
    // must be left out. The names differing only in case need a file system that tells them apart.
    for (const char* name :
         {"archive-b.json", "archive-a.json", "archive-B.json", ".archive-hidden", "other.json"})
        QVERIFY(QFile(data.filePath(name)).open(QIODevice::WriteOnly));
    QVERIFY(data.mkdir("archive-folder"));
    // The link points to a regular file and has a matching name, yet it must not be listed, and
    // neither must the folder above.
    QVERIFY(QFile::link(data.filePath("other.json"), data.filePath("archive-link.json")));

    // The order goes by character code, so the capital "B" comes before both small letters.
    QCOMPARE(bridge.kvList("archive-"), (QStringList{"archive-B.json", "archive-a.json", "archive-b.json"}));
    QCOMPARE(bridge.kvList("none-"), QStringList{});
}

void TstHost::eventsInOrderAndUnlisten() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    HostBridge bridge(host);
    QList<qint64> first;
    QList<qint64> second;
    // listen returns a function that ends this one subscription. Ignoring it, as the two calls
    // below do, leaves the listener in place.
    auto unlistenFirst = bridge.listen(
        "downloads://progress", [&](const boost::json::value& payload) { first << payload.as_int64(); });
    bridge.listen("downloads://progress",
                  [&](const boost::json::value& payload) { second << payload.as_int64(); });
    bridge.listen("downloads://failed", [&](const boost::json::value&) { QFAIL("wrong event name"); });
    for (qint64 i = 1; i <= 5; ++i)
        host.emitEvent("downloads://progress", i);
    // Waits with a running event loop, since delivery need not be finished when emitEvent returns.
    QTRY_COMPARE(second.size(), 5);
    QCOMPARE(first, QList<qint64>({1, 2, 3, 4, 5}));
    QCOMPARE(second, first);
    unlistenFirst();
    // The second listener receiving the sixth event proves that it was delivered; only then does a
    // first list still at five mean that unlistening worked.
    host.emitEvent("downloads://progress", 6);
    QTRY_COMPARE(second.size(), 6);
    QCOMPARE(first.size(), 5);
}

void TstHost::localStorageSurvivesHostRestart() {
    QTemporaryDir dir;
    {
        // The inner block ends the first Host before the second opens the same directory. Nothing
        // flushes explicitly, so the value must be on disk by the time the Host is gone.
        Host host(EndpointConfig::buildDefaults(), dir.path());
        QVERIFY(host.localStorage().setItem("k", "v"));
    }
    Host host(EndpointConfig::buildDefaults(), dir.path());
    QCOMPARE(host.localStorage().getItem("k"), std::optional<QString>("v"));
    // Session storage is checked within a single Host only; nothing here expects it to outlive
    // one.
    host.sessionStorage().setItem("s", "1");
    QCOMPARE(host.sessionStorage().getItem("s"), std::optional<QString>("1"));
}

// Sets up a QCoreApplication without a GUI, which supplies the event loop that the servers, timers
// and coroutines run on.
QTEST_GUILESS_MAIN(TstHost)
#include "tst_host.moc"
