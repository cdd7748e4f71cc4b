#include "../sitesnet/proxyfixture.h"
#include "support/testpictures.h"

#include "app/medianetworkaccessmanagerfactory.h"
#include "app/mediasource.h"
#include "app/proxiedimageprovider.h"
#include "host/httpservice.h"
#include "sites/documents.h"
#include "sites/proxiedmediacache.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <qcoro/qcorotask.h>

using testpictures::pngOf;

namespace {

// Members are built in order: the cache takes the router and asks sites through a lambda that
// holds this, so both come before it, and a Media must stay where it was made.
struct Media {
    ProxyFixture proxy;
    RequestRouter router{proxy.bridge()};
    SiteConfig sites{proxy.host().config()};
    ProxiedMediaCache cache;

    explicit Media(qint64 byteBound = ProxiedMediaCache::defaultByteBound)
        : cache(
              router, [this](const QString& url) { return sites.isProxiedMediaUrl(url); }, byteBound) {}
    QString url(const QString& name) const { return proxy.apiBase() + "/img/8kun/" + name; }
};

} // namespace

class TstProxiedMedia : public QObject {
    Q_OBJECT

private slots:
    void concurrentCallersShareOneDownload();
    void failuresAreRetried();
    void leastRecentlyUsedEntriesAreEvicted();
    void unproxiedUrlsPassThrough();
    void switchingUrlNeverShowsTheOldPicture();
    void keepPreviousWhileLoading();
    void providerDecodesCachedPictures_data();
    void providerDecodesCachedPictures();
    void qmlPicturesFollowTheMediaPolicy();
    void downloadsEndAtTheirCap_data();
    void downloadsEndAtTheirCap();
};

void TstProxiedMedia::concurrentCallersShareOneDownload() {
    Media media;
    media.proxy.setAnswer("/api/img/8kun/a.png", {200, pngOf(Qt::red), "image/png"});
    // Answers are held so that the first download is still under way when the second caller asks;
    // otherwise the second could simply be served from the cache, which would prove nothing about
    // sharing.
    media.proxy.holdAnswers(true);
    auto first = media.cache.loadProxiedMedia(media.url("a.png"));
    auto second = media.cache.loadProxiedMedia(media.url("a.png"));
    QTRY_COMPARE(media.proxy.hits("/api/img/8kun/a.png"), 1);
    media.proxy.release();
    const auto a = QCoro::waitFor(first);
    const auto b = QCoro::waitFor(second);
    QVERIFY(a.ok() && b.ok());
    QCOMPARE(a.value, b.value);
    QVERIFY(a.value.startsWith("image://proxied/"));
    // Counted again after the release, because a second request could have arrived later than the
    // first count.
    QCOMPARE(media.proxy.hits("/api/img/8kun/a.png"), 1);
    QCOMPARE(media.cache.cachedLocalUrl(media.url("a.png")), a.value);
}

void TstProxiedMedia::failuresAreRetried() {
    Media media;
    media.proxy.setAnswer("/api/img/8kun/b.png", {503, ""});
    const auto failed = QCoro::waitFor(media.cache.loadProxiedMedia(media.url("b.png")));
    QCOMPARE(failed.error, QStringLiteral("HTTP 503"));
    QVERIFY(QCoro::waitFor(media.cache.resolveMediaUrl(media.url("b.png"))).isEmpty());
    media.proxy.setAnswer("/api/img/8kun/b.png", {200, pngOf(Qt::blue), "image/png"});
    QVERIFY(QCoro::waitFor(media.cache.loadProxiedMedia(media.url("b.png"))).ok());
    // Three requests for three calls: the failed load, the resolve, which failed as well and gave
    // an empty string, and the load that succeeded. A remembered failure would leave the count at
    // 1.
    QCOMPARE(media.proxy.hits("/api/img/8kun/b.png"), 3);
}

void TstProxiedMedia::leastRecentlyUsedEntriesAreEvicted() {
    // With a bound of 250, two entries of 100 bytes fit and a third makes 300, so one has to go.
    Media media(250);
    for (const char* name : {"1", "2", "3"})
        media.proxy.setAnswer(QStringLiteral("/api/img/8kun/%1").arg(name), {200, QByteArray(100, 'x')});
    const QString first = QCoro::waitFor(media.cache.loadProxiedMedia(media.url("1"))).value;
    QCoro::waitFor(media.cache.loadProxiedMedia(media.url("2")));
    QVERIFY(!media.cache.cachedLocalUrl(media.url("1")).isEmpty()); // touches 1: now 2 is the oldest
    QCoro::waitFor(media.cache.loadProxiedMedia(media.url("3")));
    QVERIFY(media.cache.bytesHeld() <= 250);
    QVERIFY(media.cache.cachedLocalUrl(media.url("2")).isEmpty());
    QVERIFY(!media.cache.cachedLocalUrl(media.url("1")).isEmpty());
    QVERIFY(!media.cache.cachedLocalUrl(media.url("3")).isEmpty());
    QCOMPARE(media.cache.bytesOf(first.section('/', -1)).size(), 100);

    // An entry larger than the bound is still served; it replaces everything else.
    media.proxy.setAnswer("/api/img/8kun/big", {200, QByteArray(400, 'y')});
    QVERIFY(QCoro::waitFor(media.cache.loadProxiedMedia(media.url("big"))).ok());
    // 400 and not 600: entries 1 and 3 were dropped, although even that could not bring the total
    // under 250.
    QCOMPARE(media.cache.bytesHeld(), 400);
}

void TstProxiedMedia::unproxiedUrlsPassThrough() {
    Media media;
    const QString direct = media.sites.imageBaseUrl() + "/g/1s.jpg";
    QCOMPARE(QCoro::waitFor(media.cache.resolveMediaUrl(direct)), direct);
    QVERIFY(QCoro::waitFor(media.cache.resolveMediaUrl(QString())).isEmpty());
    // No request for a token means that the proxy was not drawn in for a direct address.
    QCOMPARE(media.proxy.hits("/api/auth/token"), 0);

    MediaSource source(&media.cache);
    source.setUrl(direct);
    // Checked without running the event loop: an address that needs no proxy is settled inside
    // setUrl.
    QCOMPARE(source.src(), direct);
    QVERIFY(!source.isLoading());
}

void TstProxiedMedia::switchingUrlNeverShowsTheOldPicture() {
    Media media;
    media.proxy.setAnswer("/api/img/8kun/old.png", {200, pngOf(Qt::red), "image/png"});
    media.proxy.setAnswer("/api/img/8kun/new.png", {200, pngOf(Qt::green), "image/png"});
    MediaSource source(&media.cache);
    media.proxy.holdAnswers(true);
    source.setUrl(media.url("old.png"));
    QVERIFY(source.isLoading());
    QVERIFY(source.src().isEmpty());
    QTRY_COMPARE(media.proxy.hits("/api/img/8kun/old.png"), 1);
    // Holding ends for later requests, while the answer to old.png stays back until release().
    // This lets the newer answer arrive first.
    media.proxy.holdAnswers(false);
    source.setUrl(media.url("new.png"));
    QTRY_VERIFY(!source.isLoading());
    const QString shown = source.src();
    QCOMPARE(shown, media.cache.cachedLocalUrl(media.url("new.png")));
    media.proxy.release(); // the old answer arrives last
    // The late download still fills the cache, which shows that it has arrived; the source that
    // asked for it has moved on and must not take it up.
    QTRY_VERIFY(!media.cache.cachedLocalUrl(media.url("old.png")).isEmpty());
    QCOMPARE(source.src(), shown);
    QVERIFY(!source.fromCache());

    MediaSource again(&media.cache);
    again.setUrl(media.url("new.png"));
    QVERIFY(again.fromCache());
}

void TstProxiedMedia::keepPreviousWhileLoading() {
    Media media;
    media.proxy.setAnswer("/api/img/8kun/1.png", {200, pngOf(Qt::red), "image/png"});
    media.proxy.setAnswer("/api/img/8kun/2.png", {200, pngOf(Qt::red), "image/png"});
    media.proxy.setAnswer("/api/img/8kun/3.png", {404, ""});
    MediaSource source(&media.cache);
    source.setUrl(media.url("1.png"));
    QTRY_VERIFY(!source.src().isEmpty());
    const QString first = source.src();
    media.proxy.holdAnswers(true);
    source.setUrl(media.url("2.png"));
    QCOMPARE(source.src(), first); // kept while the next loads
    // Turned off in the middle of a load, the kept picture has to vanish at once and not when the
    // next one arrives.
    source.setKeepPrevious(false);
    QVERIFY(source.src().isEmpty());
    media.proxy.release();
    QTRY_VERIFY(!source.isLoading());
    source.setUrl(media.url("3.png"));
    QTRY_VERIFY(!source.isLoading());
    QVERIFY(source.src().isEmpty()); // a failure leaves no source: the view offers a retry
}

void TstProxiedMedia::providerDecodesCachedPictures_data() {
    // A 40 x 20 picture asked for at QML's sourceSize: a side of 0 is free, as an Image with only
    // sourceSize.width set asks (catalog cards and board tiles do).
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("no source size") << QSize() << QSize(40, 20);
    // The picture is fitted into the box with its ratio kept: the smaller of 20/40 and 20/20 is
    // 0.5, giving 20 x 10.
    QTest::newRow("both sides") << QSize(20, 20) << QSize(20, 10);
    QTest::newRow("width only") << QSize(10, 0) << QSize(10, 5);
    // The free side follows from the other: 5/20 is a quarter, so the width of 40 becomes 10.
    QTest::newRow("height only") << QSize(0, 5) << QSize(10, 5);
    QTest::newRow("width only, wider than the picture") << QSize(300, 0) << QSize(40, 20);
    QTest::newRow("both sides larger") << QSize(400, 400) << QSize(40, 20);
}

void TstProxiedMedia::providerDecodesCachedPictures() {
    QFETCH(QSize, requested);
    QFETCH(QSize, decoded);
    Media media;
    media.proxy.setAnswer("/api/img/8kun/p.png", {200, pngOf(Qt::magenta, {40, 20}), "image/png"});
    const QString local = QCoro::waitFor(media.cache.loadProxiedMedia(media.url("p.png"))).value;
    ProxiedImageProvider provider(media.cache);
    QScopedPointer<QQuickImageResponse> response(
        provider.requestImageResponse(local.section('/', -1), requested));
    // The spy is connected after the request, so finished has to come later through the event
    // loop; a signal sent inside requestImageResponse would be missed and the wait would time out.
    QSignalSpy finished(response.data(), &QQuickImageResponse::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(response->errorString(), QString());
    // textureFactory() hands its result to the caller, hence the scoped pointer.
    QScopedPointer<QQuickTextureFactory> texture(response->textureFactory());
    QCOMPARE(texture->image().size(), decoded);
    // The centre pixel shows that the picture was really drawn and not just allotted at the right
    // size; PNG keeps the colour exactly.
    QCOMPARE(texture->image().pixelColor(decoded.width() / 2, decoded.height() / 2), QColor(Qt::magenta));

    QScopedPointer<QQuickImageResponse> missing(provider.requestImageResponse("999", requested));
    QSignalSpy missingFinished(missing.data(), &QQuickImageResponse::finished);
    // An unknown id must finish too, with an error text, or an Image waiting for it would stay in
    // its loading state.
    QVERIFY(missingFinished.wait(5000));
    QVERIFY(!missing->errorString().isEmpty());
}

void TstProxiedMedia::qmlPicturesFollowTheMediaPolicy() {
    Media media;
    QHttpServer elsewhere;
    int elsewhereHits = 0;
    elsewhere.route("/x.png", [&] {
        ++elsewhereHits;
        return QHttpServerResponse("image/png", pngOf(Qt::red));
    });
    const quint16 port = elsewhere.listen(QHostAddress::LocalHost, 0);
    media.proxy.setAnswer("/api/img/8kun/ok.png", {200, pngOf(Qt::red), "image/png"});

    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(
        new MediaNetworkAccessManagerFactory(media.proxy.host().permissions()));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
    const auto load = [&](const QString& url) {
        std::unique_ptr<QObject> image(component.create());
        image->setProperty("source", QUrl(url));
        // The -1 returned here is no Image status, so a load that hangs for 10 seconds fails
        // either comparison below.
        if (!QTest::qWaitFor([&] { return image->property("status").toInt() != 2 /* Loading */; }, 10000))
            return -1;
        return image->property("status").toInt();
    };
    // A loopback server that is not the configured proxy is no picture host: nothing reaches it.
    QCOMPARE(load(QStringLiteral("http://127.0.0.1:%1/x.png").arg(port)), 3 /* Error */);
    QCOMPARE(elsewhereHits, 0);
    // The configured proxy is one.
    media.proxy.setAnswer("/open.png", {200, pngOf(Qt::red), "image/png"});
    QCOMPARE(load(media.proxy.origin() + "/open.png"), 1 /* Ready */);
}

void TstProxiedMedia::downloadsEndAtTheirCap_data() {
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<bool>("endless");
    QTest::addColumn<qint64>("cap");
    // 256 KiB is four of the 64 KiB pieces served, so the whole answer of one piece stays well
    // under the cap.
    const qint64 fileCap = 256 * 1024;
    QTest::newRow("picture kept in memory, endless") << false << true << mediabytecaps::picture;
    QTest::newRow("file written to disk, endless") << true << true << fileCap;
    QTest::newRow("file written to disk, whole") << true << false << fileCap;
}

void TstProxiedMedia::downloadsEndAtTheirCap() {
    QFETCH(bool, toFile);
    QFETCH(bool, endless);
    QFETCH(qint64, cap);
    Media media;
    const QByteArray piece(64 * 1024, 'v');
    media.proxy.setAnswer("/api/img/8kun/clip.webm", {200, piece, "video/webm", endless});
    media.cache.setMaxFileBytes(cap);
    QTemporaryFile file;
    QVERIFY(file.open());

    // An endless stream ends only at the cap, with the error text and nothing kept in memory.
    QString error;
    if (toFile) {
        error = QCoro::waitFor(media.cache.writeTo(media.url("clip.webm"), &file));
    } else {
        error = QCoro::waitFor(media.cache.loadProxiedMedia(media.url("clip.webm"))).error;
        QVERIFY(media.cache.cachedLocalUrl(media.url("clip.webm")).isEmpty());
    }
    // Holds for both ways: a download cut at its cap leaves no part behind, and a file written out
    // does not pass into the memory cache.
    QCOMPARE(media.cache.bytesHeld(), 0);
    QCOMPARE(error, endless ? HttpService::tooLargeError(cap) : QString());
    QVERIFY(file.size() <= cap);
    if (!endless) {
        // Writing left the position at the end, so readAll() would return nothing without the
        // seek.
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), piece);
    }
}

// The QML Image items need a GUI application, which this main creates before the tests run.
QTEST_MAIN(TstProxiedMedia)
#include "tst_proxiedmedia.moc"
