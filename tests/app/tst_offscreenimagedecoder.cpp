// The off-screen picture loader of the hover prefetch: pictures through the QML engine's network
// manager (the image policy applies), proxied pictures from the cache, and failures.
#include "../sitesnet/proxyfixture.h"

#include "app/medianetworkaccessmanagerfactory.h"
#include "app/offscreenimagedecoder.h"
#include "sites/proxiedmediacache.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"

#include <QBuffer>
#include <QHttpServer>
#include <QImage>
#include <QQmlEngine>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Real PNG bytes, written through the buffer into the array, so that no file on disk is needed.
QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Member order matters: the cache is built on the router and its predicate reads sites.
// Destruction runs backwards, so the decoder goes before the engine it asks, and the engine before
// the factory, which it points to but does not own.
struct Fixture {
    ProxyFixture proxy;
    RequestRouter router{proxy.bridge()};
    SiteConfig sites{proxy.host().config()};
    ProxiedMediaCache cache{router, [this](const QString& url) { return sites.isProxiedMediaUrl(url); }};
    MediaNetworkAccessManagerFactory factory{proxy.host().permissions()};
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    // The engine is looked up when the manager is asked for and is not stored, so a test can reset
    // it after construction and the lambda then gives null.
    OffscreenImageDecoder decoder{cache,
                                  [this] { return engine ? engine->networkAccessManager() : nullptr; }};

    // Set before networkAccessManager() is first asked for: the engine makes that manager once,
    // through the factory, and one made earlier would not apply the image policy.
    Fixture() { engine->setNetworkAccessManagerFactory(&factory); }
    bool decode(const QString& url) {
        auto task = decoder.decode(url);
        // Runs the event loop until the task ends, which the network replies need to arrive.
        return QCoro::waitFor(task);
    }
};

} // namespace

class TestOffscreenImageDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodesPicturesFromAllowedHosts() {
        Fixture f;
        f.proxy.setAnswer("/pictures/a.png", {200, pngOf({300, 200}), "image/png"});
        QVERIFY(f.decode(f.proxy.origin() + "/pictures/a.png"));
        QCOMPARE(f.proxy.hits("/pictures/a.png"), 1);
    }

    void failures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body is a good picture, so the status alone has to fail it.
        QTest::newRow("404") << 404 << pngOf({4, 4});
        QTest::newRow("server error") << 503 << QByteArray();
        QTest::newRow("not a picture") << 200 << QByteArray("<html>not a picture</html>");
        // A PNG opens with an 8-byte signature and a 25-byte size header, so the 40 bytes kept
        // still state 64 x 64 but end 7 bytes into what follows, before the pixel data is whole.
        QTest::newRow("a truncated picture") << 200 << pngOf({64, 64}).left(40);
    }
    void failures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Fixture f;
        f.proxy.setAnswer("/pictures/bad.png", {status, body, "image/png"});
        QVERIFY(!f.decode(f.proxy.origin() + "/pictures/bad.png"));
        QCOMPARE(f.proxy.hits("/pictures/bad.png"), 1);
    }

    // A host off the media allow-list is never contacted.
    void refusedHostsFail() {
        Fixture f;
        QHttpServer elsewhere;
        int hits = 0;
        elsewhere.route("/x.png", [&] {
            ++hits;
            // This picture would decode, so a false result cannot be blamed on a bad answer.
            return QHttpServerResponse("image/png", pngOf({2, 2}));
        });
        const quint16 port = elsewhere.listen(QHostAddress::LocalHost, 0);
        QVERIFY(!f.decode(QStringLiteral("http://127.0.0.1:%1/x.png").arg(port)));
        QCOMPARE(hits, 0);
    }

    void proxiedPicturesDecodeFromTheCache() {
        Fixture f;
        f.proxy.setAnswer("/api/img/8kun/p.png", {200, pngOf({10, 10}), "image/png"});
        auto load = f.cache.loadProxiedMedia(f.proxy.apiBase() + "/img/8kun/p.png");
        const QString local = QCoro::waitFor(load).value;
        QVERIFY(local.startsWith("image://proxied/"));
        QVERIFY(f.decode(local));
        QVERIFY(!f.decode("image://proxied/999999")); // evicted or unknown
    }

    void withoutAnEngineNothingLoads() {
        Fixture f;
        f.engine.reset();
        QVERIFY(!f.decode(f.proxy.origin() + "/pictures/a.png"));
        QCOMPARE(f.proxy.hits("/pictures/a.png"), 0);
    }
};

QTEST_MAIN(TestOffscreenImageDecoder)
#include "tst_offscreenimagedecoder.moc"
