#include "proxyfixture.h"

#include "host/localstorage.h"
#include "sites/apiclient.h"
#include "sites/commentmarkup.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "support/recordingserver.h"

#include <QTest>
#include <qcoro/qcorotask.h>

class TstRequestRouter : public QObject {
    Q_OBJECT

private slots:
    void siteHeaders_data();
    void siteHeaders();
    void unparsableUrlIsSentUnchanged();
    void proxyRequestsCarryTheToken();
    void ownTokenHeaderIsKept();
    void concurrentRequestsShareOneTokenRequest();
    void tokenLifetime_data();
    void tokenLifetime();
    void tokenFailureFailsTheRequestAndIsRetried();
    void tokenWithoutExpiryIsNotReused();
    void refusedTokenIsRenewedOnce_data();
    void refusedTokenIsRenewedOnce();
    void originEndingInSlash();
    void proxyRequestsByOrigin_data();
    void proxyRequestsByOrigin();
    void tokenStaysWithTheProxyOrigin_data();
    void tokenStaysWithTheProxyOrigin();
    void installationIdIsStoredOnce();
    void platform_data();
    void platform();
};

void TstRequestRouter::siteHeaders_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<HttpHeaders>("given");
    QTest::addColumn<QByteArray>("referer");
    QTest::addColumn<bool>("userAgent");
    const EndpointConfig config = EndpointConfig::buildDefaults();
    const auto host = [&](const char* site, int i = 0) { return config.siteMediaHosts.value(site).value(i); };
    const QByteArray ua = RequestRouter::desktopUserAgent;

    QTest::newRow("8kun media") << "https://" + host("8kun") + "/file.jpg" << HttpHeaders{}
                                << config.siteRefererUrl.value("8kun").toUtf8() << true;
    QTest::newRow("8kun main") << "https://" + host("8kun", 1) + "/b/res/1.json" << HttpHeaders{}
                               << config.siteRefererUrl.value("8kun").toUtf8() << true;
    QTest::newRow("endchan: referer, no agent") << "https://" + host("endchan") + "/a.png" << HttpHeaders{}
                                                << config.siteRefererUrl.value("endchan").toUtf8() << false;
    QTest::newRow("kohlchan keeps own referer")
        << "https://" + host("kohlchan") + "/a.png" << HttpHeaders{{"Referer", "https://mine/"}}
        << QByteArray("https://mine/") << true;
    QTest::newRow("2chan server by domain") << "https://" + host("2chan", 2) + "/b/src/1.jpg" << HttpHeaders{}
                                            << config.siteRefererUrl.value("2chan").toUtf8() << true;
    QTest::newRow("4chan media: nothing")
        << config.imageBaseUrl + "/g/1.jpg" << HttpHeaders{} << QByteArray() << false;
    QTest::newRow("translation: nothing")
        << config.translateEndpoint << HttpHeaders{} << QByteArray() << false;
    Q_UNUSED(ua);
}

void TstRequestRouter::siteHeaders() {
    QFETCH(QString, url);
    QFETCH(HttpHeaders, given);
    QFETCH(QByteArray, referer);
    QFETCH(bool, userAgent);
    const HttpRequest request =
        RequestRouter::applySiteHeaders({url, "GET", given, {}}, EndpointConfig::buildDefaults());
    QCOMPARE(headerValue(request.headers, "Referer"), referer);
    QCOMPARE(hasHeader(request.headers, "User-Agent"), userAgent);
    if (userAgent)
        QCOMPARE(headerValue(request.headers, "User-Agent"), QByteArray(RequestRouter::desktopUserAgent));
    if (referer.isEmpty() && !userAgent)
        QCOMPARE(request.headers, given); // passed on untouched
}

void TstRequestRouter::unparsableUrlIsSentUnchanged() {
    const HttpRequest request = RequestRouter::applySiteHeaders({"https://exa mple.com:port/", "GET", {}, {}},
                                                                EndpointConfig::buildDefaults());
    QVERIFY(request.headers.isEmpty());
}

void TstRequestRouter::proxyRequestsCarryTheToken() {
    ProxyFixture proxy;
    proxy.setAnswer("/api/boards.json", {200, R"({"boards":[]})"});
    RequestRouter router(proxy.bridge());
    const HttpResponse response = QCoro::waitFor(router.fetch({proxy.apiBase() + "/boards.json"}));
    QCOMPARE(response.status, 200);
    QCOMPARE(proxy.lastHeader("X-App-Token"), QByteArray("t-1"));
    QVERIFY(!proxy.lastHeader("Referer").size());
    // Held: the second request asks for no new token.
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/boards.json"}));
    QCOMPARE(proxy.hits("/api/auth/token"), 1);
}

void TstRequestRouter::ownTokenHeaderIsKept() {
    ProxyFixture proxy;
    proxy.setAnswer("/api/boards.json", {200, "{}"});
    proxy.acceptedToken = "t-1";
    RequestRouter router(proxy.bridge());
    const HttpResponse response = QCoro::waitFor(
        router.fetch({proxy.apiBase() + "/boards.json", "GET", {{"X-App-Token", "mine"}}, {}}));
    QCOMPARE(proxy.lastHeader("X-App-Token"), QByteArray("mine"));
    // Its refusal is the caller's business: no renewal, no second request.
    QCOMPARE(response.status, 401);
    QCOMPARE(proxy.hits("/api/boards.json"), 1);
}

void TstRequestRouter::concurrentRequestsShareOneTokenRequest() {
    ProxyFixture proxy;
    proxy.setAnswer("/api/a", {200, "a"});
    proxy.setAnswer("/api/b", {200, "b"});
    RequestRouter router(proxy.bridge());
    auto first = router.fetch({proxy.apiBase() + "/a"});
    auto second = router.fetch({proxy.apiBase() + "/b"});
    const HttpResponse a = QCoro::waitFor(first);
    const HttpResponse b = QCoro::waitFor(second);
    QCOMPARE(a.body, QByteArray("a"));
    QCOMPARE(b.body, QByteArray("b"));
    QCOMPARE(proxy.hits("/api/auth/token"), 1);
}

void TstRequestRouter::tokenLifetime_data() {
    QTest::addColumn<QByteArray>("expiresIn");
    QTest::addColumn<qint64>("heldMs");
    const qint64 yearMs = (365ll * 24 * 3600 - 120) * 1000;
    QTest::newRow("short answers are held a minute") << QByteArray("100") << qint64(60000);
    QTest::newRow("renewed two minutes early") << QByteArray("600") << qint64(480000);
    QTest::newRow("negative") << QByteArray("-5") << qint64(60000);
    QTest::newRow("1e16 is held a year") << QByteArray("1e16") << yearMs;
    QTest::newRow("1e300 is held a year") << QByteArray("1e300") << yearMs;
    QTest::newRow("1e999 is held a year") << QByteArray("1e999") << yearMs;
}

void TstRequestRouter::tokenLifetime() {
    QFETCH(QByteArray, expiresIn);
    QFETCH(qint64, heldMs);
    ProxyFixture proxy;
    proxy.tokenBody = R"({"token":"t","expiresIn":)" + expiresIn + "}";
    proxy.setAnswer("/api/x", {200, "x"});
    RequestRouter router(proxy.bridge());
    qint64 now = 1'000'000;
    router.setClock([&] { return now; });
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(router.tokenExpiresAt() - 1'000'000, heldMs);
    now += heldMs - 1;
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(proxy.hits("/api/auth/token"), 1);
    now += 1;
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(proxy.hits("/api/auth/token"), 2);
}

void TstRequestRouter::tokenFailureFailsTheRequestAndIsRetried() {
    ProxyFixture proxy;
    proxy.tokenStatus = 503;
    proxy.setAnswer("/api/x", {200, "x"});
    RequestRouter router(proxy.bridge());
    const HttpResponse failed = QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(failed.error, QStringLiteral("Token request failed: 503"));
    QCOMPARE(proxy.hits("/api/x"), 0);
    proxy.tokenStatus = 200;
    const HttpResponse retried = QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(retried.status, 200);
    QCOMPARE(proxy.hits("/api/auth/token"), 2);
}

void TstRequestRouter::tokenWithoutExpiryIsNotReused() {
    ProxyFixture proxy;
    proxy.tokenBody = R"({"token":"t-2"})";
    proxy.setAnswer("/api/x", {200, "x"});
    RequestRouter router(proxy.bridge());
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(proxy.lastHeader("X-App-Token"), QByteArray("t-2"));
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(proxy.hits("/api/auth/token"), 2);

    proxy.tokenBody = R"({"expiresIn":3600})";
    QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(proxy.hits("/api/x"), 3); // sent without a token; the proxy decides
}

void TstRequestRouter::refusedTokenIsRenewedOnce_data() {
    QTest::addColumn<QByteArray>("acceptedAfterRestart");
    QTest::addColumn<int>("status");
    QTest::newRow("the fresh token is accepted") << QByteArray("t-2") << 200;
    QTest::newRow("the fresh token is refused too") << QByteArray("t-3") << 401;
}

void TstRequestRouter::refusedTokenIsRenewedOnce() {
    QFETCH(QByteArray, acceptedAfterRestart);
    QFETCH(int, status);
    ProxyFixture proxy;
    proxy.setAnswer("/api/x", {200, "x"});
    proxy.acceptedToken = "t-1";
    RequestRouter router(proxy.bridge());
    QCOMPARE(QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"})).status, 200);
    // The proxy restarts: it forgets t-1, which the router still holds for an hour.
    proxy.tokenBody = R"({"token":"t-2","expiresIn":3600})";
    proxy.acceptedToken = acceptedAfterRestart;
    const HttpResponse response = QCoro::waitFor(router.fetch({proxy.apiBase() + "/x"}));
    QCOMPARE(response.status, status);
    QCOMPARE(proxy.hits("/api/auth/token"), 2);
    QCOMPARE(proxy.hits("/api/x"), 3); // refused once, sent once more
    QCOMPARE(proxy.lastHeader("X-App-Token"), QByteArray("t-2"));
}

void TstRequestRouter::originEndingInSlash() {
    ProxyFixture proxy;
    proxy.setAnswer("/api/boards.json", {200, R"({"boards":[]})"});
    EndpointConfig config = EndpointConfig::buildDefaults();
    const QString endpoints = QStringLiteral("{\"proxyOrigin\":\"%1//\"}").arg(proxy.origin());
    QVERIFY(!config.applyJson(endpoints.toUtf8()));
    QTemporaryDir dir;
    Host host(config, dir.path());
    HostBridge bridge(host);
    RequestRouter router(bridge);
    const SiteConfig sites(host.config());
    ApiClient api(router, sites.apiBaseUrl(), std::make_shared<CommentParser>(host.config()));
    QVERIFY(QCoro::waitFor(api.fetchBoardList()).ok());
    QCOMPARE(proxy.lastHeader("X-App-Token"), QByteArray("t-1")); // sent as a proxy request
}

void TstRequestRouter::proxyRequestsByOrigin_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("proxy");
    const QString base = QStringLiteral("http://127.0.0.1:8080/api");
    QTest::newRow("API path") << base + "/boards.json" << true;
    QTest::newRow("the base itself") << base << true;
    QTest::newRow("scheme and host in capitals") << "HTTP://127.0.0.1:8080/api/x" << true;
    QTest::newRow("longer path segment") << base + "foo/x" << false;
    QTest::newRow("at sign after the base") << base + "@evil.test/x" << false;
    QTest::newRow("dot segments leave the base") << base + "/../x" << false;
    QTest::newRow("user information") << "http://user@127.0.0.1:8080/api/x" << false;
    QTest::newRow("proxy as user information") << "http://127.0.0.1:8080@evil.test/api/x" << false;
    QTest::newRow("other port") << "http://127.0.0.1:8081/api/x" << false;
    QTest::newRow("other host") << "http://127.0.0.2:8080/api/x" << false;
    QTest::newRow("other scheme") << "https://127.0.0.1:8080/api/x" << false;
}

void TstRequestRouter::proxyRequestsByOrigin() {
    QFETCH(QString, url);
    QFETCH(bool, proxy);
    EndpointConfig config = EndpointConfig::buildDefaults();
    const QByteArray endpoints = R"({"proxyOrigin":"http://127.0.0.1:8080"})";
    QVERIFY(!config.applyJson(endpoints));
    QTemporaryDir dir;
    Host host(config, dir.path());
    HostBridge bridge(host);
    const RequestRouter router(bridge);
    QCOMPARE(router.isProxyRequest(url), proxy);
}

void TstRequestRouter::tokenStaysWithTheProxyOrigin_data() {
    // Location of each proxy answer by path; %O is the origin of another allowed host.
    QTest::addColumn<QStringList>("hops");
    QTest::addColumn<bool>("elsewhere"); // the chain ends on the other host
    QTest::newRow("302 to another allowed origin") << QStringList{"302 %O/media/x"} << true;
    QTest::newRow("same origin first, then away") << QStringList{"307 /api/hop/1", "301 %O/media/x"} << true;
    QTest::newRow("same origin keeps the token") << QStringList{"302 /api/hop/1", "308 /api/final"} << false;
}

void TstRequestRouter::tokenStaysWithTheProxyOrigin() {
    QFETCH(QStringList, hops);
    QFETCH(bool, elsewhere);
    RecordingServer other;
    ProxyFixture proxy(QStringLiteral(R"("imageBaseUrl":"%1/media")").arg(other.origin()));
    proxy.acceptedToken = "t-1"; // every proxy answer needs the token
    for (qsizetype i = 0; i < hops.size(); ++i) {
        QString location = hops[i].section(u' ', 1);
        proxy.setAnswer(QStringLiteral("/api/hop/%1").arg(i),
                        {hops[i].section(u' ', 0, 0).toInt(),
                         {},
                         "text/plain",
                         false,
                         location.replace("%O", other.origin()).toUtf8()});
    }
    proxy.setAnswer("/api/final", {200, "final", "text/plain"});
    RequestRouter router(proxy.bridge());

    const HttpResponse response = QCoro::waitFor(router.fetch({proxy.apiBase() + "/hop/0"}));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, elsewhere ? QByteArray("from the other host") : QByteArray("final"));
    QCOMPARE(other.requests().size(), elsewhere ? 1 : 0);
    for (const RecordingServer::Request& request : other.requests())
        QVERIFY(!request.hasHeader("X-App-Token"));
}

void TstRequestRouter::installationIdIsStoredOnce() {
    ProxyFixture proxy;
    RequestRouter first(proxy.bridge());
    const QString id = first.installationId();
    QCOMPARE(id.size(), 36);
    QCOMPARE(proxy.host().localStorage().getItem("ostrivane_device_id"), std::optional<QString>(id));
    RequestRouter second(proxy.bridge());
    QCOMPARE(second.installationId(), id);
}

void TstRequestRouter::platform_data() {
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("platform");
    QTest::newRow("windows") << "Mozilla/5.0 (Windows NT 10.0; Win64)"
                             << "windows";
    QTest::newRow("mac") << "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)"
                         << "macos";
    QTest::newRow("linux") << "Mozilla/5.0 (X11; Linux x86_64)"
                           << "linux";
    QTest::newRow("other") << "Something"
                           << "desktop";
}

void TstRequestRouter::platform() {
    QFETCH(QString, agent);
    QFETCH(QString, platform);
    QCOMPARE(RequestRouter::platformOf(agent), platform);
}

QTEST_GUILESS_MAIN(TstRequestRouter)
#include "tst_requestrouter.moc"
