// The media policy on every hop and byte of what QML and the players load: QML's network access
// manager checks each redirect and ends bodies past their cap, and players get only local files
// fetched under that policy. A loopback proxy fixture is the allowed host; a recording server on
// another port is the host off the list, which must see nothing.
#include "../sitesnet/proxyfixture.h"
#include "support/testpictures.h"

#include "app/medianetworkaccessmanagerfactory.h"
#include "app/uiroot.h"
#include "host/httpservice.h"
#include "sites/mediabytecaps.h"
#include "support/recordingserver.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using testpictures::pngOf;

namespace {

// Answers "/hop/<n>" with each hop's status and Location ("302 %B/x.png"; %B is the origin of the
// host off the list).
void serveHops(ProxyFixture& proxy, const QStringList& hops, const QString& otherOrigin) {
    // A hop's index is its path, so the first entry answers "/hop/0" and can lead to the second
    // with "/hop/1".
    for (qsizetype i = 0; i < hops.size(); ++i) {
        // Takes all that follows the first space: "302 %B/x.png" gives the location "%B/x.png"
        // and, below, the status 302. A location without %B is sent as written.
        QString location = hops[i].section(u' ', 1);
        proxy.setAnswer(QStringLiteral("/hop/%1").arg(i), {hops[i].section(u' ', 0, 0).toInt(),
                                                           {},
                                                           "text/plain",
                                                           false,
                                                           location.replace("%B", otherOrigin).toUtf8()});
    }
}

} // namespace

// Each slot with a _data() partner runs once per row and builds its servers and engine anew, so
// requests recorded in one row do not count in another.
class TstMediaPolicy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void redirectChains_data();
    void redirectChains();
    void endlessBodyEndsAtTheCap_data();
    void endlessBodyEndsAtTheCap();
    void playerFiles_data();
    void playerFiles();
};

void TstMediaPolicy::initTestCase() {
    // QML types are registered for the whole process, so once before the first test is enough.
    UiRoot::registerQmlTypes();
}

void TstMediaPolicy::redirectChains_data() {
    QTest::addColumn<QStringList>("hops");
    QTest::addColumn<bool>("shown");
    QTest::newRow("302 to another host") << QStringList{"302 %B/x.png"} << false;
    // The first hop stays on the proxy, so a check of the first redirect alone would let this
    // chain through.
    QTest::newRow("301 chain leaving on the second hop")
        << QStringList{"301 /hop/1", "301 %B/x.png"} << false;
    QTest::newRow("to a local file") << QStringList{"302 file:///etc/passwd"} << false;
    // The data holds a picture that would decode, so an error here comes from the refusal and not
    // from broken content.
    QTest::newRow("to an inline picture")
        << QStringList{"302 data:image/png;base64," + pngOf(Qt::red).toBase64()} << false;
    // The counterpart to the rows above: a policy that refused every redirect would fail here.
    QTest::newRow("on the policy to a picture") << QStringList{"302 /hop/1", "307 /picture.png"} << true;
}

void TstMediaPolicy::redirectChains() {
    QFETCH(QStringList, hops);
    QFETCH(bool, shown);
    // Serves a valid picture, so a request that got through would end as Ready and be recorded as
    // well.
    RecordingServer other(pngOf(Qt::blue), "image/png");
    ProxyFixture proxy;
    serveHops(proxy, hops, other.origin());
    proxy.setAnswer("/picture.png", {200, pngOf(Qt::green), "image/png"});
    QQmlEngine engine;
    // Installed before the engine loads anything, because the engine makes its network access
    // managers through this factory.
    engine.setNetworkAccessManagerFactory(new MediaNetworkAccessManagerFactory(proxy.host().permissions()));
    QQmlComponent component(&engine);
    // With the cache off, a picture loaded in an earlier row cannot answer for this one.
    component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY(image != nullptr);

    image->setProperty("source", QUrl(proxy.origin() + "/hop/0"));
    // Waits for any state but Loading, so a refused row ends as soon as the error is known; the
    // next line tells the outcomes apart.
    QTRY_VERIFY_WITH_TIMEOUT(image->property("status").toInt() != 2 /* Loading */, 10000);
    QCOMPARE(image->property("status").toInt(), shown ? 1 /* Ready */ : 3 /* Error */);
    // An error status alone would not do: the host off the list must not even have been asked.
    QVERIFY(other.requests().isEmpty());
}

void TstMediaPolicy::endlessBodyEndsAtTheCap_data() {
    QTest::addColumn<qint64>("ownCap"); // 0: none, as for what QML's elements load
    QTest::addColumn<qint64>("cap");
    // The first row relies on the cap the manager applies by itself, the second on one carried by
    // the request, 524288 bytes.
    QTest::newRow("picture element's cap") << qint64(0) << mediabytecaps::picture;
    QTest::newRow("request's own cap") << qint64(512 * 1024) << qint64(512 * 1024);
}

void TstMediaPolicy::endlessBodyEndsAtTheCap() {
    QFETCH(qint64, ownCap);
    QFETCH(qint64, cap);
    ProxyFixture proxy;
    // The body given here is 64 KiB, an eighth of the smaller cap, so that cap is reached only
    // because the fixture keeps sending.
    proxy.setAnswer("/endless.png", {200, QByteArray(64 * 1024, 'p'), "image/png", true});
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(new MediaNetworkAccessManagerFactory(proxy.host().permissions()));
    QNetworkRequest request(QUrl(proxy.origin() + "/endless.png"));
    // For 0 the attribute is left out altogether, not set to 0, so the request carries no cap of
    // its own.
    if (ownCap > 0)
        request.setAttribute(MediaNetworkAccessManagerFactory::byteCapAttribute, ownCap);
    // Uses the engine's own manager, so the request takes the way QML's loads take. The caller
    // owns the reply, which goes before the engine as it is declared later.
    std::unique_ptr<QNetworkReply> reply(engine.networkAccessManager()->get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The stream has no end: only the cap finishes the reply, with nearly nothing kept.
    QVERIFY(finished.wait(30000));
    // The error code tells only that the reply was cancelled; the refusal text also names the cap,
    // which shows that the right one was applied.
    QCOMPARE(MediaNetworkAccessManagerFactory::refusalOf(*reply), HttpService::tooLargeError(cap));
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    // Allows for data that arrives before the reply is ended: up to 1 MiB for a cap of 512 KiB.
    QVERIFY(reply->bytesAvailable() < 2 * cap);
}

void TstMediaPolicy::playerFiles_data() {
    // %P: the proxy fixture's origin (on the media list), %B: a host off the list.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("played");
    QTest::newRow("direct address on the list") << "%P/media/clip.webm" << true;
    QTest::newRow("proxied address") << "%P/api/img/8kun/clip.webm" << true;
    QTest::newRow("host off the list") << "%B/clip.webm" << false;
    // This row and the next start at an address on the list and differ only in where the redirect
    // leads.
    QTest::newRow("redirect on the list") << "%P/media/hop.webm" << true;
    QTest::newRow("redirect off the list") << "%P/media/jump.webm" << false;
    // No answer is set up for this path in playerFiles().
    QTest::newRow("answered with an error") << "%P/media/missing.webm" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("inline document") << "data:video/webm;base64,GkXfo0AgQoaBAQ==" << false;
    QTest::newRow("picture of the proxied cache") << "image://proxied/1" << false;
}

void TstMediaPolicy::playerFiles() {
    QFETCH(QString, url);
    QFETCH(bool, played);
    const QByteArray video = "webm bytes of the clip";
    RecordingServer other(video, "video/webm");
    ProxyFixture proxy(R"("imageBaseUrl":"%1/media")");
    // Every row that plays ends at these same bytes, so one comparison at the end serves them all.
    proxy.setAnswer("/media/clip.webm", {200, video, "video/webm"});
    proxy.setAnswer("/api/img/8kun/clip.webm", {200, video, "video/webm"});
    proxy.setAnswer("/media/hop.webm", {307, {}, "text/plain", false, "/media/clip.webm"});
    proxy.setAnswer("/media/jump.webm",
                    {302, {}, "text/plain", false, (other.origin() + "/clip.webm").toUtf8()});
    QQuickWindow window;
    UiRoot root(proxy.host(), &window, "/", {Route{"", "HomeView", "Home", "", false, {}}});
    QVERIFY(root.start());
    // Filled in here because the origins are known only once both servers run, after the rows were
    // made.
    url.replace("%P", proxy.origin()).replace("%B", other.origin());

    // The viewer's players take LocalMediaFile's source; the hover scrub of a thumbnail wraps one.
    QQmlComponent bare(root.engine());
    bare.setData("import Ostrivane\nLocalMediaFile {}", QUrl());
    std::unique_ptr<QObject> file(bare.createWithInitialProperties({{"url", url}}));
    QQmlComponent scrubComponent(root.engine(), QUrl("qrc:/Ostrivane/qml/reading/post/ThumbnailScrub.qml"));
    std::unique_ptr<QObject> scrub(scrubComponent.createWithInitialProperties({{"source", url}}));
    QVERIFY2(file != nullptr && scrub != nullptr,
             qPrintable(bare.errorString() + scrubComponent.errorString()));
    // Found by object name, so renaming either object in ThumbnailScrub.qml breaks this test.
    QObject* scrubFile = scrub->findChild<QObject*>("thumbnailScrubFile");
    QObject* scrubPlayer = scrub->findChild<QObject*>("thumbnailScrubPlayer");
    QVERIFY(scrubFile != nullptr && scrubPlayer != nullptr);

    // The bare file stands for both roles, since its source is what a player takes. For the scrub,
    // failure is read from the file but the address from the player, which checks the link between
    // them.
    for (const auto& [fileState, player] :
         {std::pair{file.get(), file.get()}, std::pair{scrubFile, scrubPlayer}}) {
        // Either outcome ends the wait, so refused rows do not use up the 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(fileState->property("failed").toBool() ||
                                     !fileState->property("source").toUrl().isEmpty(),
                                 10000);
        QCOMPARE(fileState->property("failed").toBool(), !played);
        const QUrl playerSource = player->property("source").toUrl();
        if (played) {
            QVERIFY(playerSource.isLocalFile());
            QFile local(playerSource.toLocalFile());
            QVERIFY(local.open(QIODevice::ReadOnly));
            // Compares the content, so a file that is cut short or holds another answer does not
            // pass.
            QCOMPARE(local.readAll(), video);
        } else {
            // The refused address must not reach the player, which would otherwise load it by
            // itself.
            QVERIFY(playerSource.isEmpty());
        }
    }
    QVERIFY(other.requests().isEmpty());
}

QTEST_MAIN(TstMediaPolicy)
#include "tst_mediapolicy.moc"
