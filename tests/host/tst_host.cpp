#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/httpservice.h"
#include "host/json.h"
#include "host/localstorage.h"
#include "host/permissionset.h"

#include <QHttpServer>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

EndpointConfig loopbackConfig(quint16 port) {
    EndpointConfig config = EndpointConfig::buildDefaults();
    const QString document = QStringLiteral("{\"proxyOrigin\":\"http://127.0.0.1:%1\"}").arg(port);
    const auto error = config.applyJson(document.toUtf8());
    Q_ASSERT(!error);
    return config;
}

} // namespace

class TstHost : public QObject {
    Q_OBJECT

private slots:
    void endpointFileOverridesKeys();
    void endpointFileErrors_data();
    void endpointFileErrors();
    void httpAllowList_data();
    void httpAllowList();
    void mediaPolicyIsSeparateFromHttp();
    void openerSchemes_data();
    void openerSchemes();
    void refusedRequestNeverReachesTheNetwork();
    void redirectOffTheListIsRefused();
    void commands();
    void eventsInOrderAndUnlisten();
    void localStorageSurvivesHostRestart();
};

void TstHost::endpointFileOverridesKeys() {
    EndpointConfig config = EndpointConfig::buildDefaults();
    const QString builtImageHost = config.imageBaseUrl;
    const auto error = config.applyJson(R"({"proxyOrigin":"http://127.0.0.1:9/",
        "siteMediaHosts":{"8kun":["m.example","main.example"]},"microblogHosts":["a.example"]})");
    QVERIFY(!error);
    QCOMPARE(config.proxyOrigin, QStringLiteral("http://127.0.0.1:9")); // trailing slash dropped
    QCOMPARE(config.siteMediaHosts.value("8kun"), QStringList({"m.example", "main.example"}));
    QCOMPARE(config.microblogHosts, QStringList({"a.example"}));
    QCOMPARE(config.imageBaseUrl, builtImageHost); // keys the file lacks keep their build value
}

void TstHost::endpointFileErrors_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not json") << QByteArray("{proxyOrigin") << "not valid JSON";
    QTest::newRow("not an object") << QByteArray("[1]") << "must be a JSON object";
    QTest::newRow("wrong type") << QByteArray(R"({"proxyOrigin":5})") << "proxyOrigin must be text";
    QTest::newRow("hosts not lists") << QByteArray(R"({"siteMediaHosts":{"8kun":"x"}})")
                                     << "siteMediaHosts.8kun";
}

void TstHost::endpointFileErrors() {
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    EndpointConfig config = EndpointConfig::buildDefaults();
    const auto error = config.applyJson(document);
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(expected), qPrintable(*error));
}

void TstHost::httpAllowList_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    const EndpointConfig defaults = EndpointConfig::buildDefaults();
    QTest::newRow("proxy over https") << defaults.proxyOrigin + "/api/boards.json" << true;
    QTest::newRow("4chan media") << defaults.imageBaseUrl + "/g/1s.jpg" << true;
    QTest::newRow("8kun media host") << "https://" + defaults.siteMediaHosts.value("8kun").first() + "/x.jpg"
                                     << true;
    QTest::newRow("translation host") << defaults.translateEndpoint + "?q=x" << true;
    QTest::newRow("plain http to a remote host")
        << "http://" + QUrl(defaults.imageBaseUrl).host() + "/g/1.jpg" << false;
    QTest::newRow("other host") << "https://example.com/" << false;
    QTest::newRow("look-alike host") << "https://evil" + QUrl(defaults.imageBaseUrl).host() + "/" << false;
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
    host.setUrlOpener([&](const QUrl& target) {
        opened << target.toString();
        return true;
    });
    HostBridge bridge(host);
    const QString error = bridge.openUrl(url);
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
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    // The server is not the configured proxy: same machine, other port.
    Host host(loopbackConfig(port == 1 ? 2 : 1), dir.path());
    HostBridge bridge(host);
    const HttpResponse response =
        QCoro::waitFor(bridge.httpSend({QStringLiteral("http://127.0.0.1:%1/").arg(port)}));
    QVERIFY(response.failed());
    QVERIFY(response.error.contains("not allowed"));
    QCOMPARE(hits, 0);
    QCOMPARE(host.http().requestsSent(), 0);
}

void TstHost::redirectOffTheListIsRefused() {
    QTemporaryDir dir;
    QHttpServer allowed;
    QHttpServer other;
    int otherHits = 0;
    other.route("/", [&] {
        ++otherHits;
        return "secret";
    });
    const quint16 otherPort = other.listen(QHostAddress::LocalHost, 0);
    allowed.route("/jump", [otherPort] {
        QHttpServerResponse response(QHttpServerResponder::StatusCode::Found);
        response.setHeader("Location", QStringLiteral("http://127.0.0.1:%1/").arg(otherPort).toUtf8());
        return response;
    });
    const quint16 port = allowed.listen(QHostAddress::LocalHost, 0);
    Host host(loopbackConfig(port), dir.path());
    HostBridge bridge(host);
    const HttpResponse response =
        QCoro::waitFor(bridge.httpSend({QStringLiteral("http://127.0.0.1:%1/jump").arg(port)}));
    QVERIFY(!response.ok());
    QCOMPARE(otherHits, 0);
}

void TstHost::commands() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    QString copied;
    host.setClipboardWriter([&](const QString& text) {
        copied = text;
        return true;
    });
    HostBridge bridge(host);

    const CommandResult unknownToPermissions =
        QCoro::waitFor(bridge.invoke("fs_write_file", {{"path", "/tmp/x"}}));
    QVERIFY(!unknownToPermissions.ok());
    QVERIFY(unknownToPermissions.error.contains("not allowed"));

    const CommandResult copy = QCoro::waitFor(bridge.invoke("clipboard_write_text", {{"text", "hello"}}));
    QVERIFY(copy.ok());
    QCOMPARE(copied, QStringLiteral("hello"));

    const CommandResult info = QCoro::waitFor(bridge.invoke("app_info", {}));
    QVERIFY(info.ok());
    QCOMPARE(json::stringAt(info.value->as_object(), "version"), QStringLiteral("0.1.46"));

    // Allowed by the permission set but not registered by any service in this process.
    const CommandResult unregistered = QCoro::waitFor(bridge.invoke("downloads_cancel", {{"id", "x"}}));
    QVERIFY(!unregistered.ok());
    QVERIFY(unregistered.error.contains("not found"));

    host.setClipboardWriter([](const QString&) { return false; });
    QVERIFY(!QCoro::waitFor(bridge.invoke("clipboard_write_text", {{"text", "x"}})).ok());
}

void TstHost::eventsInOrderAndUnlisten() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    HostBridge bridge(host);
    QList<qint64> first;
    QList<qint64> second;
    auto unlistenFirst = bridge.listen(
        "downloads://progress", [&](const boost::json::value& payload) { first << payload.as_int64(); });
    bridge.listen("downloads://progress",
                  [&](const boost::json::value& payload) { second << payload.as_int64(); });
    bridge.listen("downloads://failed", [&](const boost::json::value&) { QFAIL("wrong event name"); });
    for (qint64 i = 1; i <= 5; ++i)
        host.emitEvent("downloads://progress", i);
    QTRY_COMPARE(second.size(), 5);
    QCOMPARE(first, QList<qint64>({1, 2, 3, 4, 5}));
    QCOMPARE(second, first);
    unlistenFirst();
    host.emitEvent("downloads://progress", 6);
    QTRY_COMPARE(second.size(), 6);
    QCOMPARE(first.size(), 5);
}

void TstHost::localStorageSurvivesHostRestart() {
    QTemporaryDir dir;
    {
        Host host(EndpointConfig::buildDefaults(), dir.path());
        QVERIFY(host.localStorage().setItem("k", "v"));
    }
    Host host(EndpointConfig::buildDefaults(), dir.path());
    QCOMPARE(host.localStorage().getItem("k"), std::optional<QString>("v"));
    host.sessionStorage().setItem("s", "1");
    QCOMPARE(host.sessionStorage().getItem("s"), std::optional<QString>("1"));
}

QTEST_GUILESS_MAIN(TstHost)
#include "tst_host.moc"
