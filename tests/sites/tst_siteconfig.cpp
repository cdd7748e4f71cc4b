/*
 * Checks the site list and the URL building that rests on it: which sites exist, and how a board,
 * a post or a foreign media address becomes a URL to load. Addresses on a known site's media host
 * are moved under the proxy's img path with the site id as first segment, other web hosts load
 * directly, and forms that are refused give an empty string. The thumbnail, full media and media
 * item checks build on that rewriting, with posts parsed from JSON as input. One constant
 * configuration made from test endpoints serves all the URL checks, so the expected hosts come
 * from there.
 */
#include "sitesfixture.h"

#include "sites/mediaitems.h"
#include "sites/siteconfig.h"
#include "sites/siteregistry.h"

#include <QTest>

class TestSiteConfig : public QObject {
    Q_OBJECT

private slots:
    void registry_data();
    void registry();
    void availability();
    void bases();
    void rewriteMediaUrl_data();
    void rewriteMediaUrl();
    void siteHostInAnySpelling_data();
    void siteHostInAnySpelling();
    void mediaUrls_data();
    void mediaUrls();
    void proxiedMedia_data();
    void proxiedMedia();
    void webUrls();
    void mediaItems();

private:
    // Constant and shared by the checks, so none of them can change the endpoints for a later one.
    // The expected URLs in the tables repeat these endpoints literally and must change together
    // with them.
    const SiteConfig m_config{testEndpoints()};
};

void TestSiteConfig::registry_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("isDefault");

    // The row name is also the expected site id, so renaming a row changes what is tested.
    QTest::newRow("4chan") << 0 << "4chan"
                           << "4CH"
                           << "The original imageboard" << true;
    QTest::newRow("8kun") << 1 << "8kun"
                          << "8K"
                          << "User-created boards" << false;
    QTest::newRow("lainchan") << 2 << "Lainchan"
                              << "LAIN"
                              << "Cyberpunk-themed imageboard" << false;
    QTest::newRow("endchan") << 3 << "Endchan"
                             << "END"
                             << "Decentralized, privacy-focused imageboard" << false;
    QTest::newRow("kohlchan") << 4 << "Kohlchan"
                              << "KOH"
                              << "German-origin imageboard" << false;
    QTest::newRow("2chan") << 5 << "2chan/Futaba"
                           << "2CH"
                           << "Original Japanese Futaba imageboard" << false;
}

void TestSiteConfig::registry() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QFETCH(QString, description);
    QFETCH(bool, isDefault);

    // Checked before at(index), which needs an index within the list. A failed QCOMPARE returns
    // from the function.
    QCOMPARE(siteRegistry().size(), 6);
    const Site& site = siteRegistry().at(index);
    QCOMPARE(site.id, QString::fromUtf8(QTest::currentDataTag()));
    QCOMPARE(site.name, name);
    QCOMPARE(site.shortName, shortName);
    QCOMPARE(site.description, description);
    QCOMPARE(site.isDefault, isDefault);
    // Only the default site posts, archives and groups its boards.
    QCOMPARE(site.features.posting, isDefault);
    QCOMPARE(site.features.archive, isDefault);
    QCOMPARE(site.features.categories, isDefault);
    QVERIFY(isKnownSite(site.id));
    // Compares addresses, not contents: findSite has to point at the registry's own element, and a
    // pointer to a copy would fail.
    QCOMPARE(findSite(site.id), &site);
}

void TestSiteConfig::availability() {
    const auto idsOf = [](const QList<Site>& sites) {
        QStringList ids;
        for (const Site& site : sites)
            ids.append(site.id);
        return ids;
    };
    // Without the flag just the default site is offered; with it, all six come back in registry
    // order.
    QCOMPARE(idsOf(availableSites(false)), QStringList{"4chan"});
    QCOMPARE(idsOf(availableSites(true)),
             (QStringList{"4chan", "8kun", "lainchan", "endchan", "kohlchan", "2chan"}));
    QCOMPARE(defaultSiteId(), QStringLiteral("4chan"));
    // Ids are matched with their letter case, and a null id belongs to no site.
    QVERIFY(!isKnownSite(QStringLiteral("8KUN")));
    QVERIFY(!isKnownSite(QString()));
    QCOMPARE(findSite(QStringLiteral("7chan")), nullptr);
}

void TestSiteConfig::bases() {
    // API and proxy share one base here, so a proxied media URL also starts with the API base. The
    // img segment is what tells the two apart.
    QCOMPARE(m_config.apiBaseUrl(), QStringLiteral("https://proxy.test/api"));
    QCOMPARE(m_config.proxyBaseUrl(), QStringLiteral("https://proxy.test/api"));
    QCOMPARE(m_config.imageBaseUrl(), QStringLiteral("https://i.media.test"));
    QCOMPARE(m_config.staticBaseUrl(), QStringLiteral("https://s.static.test"));
}

void TestSiteConfig::rewriteMediaUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("rewritten");

    const QString img = QStringLiteral("https://proxy.test/api/img/");
    // The site is found by host, and the path carries the site id, not the host:
    // media.128ducks.com becomes 8kun. The rest of the path follows unchanged.
    QTest::newRow("scheme-relative 8kun media host")
        << "//media.128ducks.com/file_store/abc.jpg" << img + "8kun/file_store/abc.jpg";
    // The query string has to survive the move to the proxy.
    QTest::newRow("8kun main host") << "https://8kun.top/b/src/1.png?x=1" << img + "8kun/b/src/1.png?x=1";
    QTest::newRow("http, letter case ignored")
        << "HTTP://LainChan.ORG/a/src/1.png" << img + "lainchan/a/src/1.png";
    QTest::newRow("endchan") << "https://endchan.org/.media/x.png" << img + "endchan/.media/x.png";
    QTest::newRow("kohlchan") << "//kohlchan.net/.media/t_y" << img + "kohlchan/.media/t_y";
    QTest::newRow("2chan second host") << "https://img.2chan.net/b/src/2.jpg" << img + "2chan/b/src/2.jpg";
    QTest::newRow("2chan third host")
        << "http://dat.2chan.net/b/thumb/3s.jpg" << img + "2chan/b/thumb/3s.jpg";
    // A scheme-relative address has no scheme of its own, so https is added. The next row shows
    // that an explicit http is left as it is.
    QTest::newRow("unknown host gets https only") << "//cdn.other.test/x.jpg"
                                                  << "https://cdn.other.test/x.jpg";
    QTest::newRow("unknown host unchanged") << "http://cdn.other.test/x.jpg"
                                            << "http://cdn.other.test/x.jpg";
    // The host must match as a whole. A prefix match would take 8kun.top.example.test for 8kun.top
    // and send it to the proxy.
    QTest::newRow("known host inside a longer host") << "https://8kun.top.example.test/x.jpg"
                                                     << "https://8kun.top.example.test/x.jpg";
    // A site address inside a query is just data; the host of the URL itself decides.
    QTest::newRow("host not at the start") << "https://cdn.test/?u=https://8kun.top/x"
                                           << "https://cdn.test/?u=https://8kun.top/x";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSiteConfig::rewriteMediaUrl() {
    QFETCH(QString, url);
    QFETCH(QString, rewritten);
    QCOMPARE(m_config.rewriteMediaUrl(url), rewritten);
}

void TestSiteConfig::siteHostInAnySpelling_data() {
    // Every form that reaches a site's media host goes through the proxy or is refused (empty):
    // none stays a direct address of the host.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("rewritten");
    const QString img = QStringLiteral("https://proxy.test/api/img/");
    QTest::newRow("explicit default port") << "https://8kun.top:443/b/1.png" << img + "8kun/b/1.png";
    QTest::newRow("http with its default port")
        << "http://lainchan.org:80/a/1.png" << img + "lainchan/a/1.png";
    // The port is compared as a number, so 0443 equals 443 and counts as the https default.
    QTest::newRow("port with a leading zero") << "https://8kun.top:0443/b/1.png" << img + "8kun/b/1.png";
    QTest::newRow("upper case with a trailing dot") << "HTTPS://ENDCHAN.ORG./x.png" << img + "endchan/x.png";
    // %38 is the character 8, so the host has to be decoded before it is looked up.
    QTest::newRow("percent-encoded host") << "https://%38kun.top/b/1.png" << img + "8kun/b/1.png";
    QTest::newRow("encoded dot in the host") << "https://kohlchan%2Enet/x" << img + "kohlchan/x";
    // International host name processing maps full-width letters to their ASCII forms, which makes
    // this endchan.org.
    QTest::newRow("full-width letters")
        << QString::fromUtf8("https://ｅｎｄｃｈａｎ.org/x") << img + "endchan/x";
    // An address without a path still gets the slash after the site id, so the result lies inside
    // the site's folder.
    QTest::newRow("no path") << "https://8kun.top" << img + "8kun/";
    // Dot segments are resolved against the original host first: b is dropped, the surplus steps
    // stop at the root, and /api/auth/token remains. Copied unresolved, they would climb out of
    // img/8kun on the proxy.
    QTest::newRow("dot segments stay inside the site's path")
        << "https://8kun.top/b/../../../api/auth/token" << img + "8kun/api/auth/token";
    // %2e is an encoded dot, so these segments must be resolved like plain ones, leaving /x.
    QTest::newRow("encoded dot segments") << "https://8kun.top/%2e%2e/%2E%2E/x" << img + "8kun/x";
    QTest::newRow("user name") << "https://user@8kun.top/b/1.png"
                               << "";
    QTest::newRow("user and password with the default port") << "https://user:pw@8kun.top:443/b/1.png"
                                                             << "";
    QTest::newRow("empty user information") << "https://@8kun.top/b/1.png"
                                            << "";
    QTest::newRow("scheme-relative with user information") << "//u@media.128ducks.com/x"
                                                           << "";
    // The real host here is cdn.other.test, and the part before the at sign only looks like a
    // site. User information is refused whatever the host is.
    QTest::newRow("site host as user information") << "https://8kun.top@cdn.other.test/x"
                                                   << "";
    // The C++ literal holds one backslash. URL readers disagree on it: some treat it as a slash
    // and see 8kun.top as host, others take the part after the at sign. An address with two
    // readings is refused.
    QTest::newRow("backslash before an at sign") << "https://8kun.top\\@cdn.other.test/x"
                                                 << "";
    QTest::newRow("another port of a site host") << "https://8kun.top:8443/b/1.png"
                                                 << "";
    // A default port belongs to its scheme: 443 is the default for https, so with http it counts
    // as another port and is refused.
    QTest::newRow("https port with http") << "http://8kun.top:443/b/1.png"
                                          << "";
    // With a single slash the strict URL syntax has no host, while browsers still read 8kun.top as
    // one.
    QTest::newRow("host after a single slash") << "https:/8kun.top/x"
                                               << "";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "";
    // A known host does not help when the scheme is not a web scheme.
    QTest::newRow("local file on a site host") << "file://8kun.top/etc/passwd"
                                               << "";
    QTest::newRow("inline document") << "data:image/png;base64,AAAA"
                                     << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
    // There is no base to resolve a relative path against, so it cannot name a host.
    QTest::newRow("relative path") << "b/1.png"
                                   << "";
    // One trailing dot is accepted above, but two leave an empty label in the host name.
    QTest::newRow("invalid host") << "https://8kun.top../x"
                                  << "";
}

void TestSiteConfig::siteHostInAnySpelling() {
    QFETCH(QString, url);
    QFETCH(QString, rewritten);
    QCOMPARE(m_config.rewriteMediaUrl(url), rewritten);
}

void TestSiteConfig::mediaUrls_data() {
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<QString>("full");

    // Without archive URLs the addresses are built from image base, board and media id: the
    // thumbnail adds "s.jpg" whatever the extension, and the full file adds the post's own ext.
    QTest::newRow("4chan video: thumbnail always .jpg") << R"({"tim": 1700000000123, "ext": ".webm"})"
                                                        << "https://i.media.test/wsg/1700000000123s.jpg"
                                                        << "https://i.media.test/wsg/1700000000123.webm";
    QTest::newRow("archive URLs through the proxy")
        << R"({"tim": "9", "ext": ".png", "archive_thumb_url": "//media.128ducks.com/t/9.jpg",
              "archive_file_url": "https://media.128ducks.com/f/9.png"})"
        << "https://proxy.test/api/img/8kun/t/9.jpg"
        << "https://proxy.test/api/img/8kun/f/9.png";
    // The two addresses are chosen independently: the thumbnail comes from the archive, while the
    // full file, having no archive URL, falls back to the image host.
    QTest::newRow("archive URL on another host loads directly")
        << R"({"tim": "9", "ext": ".png", "archive_thumb_url": "//cdn.other.test/9s.jpg"})"
        << "https://cdn.other.test/9s.jpg"
        << "https://i.media.test/wsg/9.png";
    // A refused archive URL ends in an empty result. It does not fall back to the address built
    // from the media id, although tim and ext are present.
    QTest::newRow("refused archive URLs: no media")
        << R"({"tim": "9", "ext": ".png", "archive_thumb_url": "file:///etc/passwd",
              "archive_file_url": "https://user@media.128ducks.com/f/9.png"})"
        << ""
        << "";
    // The slashes of the id are encoded as %2F, so "../../x" stays one segment below wsg and its
    // dots have no effect as path steps.
    QTest::newRow("media id cannot leave its path segment") << R"({"tim": "../../x", "ext": ".png"})"
                                                            << "https://i.media.test/wsg/..%2F..%2Fxs.jpg"
                                                            << "https://i.media.test/wsg/..%2F..%2Fx.png";
}

void TestSiteConfig::mediaUrls() {
    QFETCH(QString, post);
    QFETCH(QString, thumbnail);
    QFETCH(QString, full);
    const Post record = postFromJson(post.toStdString());
    // The board is fixed, which is why "wsg" appears in the expected image host URLs.
    const QString board = QStringLiteral("wsg");
    QCOMPARE(m_config.thumbnailUrl(board, record.tim(), record.archiveThumbUrl()), thumbnail);
    QCOMPARE(m_config.fullMediaUrl(board, record.tim(), record.ext(), record.archiveFileUrl()), full);
}

void TestSiteConfig::proxiedMedia_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("proxied");

    QTest::newRow("proxy media") << "https://proxy.test/api/img/8kun/a.jpg" << true;
    // Being on the proxy is not enough: the address must lie under its img path, so API documents
    // do not count as media.
    QTest::newRow("proxy API document") << "https://proxy.test/api/boards.json" << false;
    QTest::newRow("4chan media") << "https://i.media.test/g/1.jpg" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSiteConfig::proxiedMedia() {
    QFETCH(QString, url);
    QFETCH(bool, proxied);
    QCOMPARE(m_config.isProxiedMediaUrl(url), proxied);
    // Every rewritten URL is one the media resolver recognises as proxied.
    QVERIFY(m_config.isProxiedMediaUrl(m_config.rewriteMediaUrl(QStringLiteral("//endchan.org/x.png"))));
}

void TestSiteConfig::webUrls() {
    QCOMPARE(m_config.threadWebUrl(QStringLiteral("g"), 123),
             QStringLiteral("https://boards.pages.test/g/thread/123"));
    QCOMPARE(m_config.postWebUrl(QStringLiteral("g"), 123, 456),
             QStringLiteral("https://boards.pages.test/g/thread/123#p456"));
}

void TestSiteConfig::mediaItems() {
    // Post 1 has live media. Post 2 has no file and post 3 is marked deleted, so both are left
    // out. Post 4 has a text id and an archive URL for its full file.
    const QList<Post> posts = postsFromJson(R"([
        {"no": 1, "tim": 100, "ext": ".webm", "filename": "clip", "w": 640, "h": 360, "fsize": 2048},
        {"no": 2, "com": "no file"},
        {"no": 3, "tim": 300, "ext": ".png", "filedeleted": 1},
        {"no": 4, "tim": "400", "ext": ".gif", "archive_file_url": "//endchan.org/.media/400.gif"}
    ])");
    const QList<MediaItem> items = mediaItemsOf(posts, QStringLiteral("wsg"), m_config);
    // Has to come before the indexing below: when the count is wrong, QCOMPARE returns and
    // items[0] and items[1] are not touched.
    QCOMPARE(items.size(), 2);

    const MediaItem& clip = items[0];
    QCOMPARE(clip.post.no(), 1);
    QCOMPARE(clip.url, QStringLiteral("https://i.media.test/wsg/100.webm"));
    QCOMPARE(clip.thumbnailUrl, QStringLiteral("https://i.media.test/wsg/100s.jpg"));
    QCOMPARE(clip.type, QStringLiteral("video"));
    QCOMPARE(clip.boardId, QStringLiteral("wsg"));
    QCOMPARE(clip.filename, QStringLiteral("clip"));
    QCOMPARE(clip.width, 640);
    QCOMPARE(clip.height, 360);
    QCOMPARE(clip.fileSize, 2048);

    // Items are numbered without the skipped posts, so the second item belongs to post 4. The
    // order of the posts is kept.
    QCOMPARE(items[1].post.no(), 4);
    QCOMPARE(items[1].type, QStringLiteral("gif"));
    // The item's address went through the archive rule and the proxy rewriting, not through the
    // image host.
    QCOMPARE(items[1].url, QStringLiteral("https://proxy.test/api/img/endchan/.media/400.gif"));
}

QTEST_GUILESS_MAIN(TestSiteConfig)
#include "tst_siteconfig.moc"
