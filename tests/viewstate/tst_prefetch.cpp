// Hover prefetch and the retry parameter: the settings read at each call, picture loads that are
// joined while in flight, remembered once loaded and tried again after a failure, proxied
// pictures warmed in the proxied-media cache, and the opening post's media.
#include "../sitesnet/proxyfixture.h"

#include "sites/apiclient.h"
#include "sites/catalogstore.h"
#include "sites/commentmarkup.h"
#include "sites/proxiedmediacache.h"
#include "sites/records.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "sites/threadstore.h"
#include "ui/viewstate/prefetch.h"
#include "ui/viewstate/retryparam.h"

#include <QFuture>
#include <QPromise>
#include <QTest>
#include <boost/json/parse.hpp>
#include <qcoro/qcorofuture.h>

namespace {

// Stands in for the window's decoder: records each load and answers as told, at once or when
// released.
struct FakeDecoder : ImageDecoder {
    // Kept apart from the decoder because the prefetcher takes ownership of the decoder itself;
    // through this state a test can still read the loads and steer the answers.
    struct Shared {
        QStringList loads;
        QHash<QString, bool> results; // default: success
        // While set, each new decode waits for release() before it answers, which keeps a load in
        // flight for as long as a test needs.
        bool hold = false;
        QList<std::shared_ptr<QPromise<void>>> held;
        void release() {
            hold = false;
            // The list is emptied before any promise finishes, so a resumed load that asks for
            // another decode cannot change the list being walked.
            for (const auto& promise : std::exchange(held, {}))
                promise->finish();
        }
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    // Logs the URL before any waiting, so a load shows up in the list while it is still in flight.
    // The answer is looked up after the wait, which means a result set while the load is held
    // still counts.
    QCoro::Task<bool> decode(QString url) override {
        // A local copy in the coroutine keeps the state alive across the wait, even if the decoder
        // is destroyed in the meantime.
        std::shared_ptr<Shared> state = shared;
        state->loads << url;
        if (state->hold) {
            auto promise = std::make_shared<QPromise<void>>();
            promise->start();
            state->held << promise;
            const QFuture<void> released = promise->future();
            co_await released;
        }
        co_return state->results.value(url, true);
    }
};

// Wires a prefetcher to real stores, a real router and the proxied-media cache on top of a test
// proxy, with only the picture decoder faked. Member order matters: members are built from top to
// bottom, later ones use earlier ones, and destruction runs the other way, so the prefetcher goes
// first.
struct Fixture {
    ProxyFixture proxy;
    RequestRouter router{proxy.bridge()};
    SiteConfig sites{proxy.host().config()};
    ApiClient api{router, sites.apiBaseUrl(), std::make_shared<CommentParser>(proxy.host().config())};
    CatalogStore catalog{api, sites};
    ThreadStore thread{api, sites};
    ProxiedMediaCache media{router, [this](const QString& url) { return sites.isProxiedMediaUrl(url); }};
    // Read through a callback at the time of each prefetch, so a test can assign new settings
    // without building a new prefetcher.
    ContentSource source;
    // Held outside the prefetcher so that it survives when make() builds another one on the same
    // fixture.
    PrefetchedImages loaded;
    // Must stay declared before prefetch, whose initializer calls make() and assigns this pointer.
    // Declared after it, the pointer would be set back to null by its own initialization.
    std::shared_ptr<FakeDecoder::Shared> decoder;
    std::unique_ptr<Prefetcher> prefetch = make();

    // Creates a prefetcher with a new fake decoder and points decoder at the state of that fake.
    // Earlier loads and results are therefore no longer visible after a second call, while the set
    // of loaded pictures is passed on.
    std::unique_ptr<Prefetcher> make() {
        auto fake = std::make_unique<FakeDecoder>();
        decoder = fake->shared;
        return std::make_unique<Prefetcher>(
            catalog, thread, media, sites, [this] { return source; }, std::move(fake), loaded);
    }
    // Gives a picture URL on the image host for board g, which the prefetcher hands to the decoder
    // as it is.
    QString direct(const QString& name) const { return sites.imageBaseUrl() + "/g/" + name; }
    // Gives a picture URL under the proxy's own API base, which takes the route through the
    // proxied-media cache.
    QString proxied(const QString& name) const { return proxy.apiBase() + "/img/8kun/" + name; }
    // Runs the event loop until the prefetch has ended, whether it succeeded or not, so a test can
    // check the outcome straight afterwards.
    void load(const QString& url) {
        auto task = prefetch->prefetchImageTask(url);
        QCoro::waitFor(task);
    }
};

} // namespace

// Checks what each prefetch sends or loads. Catalog and thread prefetches are followed by the hits
// and queries seen at the test proxy, pictures by the URLs that reach the fake decoder. Calls that
// return no task to wait for are checked with QTRY_COMPARE, which keeps the event loop running
// until the value matches or time runs out.
class TestPrefetch : public QObject {
    Q_OBJECT

private slots:
    void withRetryParam_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no query: ?") << "https://i.example/g/1.jpg" << 1
                                     << "https://i.example/g/1.jpg?os_retry=1";
        QTest::newRow("a query: &") << "https://x.example/api/img/8kun/a.png?w=1" << 3
                                    << "https://x.example/api/img/8kun/a.png?w=1&os_retry=3";
        // The presence of a question mark decides, not whether anything follows it, so "a?" gets
        // an ampersand and becomes "a?&os_retry=2".
        QTest::newRow("a bare ?: &") << "https://i.example/a?" << 2 << "https://i.example/a?&os_retry=2";
        QTest::newRow("counter 0: unchanged")
            << "https://i.example/g/1.jpg" << 0 << "https://i.example/g/1.jpg";
        QTest::newRow("negative counter: unchanged")
            << "https://i.example/g/1.jpg" << -4 << "https://i.example/g/1.jpg";
        QTest::newRow("empty URL: unchanged") << "" << 5 << "";
        QTest::newRow("a local picture") << "image://proxied/7" << 12 << "image://proxied/7?os_retry=12";
    }
    void withRetryParam() {
        QFETCH(QString, url);
        QFETCH(int, n);
        QFETCH(QString, expected);
        // The leading :: is needed because the slot of the same name hides the free function. The
        // prefetcher's method is then held to the same table.
        QCOMPARE(::withRetryParam(url, n), expected);
        Fixture f;
        QCOMPARE(f.prefetch->withRetryParam(url, n), expected);
    }

    void boardCatalogWithTheSettingsAtTheCall() {
        Fixture f;
        f.prefetch->prefetchBoardCatalog("g");
        QTRY_COMPARE(f.proxy.hits("/api/g/catalog.json"), 1);
        QCOMPARE(f.proxy.lastQuery("/api/g/catalog.json"), QStringLiteral("mode=appstore"));
        // With this source the request changes its path too: the board moves from the path of
        // /api/g/catalog.json into the query of /api/catalog.
        f.source = {true, QStringLiteral("8kun")};
        f.prefetch->prefetchBoardCatalog("tech");
        QTRY_COMPARE(f.proxy.hits("/api/catalog"), 1);
        QCOMPARE(f.proxy.lastQuery("/api/catalog"), QStringLiteral("board=tech&mode=minimal&source=8kun"));
    }

    void threadPostsWithTheSettingsAtTheCall() {
        Fixture f;
        f.prefetch->prefetchThreadPosts("g", 123);
        QTRY_COMPARE(f.proxy.hits("/api/g/thread/123.json"), 1);
        QCOMPARE(f.proxy.lastQuery("/api/g/thread/123.json"), QStringLiteral("mode=appstore"));
        // Unlike the catalog, a thread keeps the same form of path under the new source; mode and
        // source change in the query.
        f.source = {true, QStringLiteral("lainchan")};
        // The thread number may be passed as text or, as in the first call, as an integer, and
        // both end up in the path alike.
        f.prefetch->prefetchThreadPosts("tech", QStringLiteral("9"));
        QTRY_COMPARE(f.proxy.hits("/api/tech/thread/9.json"), 1);
        QCOMPARE(f.proxy.lastQuery("/api/tech/thread/9.json"),
                 QStringLiteral("mode=minimal&source=lainchan"));
        f.prefetch->prefetchThreadPosts("g", QStringLiteral("not a number"));
        // The absence of a request cannot be waited for, so a stray one gets 50 ms to arrive. The
        // check then looks at thread 0, the number that a failed conversion of the text would
        // give.
        QTest::qWait(50);
        QCOMPARE(f.proxy.hits("/api/g/thread/0.json"), 0);
    }

    void emptyUrlDoesNothing() {
        Fixture f;
        f.load({});
        QVERIFY(f.decoder->loads.isEmpty());
        QCOMPARE(f.loaded.size(), 0);
    }

    void aLoadedPictureIsNotLoadedAgain() {
        Fixture f;
        const QString url = f.direct("1s.jpg");
        f.load(url);
        QVERIFY(f.prefetch->isImageLoaded(url));
        f.load(url);
        // The call without a task has to consult the same set of loaded pictures, or a second
        // entry would appear in the list.
        f.prefetch->prefetchImage(url);
        QCOMPARE(f.decoder->loads, QStringList{url});
        QCOMPARE(f.proxy.hits("/api/auth/token"), 0); // a direct picture needs no proxy
    }

    void aFailedPictureIsLoadedAgain() {
        Fixture f;
        const QString url = f.direct("2s.jpg");
        // Makes the decoder answer false for this URL, whereas a URL without an entry succeeds.
        f.decoder->results[url] = false;
        f.load(url);
        QVERIFY(!f.prefetch->isImageLoaded(url));
        QVERIFY(!f.prefetch->isImageLoading(url)); // the error just ended the wait
        f.decoder->results[url] = true;
        f.load(url);
        QVERIFY(f.prefetch->isImageLoaded(url));
        // Two entries show that the failure was not remembered and that the second call went to
        // the decoder again.
        QCOMPARE(f.decoder->loads, (QStringList{url, url}));
    }

    void aSecondCallJoinsTheLoadInFlight() {
        Fixture f;
        const QString url = f.direct("3.png");
        // Without the hold the first load would already be finished when the second call comes,
        // and the test would pass through the set of loaded pictures instead of the joining.
        f.decoder->hold = true;
        auto first = f.prefetch->prefetchImageTask(url);
        auto second = f.prefetch->prefetchImageTask(url);
        f.prefetch->prefetchImage(url);
        // Three calls, one decode: the later two found the URL in flight. No waiting is needed
        // here because the first task starts running as soon as it is called.
        QCOMPARE(f.decoder->loads, QStringList{url});
        QVERIFY(f.prefetch->isImageLoading(url));
        QVERIFY(!f.prefetch->isImageLoaded(url));
        // One release has to finish both tasks, since the second waits on the load of the first;
        // otherwise waitFor(second) would not return.
        f.decoder->release();
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QVERIFY(f.prefetch->isImageLoaded(url));
        QVERIFY(!f.prefetch->isImageLoading(url));
        QCOMPARE(f.decoder->loads, QStringList{url});
    }

    // The set lives as long as the process: a reloaded UI layer does not load the picture again.
    void theProcessRemembersAcrossReloads() {
        Fixture f;
        const QString url = f.direct("4.gif");
        f.load(url);
        // This also replaces the decoder state with a new, empty one, so the empty list below
        // means that the second load did not reach the new decoder.
        f.prefetch = f.make(); // the UI layer is rebuilt
        f.load(url);
        QVERIFY(f.decoder->loads.isEmpty());
        QCOMPARE(&PrefetchedImages::process(), &PrefetchedImages::process()); // one set per process
    }

    // Proxied pictures are warmed in the proxied-media cache and decoded from it; one download.
    void proxiedPicturesAreWarmedInTheCache() {
        Fixture f;
        f.proxy.setAnswer("/api/img/8kun/p.png", {200, QByteArray("png bytes"), "image/png"});
        const QString url = f.proxied("p.png");
        f.load(url);
        QCOMPARE(f.proxy.hits("/api/img/8kun/p.png"), 1);
        const QString local = f.media.cachedLocalUrl(url);
        QVERIFY(local.startsWith("image://proxied/"));
        QCOMPARE(f.decoder->loads, QStringList{local});
        // The picture is remembered under the URL that was asked for, not under the local one,
        // which is why the repeated load below causes neither a download nor a decode.
        QVERIFY(f.prefetch->isImageLoaded(url));
        f.load(url);
        QCOMPARE(f.proxy.hits("/api/img/8kun/p.png"), 1);
        QCOMPARE(f.decoder->loads.size(), 1);
    }

    void aProxiedPictureThatFailsIsNotRemembered() {
        Fixture f;
        f.proxy.setAnswer("/api/img/8kun/gone.png", {404, ""});
        const QString url = f.proxied("gone.png");
        f.load(url);
        QVERIFY(f.decoder->loads.isEmpty()); // nothing to decode
        QVERIFY(!f.prefetch->isImageLoaded(url));
        // The answer changes from 404 to 200 between two loads of the same URL, so success now
        // requires that neither the prefetcher nor the cache has held on to the failure.
        f.proxy.setAnswer("/api/img/8kun/gone.png", {200, QByteArray("back"), "image/png"});
        f.load(url);
        QVERIFY(f.prefetch->isImageLoaded(url));
    }

    // Every post with a media id loads its thumbnail, named after the id with "s.jpg" whatever the
    // file's own extension is. The file itself follows for the picture extensions listed here and
    // is left out for webm, pdf or a missing extension.
    void openingPostMedia_data() {
        QTest::addColumn<QString>("post");
        QTest::addColumn<QStringList>("loads"); // names under the board's media path
        QTest::newRow("jpg: thumbnail and file") << R"({"no":1,"tim":1717000000001,"ext":".jpg"})"
                                                 << QStringList{"1717000000001s.jpg", "1717000000001.jpg"};
        // The extension is recognised regardless of case but kept as written in the URL, so the
        // file is 1717000000002.PNG.
        QTest::newRow("upper-case extension") << R"({"no":1,"tim":1717000000002,"ext":".PNG"})"
                                              << QStringList{"1717000000002s.jpg", "1717000000002.PNG"};
        // The media id is a JSON string here and a number in the other rows; both must give the
        // same kind of file name.
        QTest::newRow("jpeg") << R"({"no":1,"tim":"1717000000003","ext":".jpeg"})"
                              << QStringList{"1717000000003s.jpg", "1717000000003.jpeg"};
        QTest::newRow("gif") << R"({"no":1,"tim":1717000000004,"ext":".gif"})"
                             << QStringList{"1717000000004s.jpg", "1717000000004.gif"};
        QTest::newRow("webp") << R"({"no":1,"tim":1717000000005,"ext":".webp"})"
                              << QStringList{"1717000000005s.jpg", "1717000000005.webp"};
        QTest::newRow("webm: thumbnail only")
            << R"({"no":1,"tim":1717000000006,"ext":".webm"})" << QStringList{"1717000000006s.jpg"};
        QTest::newRow("pdf: thumbnail only")
            << R"({"no":1,"tim":1717000000007,"ext":".pdf"})" << QStringList{"1717000000007s.jpg"};
        QTest::newRow("no extension: thumbnail only")
            << R"({"no":1,"tim":1717000000008})" << QStringList{"1717000000008s.jpg"};
        // File names are built from tim, so without it there is nothing to load, even though the
        // extension is that of a picture.
        QTest::newRow("no media id: nothing") << R"({"no":1,"ext":".jpg"})" << QStringList{};
    }
    void openingPostMedia() {
        QFETCH(QString, post);
        QFETCH(QStringList, loads);
        Fixture f;
        const auto object = boost::json::parse(post.toStdString()).as_object();
        f.prefetch->prefetchOpMedia("g", Post(object));
        QStringList expected;
        for (const QString& name : loads)
            expected << f.direct(name);
        // The lists are compared in order, so the thumbnail has to be requested before the full
        // file.
        QTRY_COMPARE(f.decoder->loads, expected);
    }

    void openingPostFromScript() {
        Fixture f;
        // Script numbers can arrive as doubles, so tim is passed as one. It must turn into the
        // plain digits 1717000000009, since an exponent or a decimal point would end up in the
        // file name.
        f.prefetch->prefetchOpMedia(
            "g", QVariant(QVariantMap{{"no", 1}, {"tim", 1717000000009.0}, {"ext", ".jpg"}}));
        QTRY_COMPARE(f.decoder->loads,
                     (QStringList{f.direct("1717000000009s.jpg"), f.direct("1717000000009.jpg")}));
    }
};

// Starts the tests with a core application and no GUI. The fake decoder stands in for the part
// that would decode pictures, so no window is needed.
QTEST_GUILESS_MAIN(TestPrefetch)
#include "tst_prefetch.moc"
