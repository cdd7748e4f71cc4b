// Lazy pictures, counted at the sample proxy: opening its 150-thread catalog in grid mode asks for
// the thumbnails of the cards in view only, and scrolling down asks for more.
#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "ui/settings/settingsstore.h"

#include "support/viewtesthelpers.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// Thumbnail requests the proxy has answered so far ("<tim>s.jpg").
int thumbnailRequests(const QString& origin) {
    // Returns -1 when the proxy does not answer within five seconds, which keeps the waits for a
    // count above zero trying again.
    QNetworkAccessManager network;
    // The reply is declared after its manager and is therefore deleted first, while the manager
    // still exists.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(origin + "/__stats"))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        return -1;
    // The statistics map each path to its number of requests. The counts are summed, so a
    // thumbnail asked for twice counts as two.
    const QJsonObject paths = QJsonDocument::fromJson(reply->readAll()).object().value("paths").toObject();
    int count = 0;
    for (auto it = paths.begin(); it != paths.end(); ++it)
        if (it.key().endsWith(QLatin1String("s.jpg")))
            count += it.value().toInt();
    return count;
}

} // namespace

class TestCatalogThumbnails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyCardsInViewAskForPictures_data();
    void onlyCardsInViewAskForPictures();
    void otherSitesPicturesShowOnCards_data();
    void otherSitesPicturesShowOnCards();

private:
    QTemporaryDir m_dir;
    QProcess m_proxy;
    QString m_origin;
    // Empty until the proxy has started and written its endpoints; every Host below is built from
    // it.
    std::optional<EndpointConfig> m_config;
};

void TestCatalogThumbnails::initTestCase() {
    UiRoot::registerQmlTypes();
    const QString endpoints = m_dir.filePath("endpoints.json");
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The proxy
    // reports the chosen address on its first output line and writes matching endpoints to the
    // given file.
    m_proxy.start(OSTRIVANE_SAMPLE_PROXY, {"--port", "0", "--write-endpoints", endpoints});
    QVERIFY(m_proxy.waitForReadyRead(20000));
    const QByteArray line = m_proxy.readLine().trimmed();
    // The rest of this line becomes the origin used for the statistics requests, so the prefix has
    // to match exactly.
    QVERIFY(line.startsWith("listening on "));
    m_origin = QString::fromUtf8(line.mid(int(qstrlen("listening on "))));
    QFile file(endpoints);
    QVERIFY(file.open(QIODevice::ReadOnly));
    EndpointConfig config = EndpointConfig::buildDefaults();
    // A result that tests as true counts as a failure here, hence the negation.
    QVERIFY(!config.applyJson(file.readAll()));
    // A failed check above ends this function early, and QTest then skips the test functions, so
    // they can dereference the configuration without asking.
    m_config = config;
}

void TestCatalogThumbnails::cleanupTestCase() {
    m_proxy.terminate();
    // Gives the process up to five seconds to end before the QProcess member is destroyed.
    m_proxy.waitForFinished(5000);
}

void TestCatalogThumbnails::onlyCardsInViewAskForPictures_data() {
    QTest::addColumn<bool>("triPane");
    QTest::newRow("catalog column") << true;
    QTest::newRow("full width") << false;
}

void TestCatalogThumbnails::onlyCardsInViewAskForPictures() {
    QFETCH(bool, triPane);
    // Each row gets a data directory of its own, so what one Host stores there cannot spare the
    // next one a request. It is declared first and so outlives the Host.
    QTemporaryDir data;
    Host host(*m_config, data.path());
    QNetworkAccessManager network;
    // Clears the proxy's counters before the UiRoot exists; otherwise the second row would start
    // with the thumbnails of the first.
    std::unique_ptr<QNetworkReply> reset(
        network.deleteResource(QNetworkRequest(QUrl(m_origin + "/__stats"))));
    QVERIFY(QTest::qWaitFor([&] { return reset->isFinished(); }, 5000));

    QQuickWindow window;
    UiRoot root(host, &window, QStringLiteral("/board/bench"));
    QVERIFY(QTest::qWaitFor([&] { return root.store<SettingsStore>()->hasHydrated(); }, 5000));
    // Written once the stored settings are read and before the start, so the first layout shown is
    // already the one under test.
    root.store<SettingsStore>()->setUseTriPaneLayout(triPane);
    window.resize(1200, 800);
    QVERIFY(root.start());
    // The root item does not take its size from the window here and has to be given it.
    root.rootItem()->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTRY_VERIFY_WITH_TIMEOUT(visibleNamed(root.rootItem(), "catalogCard").size() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(thumbnailRequests(m_origin) > 0, 10000);
    // The first request only shows that loading has begun. This pause lets the other cards in view
    // send theirs before the count is taken.
    QTest::qWait(500);
    const int opened = thumbnailRequests(m_origin);
    qInfo() << "thumbnail requests after opening:" << opened;
    // The catalog has 150 threads, so a count under 60 shows that most cards have not asked for a
    // picture.
    QVERIFY2(opened < 60, qPrintable(QString::number(opened)));

    auto* grid = qobject_cast<QQuickItem*>(findNamed(root.rootItem(), "catalogGrid"));
    QVERIFY(grid != nullptr);
    // Jumps to the end in one step without passing through the middle. Cards in between are never
    // in view, which is why the total can stay below 150 in the last check.
    grid->setProperty("contentY", grid->property("contentHeight").toReal());
    QTRY_VERIFY_WITH_TIMEOUT(thumbnailRequests(m_origin) > opened, 10000);
    qInfo() << "after scrolling to the end:" << thumbnailRequests(m_origin);
    QVERIFY(thumbnailRequests(m_origin) < 150);
}

// Each row names a site and one of its boards to be opened.
void TestCatalogThumbnails::otherSitesPicturesShowOnCards_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("board");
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

// Other sites' pictures come through the proxy into the proxied-media cache and are drawn by its
// image provider; the cards ask for them by width only (sourceSize.width), unlike thread
// thumbnails, which give both sides.
void TestCatalogThumbnails::otherSitesPicturesShowOnCards() {
    QFETCH(QString, site);
    QFETCH(QString, board);
    QTemporaryDir data;
    Host host(*m_config, data.path());
    QQuickWindow window;
    UiRoot root(host, &window, "/board/" + board);
    auto* settings = root.store<SettingsStore>();
    // The source is selected only after the stored settings have been read, and before the start,
    // so the first catalog opened is the right site's.
    QVERIFY(QTest::qWaitFor([&] { return settings->hasHydrated(); }, 5000));
    settings->setShowNsfw(true);
    settings->setSelectedSource(site);
    window.resize(1200, 800);
    QVERIFY(root.start());
    root.rootItem()->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Counts a picture only if its source goes through the proxied image provider and it has
    // finished loading, so a placeholder or a direct address does not pass.
    const auto shownPictures = [&] {
        int ready = 0;
        for (QQuickItem* image : visibleNamed(root.rootItem(), "cardImage"))
            if (image->property("source").toString().startsWith("image://proxied/") &&
                image->property("status").toInt() == 1 /* Ready */)
                ++ready;
        return ready;
    };
    // Two loaded pictures are enough, since a board need not have one on every card.
    QTRY_VERIFY_WITH_TIMEOUT(shownPictures() >= 2, 15000);
    QVERIFY(visibleNamed(root.rootItem(), "retryPicture").isEmpty());
    // A height of 0 means the card gave none, which is the width-only request this test is about.
    QCOMPARE(findNamed(root.rootItem(), "cardImage")->property("sourceSize").toSize().height(), 0);
}

QTEST_MAIN(TestCatalogThumbnails)
#include "tst_catalogthumbnails.moc"
