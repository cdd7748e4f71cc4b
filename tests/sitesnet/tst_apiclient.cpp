#include "proxyfixture.h"

#include "sites/apiclient.h"
#include "sites/commentmarkup.h"
#include "sites/requestrouter.h"

#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

QByteArray catalogPages(const QList<int>& sizes) {
    QByteArray body = "[";
    int no = 1;
    for (qsizetype page = 0; page < sizes.size(); ++page) {
        body +=
            (page ? "," : "") + QByteArray("{\"page\":") + QByteArray::number(page + 1) + ",\"threads\":[";
        for (int i = 0; i < sizes[page]; ++i)
            body += (i ? "," : "") + QByteArray("{\"no\":") + QByteArray::number(no++) + "}";
        body += "]}";
    }
    return body + "]";
}

} // namespace

class TstApiClient : public QObject {
    Q_OBJECT

private slots:
    void buildApiUrl_data();
    void buildApiUrl();
    void catalogPagesAreConcatenated();
    void requestPaths_data();
    void requestPaths();
    void failures_data();
    void failures();
    void threadDocumentCarriesMapsAndSegments();
    void documentSizeCap_data();
    void documentSizeCap();
    void hostileBoardIdsRequestNothing_data();
    void hostileBoardIdsRequestNothing();
    void pathsNeverLeaveTheBase();
};

void TstApiClient::buildApiUrl_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("showNsfw");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");
    QTest::newRow("4chan catalog, safe") << "g/catalog.json" << false << "4chan"
                                         << "/g/catalog.json?mode=appstore";
    QTest::newRow("leading slashes") << "//boards.json" << true << "4chan"
                                     << "/boards.json?mode=minimal";
    QTest::newRow("query order: path, mode, source") << "catalog?board=b" << true << "8kun"
                                                     << "/catalog?board=b&mode=minimal&source=8kun";
}

void TstApiClient::buildApiUrl() {
    QFETCH(QString, path);
    QFETCH(bool, showNsfw);
    QFETCH(QString, site);
    QFETCH(QString, expected);
    ProxyFixture proxy;
    RequestRouter router(proxy.bridge());
    const ApiClient api(router, proxy.apiBase() + "//",
                        std::make_shared<CommentParser>(proxy.host().config()));
    QCOMPARE(api.buildApiUrl(path, showNsfw, site).toString(), proxy.apiBase() + expected);
}

void TstApiClient::catalogPagesAreConcatenated() {
    ProxyFixture proxy;
    proxy.setAnswer("/api/g/catalog.json", {200, catalogPages({15, 15, 10})});
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    const auto posts = QCoro::waitFor(api.fetchCatalogPosts("g"));
    QVERIFY2(posts.ok(), qPrintable(posts.error));
    QCOMPARE(posts.value.size(), 40);
    QCOMPARE(posts.value.first().no(), 1);
    QCOMPARE(posts.value.last().no(), 40);
}

void TstApiClient::requestPaths_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::newRow("4chan path form") << "4chan"
                                     << "g"
                                     << "/api/g/catalog.json"
                                     << "mode=appstore";
    QTest::newRow("query form encodes the board") << "8kun"
                                                  << "a b"
                                                  << "/api/catalog"
                                                  << "board=a%20b&mode=appstore&source=8kun";
}

void TstApiClient::requestPaths() {
    QFETCH(QString, site);
    QFETCH(QString, board);
    QFETCH(QString, path);
    QFETCH(QString, query);
    ProxyFixture proxy;
    proxy.setAnswer(path, {200, "[]"});
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    QVERIFY(QCoro::waitFor(api.fetchCatalogPosts(board, false, site)).ok());
    QCOMPARE(proxy.hits(path), 1);
    QCOMPARE(proxy.lastQuery(path), query);
}

void TstApiClient::failures_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thread 404") << "thread" << 404 << QByteArray("{}") << "Failed to fetch thread: 404";
    QTest::newRow("catalog 503") << "catalog" << 503 << QByteArray("") << "Failed to fetch catalog: 503";
    QTest::newRow("boards 500") << "boards" << 500 << QByteArray("") << "Failed to fetch boards: 500";
    QTest::newRow("malformed thread") << "thread" << 200 << QByteArray("{\"posts\":[") << "";
    QTest::newRow("wrong shape") << "boards" << 200 << QByteArray("[]") << "Unexpected document shape";
}

void TstApiClient::failures() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    ProxyFixture proxy;
    proxy.setAnswer("/api/g/thread/1.json", {status, body});
    proxy.setAnswer("/api/g/catalog.json", {status, body});
    proxy.setAnswer("/api/boards.json", {status, body});
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    QString error;
    if (kind == "thread")
        error = QCoro::waitFor(api.fetchThreadPosts("g", 1)).error;
    else if (kind == "catalog")
        error = QCoro::waitFor(api.fetchCatalogPosts("g")).error;
    else
        error = QCoro::waitFor(api.fetchBoardList()).error;
    QVERIFY(!error.isEmpty()); // a decoder error carries the decoder's own message
    if (!expected.isEmpty())
        QCOMPARE(error, expected);
}

void TstApiClient::threadDocumentCarriesMapsAndSegments() {
    ProxyFixture proxy;
    proxy.setAnswer("/api/g/thread/1.json", {200, R"({"posts":[{"no":1,"resto":0,"com":"first"},
                        {"no":2,"resto":1,"com":"<a href=\"#p1\" class=\"quotelink\">&gt;&gt;1</a><br>yes"},
                        {"no":"3","resto":1,"com":"&gt;&gt;1 &gt;&gt;2"}]})"});
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    const auto thread = QCoro::waitFor(api.fetchThreadPosts("g", 1));
    QVERIFY2(thread.ok(), qPrintable(thread.error));
    const ThreadDocument& document = *thread.value;
    QCOMPARE(document.posts.size(), 3);
    QCOMPARE(document.posts.at(2).no(), 3); // number sent as text
    QCOMPARE(document.replyMap.value(1), QList<qint64>({2, 3}));
    QCOMPARE(document.quoteMap.value(3), QList<qint64>({1, 2}));
    QCOMPARE(document.segments.size(), 3);
    QCOMPARE(document.segments.at(1).size(), 3); // quote link, newline, text
}

void TstApiClient::documentSizeCap_data() {
    QTest::addColumn<int>("extraBytes"); // beyond the cap
    QTest::addColumn<bool>("endless");
    QTest::addColumn<bool>("ok");
    QTest::newRow("at the cap") << 0 << false << true;
    QTest::newRow("over the cap, length announced") << 1 << false << false;
    QTest::newRow("endless body without a length") << 0 << true << false;
}

void TstApiClient::documentSizeCap() {
    QFETCH(int, extraBytes);
    QFETCH(bool, endless);
    QFETCH(bool, ok);
    constexpr qint64 cap = 4096;
    ProxyFixture proxy;
    QByteArray body = R"({"boards":[]})";
    body.append(cap + extraBytes - body.size(), ' ');
    if (endless)
        body = QByteArray(1024, ' ');
    proxy.setAnswer("/api/boards.json", {200, body, "application/json", endless});
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    api.setMaxDocumentBytes(cap);
    // An endless body ends only because reading stops at the cap.
    const auto boards = QCoro::waitFor(api.fetchBoardList());
    QCOMPARE(boards.ok(), ok);
    if (!ok)
        QCOMPARE(boards.error, QStringLiteral("Response too large: more than 4 KB"));
}

void TstApiClient::hostileBoardIdsRequestNothing_data() {
    QTest::addColumn<QString>("board");
    QTest::newRow("parent") << "..";
    QTest::newRow("current") << ".";
    QTest::newRow("encoded parent") << "%2e%2e";
    QTest::newRow("encoded slash") << "g%2f..";
    QTest::newRow("walks up") << "g/../../auth/token";
    QTest::newRow("backslash") << "..\\..";
    QTest::newRow("query") << "g?mode=x";
    QTest::newRow("fragment") << "g#p1";
    QTest::newRow("control character") << QStringLiteral("g\u0001");
    QTest::newRow("empty") << "";
}

void TstApiClient::hostileBoardIdsRequestNothing() {
    QFETCH(QString, board);
    ProxyFixture proxy;
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    const auto thread = QCoro::waitFor(api.fetchThreadPosts(board, 1));
    const auto catalog = QCoro::waitFor(api.fetchCatalogPosts(board));
    QVERIFY(thread.error.startsWith("Invalid board id"));
    QVERIFY(catalog.error.startsWith("Invalid board id"));
    QCOMPARE(proxy.requestedPaths(), QStringList());
}

void TstApiClient::pathsNeverLeaveTheBase() {
    ProxyFixture proxy;
    RequestRouter router(proxy.bridge());
    ApiClient api(router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config()));
    QVERIFY(!api.buildApiUrl("../auth/token", false, "4chan").isValid());
    QVERIFY(!api.buildApiUrl("g/../../x", false, "4chan").isValid());
    QVERIFY(!api.buildApiUrl("https://elsewhere.example/x", false, "4chan").isValid());
    QCOMPARE(api.buildApiUrl("g/../boards.json", false, "4chan").toString(),
             proxy.apiBase() + "/boards.json?mode=appstore");
}

QTEST_GUILESS_MAIN(TstApiClient)
#include "tst_apiclient.moc"
