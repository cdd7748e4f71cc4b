// The filter-watcher store "ostrivane-filter-watcher-v1": its actions and limits, what it saves and
// what survives a restart in a real app-data file, and scans against a loopback proxy (and once
// against the sample proxy itself): one request per board, hits in order and de-duplicated, the caps,
// notifications only for new hits, failing boards and invalid patterns, one scan at a time, and a
// window closed in the middle of a scan.
#include "filterwatchertesthelpers.h"

#include "ui/library/filterwatcher/watchmatchlistmodel.h"
#include "ui/library/filterwatcher/watchrulelistmodel.h"
#include "ui/settings/settingsstore.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace watchtest;
using librarytest::dump;

namespace {

QStringList hitKeys(const FilterWatcherStore& store) {
    QStringList keys;
    for (const WatchMatch& hit : store.matchList())
        keys.append(hit.boardId + u'/' + QString::number(hit.threadNo));
    return keys;
}

QStringList ids(const QList<WatchRule>& rules) {
    QStringList list;
    for (const WatchRule& rule : rules)
        list.append(rule.id);
    return list;
}

QStringList modelColumn(const QAbstractItemModel& model, int role) {
    QStringList column;
    for (int row = 0; row < model.rowCount(); ++row)
        column.append(model.data(model.index(row, 0), role).toString());
    return column;
}

QStringList boardsOf(const char* prefix, int count) {
    QStringList boards;
    for (int i = 0; i < count; ++i)
        boards.append(QString::fromLatin1(prefix) + QString::number(i));
    return boards;
}

} // namespace

class TstFilterWatcherStore : public QObject {
    Q_OBJECT

private slots:
    void addPattern();
    void atMostTwentyRules();
    void renameToggleRemove();
    void inboxActions();
    void savedStateAndRestart();
    void modelsFollowTheStore();

    void scanRequestsEachBoardOnceAndOrdersHits();
    void scanReadsSiteAndModeFromSettings();
    void threadIsReportedOnceAcrossRestarts();
    void reportedKeysFollowTheCatalogsAndRules();
    void inboxOfAnOlderFileCountsAsReported();
    void inboxHoldsAtMost200AndSaves50();
    void notificationsOnlyForNewHits_data();
    void notificationsOnlyForNewHits();
    void noNotificationWithoutServiceOrPermission();
    void failingBoardsAmongGoodOnes();
    void invalidPatternNeverHitsNorStopsTheScan();
    void scanWithoutEnabledRuleChangesNothing();
    void oneScanAtATime();
    void ruleRemovedDuringScan();
    void windowClosedDuringScanLosesNothing();
    void scanAgainstTheSampleProxy();
};

void TstFilterWatcherStore::addPattern() {
    Watch watch;
    QSignalSpy changed(watch.store.get(), &FilterWatcherStore::patternsChanged);
    const QStringList twelve = boardsOf("b", 12);
    watch->addPattern(" rust|go ", twelve, "  Systems  ");
    watch->addPattern("linux", {"g"}, "   ");
    watch->addPattern("bsd", {"g"});
    QCOMPARE(changed.size(), 3);
    QCOMPARE(watch->patternCount(), 3);

    const WatchRule first = watch->rules().at(0);
    QCOMPARE(first.name, std::optional<QString>("Systems"));
    QCOMPARE(first.pattern, QStringLiteral(" rust|go ")); // as passed
    QCOMPARE(first.boards, twelve.mid(0, 10));
    QVERIFY(first.enabled);
    QCOMPARE(first.createdAt, watch.clock.now);
    QCOMPARE(first.matchCount, 0);
    QVERIFY(!first.lastMatchAt.has_value());
    // The time in base 36, then 6 random base-36 characters.
    const QString stamp = QString::number(watch.clock.now, 36);
    QVERIFY(first.id.startsWith(stamp));
    QCOMPARE(first.id.size(), stamp.size() + 6);
    QVERIFY(QRegularExpression("^[0-9a-z]+$").match(first.id).hasMatch());
    QVERIFY(first.id != watch->rules().at(1).id);
    QVERIFY(!watch->rules().at(1).name.has_value());
    QVERIFY(!watch->rules().at(2).name.has_value());
    QVERIFY(watch->hasEnabledPattern());

    // The saved record: fields in table order, no name when there is none.
    QCOMPARE(
        dump(watch->rules().at(1).toJson()),
        R"({"id":")" + watch->rules().at(1).id.toStdString() +
            R"(","pattern":"linux","boards":["g"],"enabled":true,"createdAt":1700000000000,"matchCount":0})");
}

void TstFilterWatcherStore::atMostTwentyRules() {
    Watch watch;
    for (int i = 0; i < 20; ++i)
        watch->addPattern(QString::number(i), {"g"});
    QSignalSpy changed(watch.store.get(), &FilterWatcherStore::patternsChanged);
    watch->addPattern("twenty-first", {"g"}, "more");
    QCOMPARE(watch->patternCount(), 20);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(watch->rules().last().pattern, QStringLiteral("19"));
}

void TstFilterWatcherStore::renameToggleRemove() {
    Watch watch;
    watch->addPattern("a", {"g"});
    watch->addPattern("b", {"v"}, "Bee");
    const QString a = watch->rules().at(0).id;
    const QString b = watch->rules().at(1).id;

    watch->renamePattern(a, "  Alpha  ");
    QCOMPARE(watch->rules().at(0).name, std::optional<QString>("Alpha"));
    watch->renamePattern(b, "   ");
    QVERIFY(!watch->rules().at(1).name.has_value());
    watch->renamePattern("unknown", "x");

    watch->togglePattern(a);
    QVERIFY(!watch->rules().at(0).enabled);
    QVERIFY(watch->hasEnabledPattern());
    watch->togglePattern(b);
    QVERIFY(!watch->hasEnabledPattern());
    watch->togglePattern(a);
    QVERIFY(watch->rules().at(0).enabled);

    watch->removePattern(a);
    QCOMPARE(ids(watch->rules()), QStringList{b});
    watch->removePattern("unknown");
    QCOMPARE(watch->patternCount(), 1);
}

void TstFilterWatcherStore::inboxActions() {
    Watch watch;
    watch.answer("g", {op(1, "one", "x"), op(2, "two", "x"), op(3, "three", "x")});
    watch->addPattern("x", {"g"});
    watch.scan();
    QCOMPARE(watch->matchCount(), 3);
    QCOMPARE(watch->unseenCount(), 3);

    QSignalSpy changed(watch.store.get(), &FilterWatcherStore::matchesChanged);
    watch->markMatchSeen(watch->matchList().at(1).id);
    QCOMPARE(watch->unseenCount(), 2);
    QVERIFY(watch->matchList().at(1).seen);
    watch->markMatchSeen(watch->matchList().at(1).id); // already seen: no change
    QCOMPARE(changed.size(), 1);
    watch->markAllSeen();
    QCOMPARE(watch->unseenCount(), 0);
    QCOMPARE(changed.size(), 2);

    // Removing the rule leaves its hits.
    watch->removePattern(watch->rules().first().id);
    QCOMPARE(watch->matchCount(), 3);
    watch->clearMatches();
    QCOMPARE(watch->matchCount(), 0);
    QCOMPARE(changed.size(), 3); // removing a rule changes no hit
}

void TstFilterWatcherStore::savedStateAndRestart() {
    Watch watch;
    QByteArrayList posts;
    for (int i = 1; i <= 60; ++i)
        posts.append(op(i, "match " + QByteArray::number(i), {}));
    watch.answer("g", posts);
    watch->addPattern("match", {"g"}, "All");
    watch.clock.now += 5000;
    watch.scan();
    QCOMPARE(watch->matchCount(), 60);
    QCOMPARE(watch->lastScanAt(), watch.clock.now);

    // Saved: the rules whole, the 50 newest hits, lastScanAt; never `scanning`.
    const boost::json::object saved = watch.saved();
    QCOMPARE(filetest::keysOf(saved),
             (QStringList{"patterns", "matches", "lastScanAt", "reportedMatchKeys"}));
    QCOMPARE(saved.at("patterns").as_array().size(), 1u);
    QCOMPARE(saved.at("matches").as_array().size(), 50u);
    QCOMPARE(saved.at("lastScanAt").as_int64(), watch.clock.now);
    const auto& firstHit = saved.at("matches").as_array().at(0).as_object();
    QCOMPARE(filetest::keysOf(firstHit), (QStringList{"id", "patternId", "boardId", "threadNo", "subject",
                                                      "snippet", "matchedAt", "seen"}));
    const auto& rule = saved.at("patterns").as_array().at(0).as_object();
    QCOMPARE(filetest::keysOf(rule), (QStringList{"id", "name", "pattern", "boards", "enabled", "createdAt",
                                                  "matchCount", "lastMatchAt"}));
    QCOMPARE(rule.at("matchCount").as_int64(), 60);

    const QList<WatchMatch> newest = watch->matchList().mid(0, 50);
    const QList<WatchRule> rules = watch->rules();
    const qint64 lastScan = watch->lastScanAt();
    const QSet<QString> reported = watch->reportedMatchKeys();
    QCOMPARE(saved.at("reportedMatchKeys").as_array().size(), 60u);
    watch.restart();
    QCOMPARE(watch->rules(), rules);
    QCOMPARE(watch->matchList(), newest);
    QCOMPARE(watch->lastScanAt(), lastScan);
    QVERIFY(!watch->scanning());
    QCOMPARE(watch->reportedMatchKeys(), reported);
}

void TstFilterWatcherStore::modelsFollowTheStore() {
    Watch watch;
    QAbstractItemModelTester rulesTester(watch->patternsModel());
    QAbstractItemModelTester matchesTester(watch->matchesModel());
    watch.answer("g",
                 {op(7, "Rust &amp; friends", "body"), op(8, {}, "only a <b>comment</b>", "1700000000123")});
    watch->addPattern("rust|comment", {"g", "v"}, "Langs");
    watch.scan();

    const auto* rules = watch->patternsModel();
    QCOMPARE(modelColumn(*rules, WatchRuleListModel::PatternLabelRole), QStringList{"/rust|comment/i"});
    QCOMPARE(modelColumn(*rules, WatchRuleListModel::DetailsRole), QStringList{"/g/, /v/ · 2 matches"});
    QCOMPARE(modelColumn(*rules, WatchRuleListModel::StatusTextRole), QStringList{"Active"});
    QCOMPARE(modelColumn(*rules, WatchRuleListModel::NameTextRole), QStringList{"Langs"});

    const auto* matches = watch->matchesModel();
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::BoardLabelRole), (QStringList{"/g/", "/g/"}));
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::ThreadLabelRole), (QStringList{"No.7", "No.8"}));
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::LinkPathRole),
             (QStringList{"/board/g/thread/7", "/board/g/thread/8"}));
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::HeadlineRole),
             (QStringList{"Rust & friends", "only a comment"}));
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::RuleLabelRole), (QStringList{"Langs", "Langs"}));
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::TimeTextRole), (QStringList{"just now", "just now"}));
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::ThumbnailUrlRole),
             (QStringList{"", watch.sites.imageBaseUrl() + "/g/1700000000123s.jpg"}));

    // A new hit goes in at the top without a reset; the rule tag follows renames and removal.
    QSignalSpy reset(matches, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(matches, &QAbstractItemModel::rowsInserted);
    watch.answer("g", {op(9, "rust again", {}), op(7, "Rust &amp; friends", "body")});
    watch.scan();
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::ThreadLabelRole),
             (QStringList{"No.9", "No.7", "No.8"}));
    QCOMPARE(inserted.size(), 1);
    watch->renamePattern(watch->rules().first().id, "");
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::RuleLabelRole).first(),
             QStringLiteral("rust|comment"));
    watch->removePattern(watch->rules().first().id);
    QCOMPARE(modelColumn(*matches, WatchMatchListModel::RuleLabelRole), (QStringList{"", "", ""}));
    QCOMPARE(reset.size(), 0);
}

// Two enabled rules on /g/ and on /g/ + /v/ (and a disabled one on /x/): g and v are requested once
// each; hits come in board order, then catalog order, then rule order.
void TstFilterWatcherStore::scanRequestsEachBoardOnceAndOrdersHits() {
    Watch watch;
    watch.answer("g", {op(10, "Rust release", "notes"), op(11, "weather", "sunny"),
                       op(12, {}, "i use linux &amp; rust", "1700000000999")});
    watch.answer("v", {op(20, "Linux gaming", {})});
    watch->addPattern("rust", {"g"}, "Rust");
    watch->addPattern("linux|rust", {"g", "v"});
    watch->addPattern("anything", {"x"});
    watch->togglePattern(watch->rules().at(2).id);
    QSignalSpy scanning(watch.store.get(), &FilterWatcherStore::scanningChanged);
    watch.clock.now += 1000;
    watch.scan();

    QCOMPARE(watch.proxy.hits(catalogPath("g")), 1);
    QCOMPARE(watch.proxy.hits(catalogPath("v")), 1);
    QCOMPARE(watch.proxy.hits(catalogPath("x")), 0);
    QCOMPARE(scanning.size(), 2);
    QVERIFY(!watch->scanning());
    QCOMPARE(hitKeys(*watch.store), (QStringList{"g/10", "g/10", "g/12", "g/12", "v/20"}));
    const QString rust = watch->rules().at(0).id;
    const QString linux = watch->rules().at(1).id;
    QStringList patternIds;
    for (const WatchMatch& hit : watch->matchList())
        patternIds.append(hit.patternId);
    QCOMPARE(patternIds, (QStringList{rust, linux, rust, linux, linux}));

    const WatchMatch& withMedia = watch->matchList().at(2);
    QCOMPARE(withMedia.subject, QString());
    QCOMPARE(withMedia.snippet, QStringLiteral("i use linux & rust"));
    QCOMPARE(withMedia.thumbnailUrl,
             std::optional<QString>(watch.sites.imageBaseUrl() + "/g/1700000000999s.jpg"));
    QCOMPARE(withMedia.matchedAt, watch.clock.now);
    QVERIFY(!withMedia.seen);
    QVERIFY(!watch->matchList().at(0).thumbnailUrl.has_value());
    QCOMPARE(watch->matchList().at(0).subject, QStringLiteral("Rust release"));

    QCOMPARE(watch->rules().at(0).matchCount, 2);
    QCOMPARE(watch->rules().at(0).lastMatchAt, std::optional<qint64>(watch.clock.now));
    QCOMPARE(watch->rules().at(1).matchCount, 3);
    QCOMPARE(watch->rules().at(2).matchCount, 0);
    QVERIFY(!watch->rules().at(2).lastMatchAt.has_value());
    QCOMPARE(watch->lastScanAt(), watch.clock.now);
    QCOMPARE(watch->reportedMatchKeys(), (QSet<QString>{rust + ":g:10", linux + ":g:10", rust + ":g:12",
                                                        linux + ":g:12", linux + ":v:20"}));

    // The snippet is the first 120 characters of the comment's plain text.
    watch.answer("g", {op(30, {}, "rust " + QByteArray(200, 'x'))});
    watch.scan();
    QCOMPARE(watch->matchList().first().snippet, QStringLiteral("rust ") + QString(115, u'x'));
}

void TstFilterWatcherStore::scanReadsSiteAndModeFromSettings() {
    Watch watch;
    SettingsStore settings(nullptr);
    QVERIFY(librarytest::waitLoaded(settings));
    settings.setShowNsfw(true);
    settings.setSelectedSource("8kun");
    FilterWatcherServices services = watch->services();
    services.settings = &settings;
    FilterWatcherStore store(nullptr, services, nullptr, watch.clock.function());
    QVERIFY(librarytest::waitLoaded(store));
    watch.proxy.setAnswer("/api/catalog", {200, catalog({op(5, "tech news", {})})});
    store.addPattern("news", {"tech"});
    QCoro::waitFor(store.scanAllTask());
    QCOMPARE(watch.proxy.hits("/api/catalog"), 1);
    QCOMPARE(watch.proxy.lastQuery("/api/catalog"), QStringLiteral("board=tech&mode=minimal&source=8kun"));
    QCOMPARE(hitKeys(store), QStringList{"tech/5"});
}

void TstFilterWatcherStore::threadIsReportedOnceAcrossRestarts() {
    Watch watch;
    watch.answer("g", {op(1, "rust one", {}), op(2, "rust two", {})});
    watch->addPattern("rust", {"g"});
    watch.scan();
    QCOMPARE(watch->matchCount(), 2);
    QCOMPARE(watch.notifier.shown.size(), 1);

    // The same catalog again: nothing new, but the scan completes.
    watch.clock.now += 120000;
    watch.scan();
    QCOMPARE(watch->matchCount(), 2);
    QCOMPARE(watch.notifier.shown.size(), 1);
    QCOMPARE(watch->lastScanAt(), watch.clock.now);
    QCOMPARE(watch->rules().first().matchCount, 2);

    // A new run of the program over the same file, its first scan asked for at once (as the shell
    // does when it starts), before the store has read the file: nothing is reported again.
    watch.restart(false);
    QVERIFY(!watch->isLoadFinished());
    watch.scan();
    QVERIFY(watch->isLoadFinished());
    QCOMPARE(hitKeys(*watch.store), (QStringList{"g/1", "g/2"}));
    QCOMPARE(watch.notifier.shown.size(), 1);
    QCOMPARE(watch->rules().first().matchCount, 2);

    // Only the thread not seen before is new, in this run and the next.
    watch.answer("g", {op(3, "rust three", {}), op(1, "rust one", {}), op(2, "rust two", {})});
    watch.scan();
    QCOMPARE(hitKeys(*watch.store), (QStringList{"g/3", "g/1", "g/2"}));
    QCOMPARE(watch.notifier.shown.size(), 2);
    QCOMPARE(watch.notifier.shown.last().first, QStringLiteral("Saved search hit: /g/"));
    watch.restart();
    watch.scan();
    QCOMPARE(hitKeys(*watch.store), (QStringList{"g/3", "g/1", "g/2"}));
    QCOMPARE(watch.notifier.shown.size(), 2);
    QCOMPARE(watch->rules().first().matchCount, 3);
}

// The saved keys stay bounded: a thread that has left a catalog read successfully takes its keys
// along; a board that failed or answered an empty catalog keeps them; a removed rule takes its own.
void TstFilterWatcherStore::reportedKeysFollowTheCatalogsAndRules() {
    Watch watch;
    watch.answer("g", {op(1, "rust", {}), op(2, "rust", {})});
    watch.answer("v", {op(3, "rust", {})});
    watch->addPattern("rust", {"g", "v"});
    watch->addPattern("other", {"g"});
    const QString rust = watch->rules().first().id;
    watch.scan();
    QCOMPARE(watch->reportedMatchKeys(), (QSet<QString>{rust + ":g:1", rust + ":g:2", rust + ":v:3"}));

    watch.answer("g", {op(2, "rust", {})});
    watch.proxy.setAnswer(catalogPath("v"), {503, "{}"});
    watch.scan();
    QCOMPARE(watch->reportedMatchKeys(), (QSet<QString>{rust + ":g:2", rust + ":v:3"}));
    watch.answer("g", {});
    watch.scan();
    QCOMPARE(watch->reportedMatchKeys(), (QSet<QString>{rust + ":g:2", rust + ":v:3"}));
    QCOMPARE(dump(watch.saved().at("reportedMatchKeys")),
             R"([")" + rust.toStdString() + R"(:g:2",")" + rust.toStdString() + R"(:v:3"])");

    watch->removePattern(rust);
    QVERIFY(watch->reportedMatchKeys().isEmpty());
    QCOMPARE(dump(watch.saved().at("reportedMatchKeys")), "[]");
}

// A file saved before the keys were kept: the hits of its inbox are not reported again.
void TstFilterWatcherStore::inboxOfAnOlderFileCountsAsReported() {
    Watch watch;
    watch.close();
    QVERIFY(librarytest::seed(
        watch.dir, FilterWatcherStore::storeName,
        R"({"patterns":[{"id":"r1","pattern":"rust","boards":["g"],"enabled":true,"createdAt":1,"matchCount":1}],)"
        R"("matches":[{"id":"h1","patternId":"r1","boardId":"g","threadNo":7,"subject":"rust","snippet":"",)"
        R"("matchedAt":1,"seen":true}],"lastScanAt":1})"));
    watch.open();
    watch.answer("g", {op(7, "rust", {}), op(8, "rust", {})});
    watch.scan();
    QCOMPARE(hitKeys(*watch.store), (QStringList{"g/8", "g/7"}));
    QCOMPARE(watch.notifier.shown.size(), 1);
    QCOMPARE(watch.notifier.shown.first().first, QStringLiteral("Saved search hit: /g/"));
}

void TstFilterWatcherStore::inboxHoldsAtMost200AndSaves50() {
    Watch watch;
    QByteArrayList g;
    QByteArrayList v;
    for (int i = 0; i < 150; ++i) {
        g.append(op(1000 + i, "hit", {}));
        v.append(op(2000 + i, "hit", {}));
    }
    watch.answer("g", g);
    watch.answer("v", v);
    watch->addPattern("hit", {"g", "v"});
    watch.scan();
    // 300 new hits: the first 200 found are kept.
    QCOMPARE(watch->matchCount(), 200);
    QCOMPARE(watch->matchList().first().threadNo, 1000);
    QCOMPARE(watch->matchList().last().threadNo, 2049);
    QCOMPARE(watch->rules().first().matchCount, 300);
    QCOMPARE(watch.notifier.shown.last().first, QStringLiteral("300 saved search hits"));
    QCOMPARE(watch.saved().at("matches").as_array().size(), 50u);

    // New hits go first and push the oldest out.
    watch.answer("g", {op(999, "hit", {})});
    watch.scan();
    QCOMPARE(watch->matchCount(), 200);
    QCOMPARE(watch->matchList().first().threadNo, 999);
    QCOMPARE(watch->matchList().last().threadNo, 2048);

    watch.restart();
    QCOMPARE(watch->matchCount(), 50);
    QCOMPARE(watch->matchList().first().threadNo, 999);
}

void TstFilterWatcherStore::notificationsOnlyForNewHits_data() {
    QTest::addColumn<QByteArrayList>("gPosts");
    QTest::addColumn<QByteArrayList>("vPosts");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    // Rules: "Rusty" /rust/ on g, and the unnamed /linux/ on g and v.
    QTest::newRow("one hit") << QByteArrayList{op(5, "rust", {})} << QByteArrayList{}
                             << "Saved search hit: /g/"
                             << "Rusty matched No.5";
    QTest::newRow("one hit of an unnamed rule")
        << QByteArrayList{} << QByteArrayList{op(6, "linux", {})} << "Saved search hit: /v/"
        << "linux matched No.6";
    QTest::newRow("three hits from two rules") << QByteArrayList{op(7, "rust and linux", {})}
                                               << QByteArrayList{op(8, "linux", {})} << "3 saved search hits"
                                               << "Rusty matched No.7";
    QTest::newRow("no hit") << QByteArrayList{op(9, "weather", {})} << QByteArrayList{} << QString()
                            << QString();
}

void TstFilterWatcherStore::notificationsOnlyForNewHits() {
    QFETCH(QByteArrayList, gPosts);
    QFETCH(QByteArrayList, vPosts);
    QFETCH(QString, title);
    QFETCH(QString, body);
    Watch watch;
    watch.answer("g", gPosts);
    watch.answer("v", vPosts);
    watch->addPattern("rust", {"g"}, "Rusty");
    watch->addPattern("linux", {"g", "v"});
    watch.scan();
    if (title.isEmpty()) {
        QVERIFY(watch.notifier.shown.isEmpty());
    } else {
        QCOMPARE(watch.notifier.shown.size(), 1);
        QCOMPARE(watch.notifier.shown.first().first, title);
        QCOMPARE(watch.notifier.shown.first().second, body);
    }
    // The same hits again are not new: nothing more is shown.
    watch.scan();
    QCOMPARE(watch.notifier.shown.size(), title.isEmpty() ? 0 : 1);

    // The body names a rule only when it existed as the scan started.
    const WatchMatch gone{"id", "removed", "g", 42, {}, {}, {}, 0, false};
    QCOMPARE(FilterWatcherStore::notificationBody({gone}, watch->rules()), QStringLiteral("Matched No.42"));
}

void TstFilterWatcherStore::noNotificationWithoutServiceOrPermission() {
    for (const auto& [available, permitted] : {std::pair{false, false}, std::pair{true, false}}) {
        Watch watch;
        watch.notifier.isAvailable = available;
        watch.notifier.isPermitted = permitted;
        watch.answer("g", {op(1, "rust", {})});
        watch->addPattern("rust", {"g"});
        watch.scan();
        QVERIFY(watch.notifier.shown.isEmpty());
        QCOMPARE(watch->matchCount(), 1); // the scan works all the same
    }
    // Without any notifier as well.
    Watch bare;
    bare.close();
    bare.storeNotifier = nullptr;
    bare.open();
    bare.answer("g", {op(1, "rust", {})});
    bare->addPattern("rust", {"g"});
    bare.scan();
    QCOMPARE(bare->matchCount(), 1);
}

// Boards that answer 503, 404, a document that is not a catalog, or nothing usable are skipped; the
// boards around them are scanned.
void TstFilterWatcherStore::failingBoardsAmongGoodOnes() {
    Watch watch;
    watch.answer("a", {op(1, "rust a", {})});
    watch.proxy.setAnswer(catalogPath("down"), {503, "{}"});
    watch.proxy.setAnswer(catalogPath("junk"), {200, "<html>not json</html>", "text/html"});
    watch.answer("z", {op(2, "rust z", {})});
    watch->addPattern("rust", {"a", "down", "missing", "junk", "z"});
    watch.scan();
    for (const char* board : {"a", "down", "missing", "junk", "z"})
        QCOMPARE(watch.proxy.hits(catalogPath(board)), 1);
    QCOMPARE(hitKeys(*watch.store), (QStringList{"a/1", "z/2"}));
    QVERIFY(!watch->scanning());
    QVERIFY(watch->lastScanAt() > 0);

    // Every board failing is a scan without hits: it completes.
    Watch allDown;
    allDown.proxy.setAnswer(catalogPath("down"), {503, "{}"});
    allDown->addPattern("rust", {"down"});
    allDown.clock.now += 10;
    allDown.scan();
    QCOMPARE(allDown->matchCount(), 0);
    QCOMPARE(allDown->lastScanAt(), allDown.clock.now);
}

void TstFilterWatcherStore::invalidPatternNeverHitsNorStopsTheScan() {
    Watch watch;
    watch.answer("g", {op(1, "(", "("), op(2, "rust", {})});
    watch->addPattern("(", {"g"}, "Broken");
    watch->addPattern("rust", {"g"});
    watch.scan();
    QCOMPARE(hitKeys(*watch.store), QStringList{"g/2"});
    // Its keys are not recorded: it is tried again on later scans (and still finds nothing).
    const QString broken = watch->rules().first().id;
    for (const QString& key : watch->reportedMatchKeys())
        QVERIFY(!key.startsWith(broken));
    watch.scan();
    QCOMPARE(watch->rules().first().matchCount, 0);

    // A pathological expression is bounded like a content filter's: no hit, the scan completes.
    Watch slow;
    slow.answer("g", {op(1, {}, QByteArray(40, 'a') + "!"), op(2, "fine", {})});
    slow->addPattern("(a+)+$", {"g"});
    slow->addPattern("fine", {"g"});
    slow.scan();
    QCOMPARE(hitKeys(*slow.store), QStringList{"g/2"});

    // It is switched off from then on, and its row says so until it is switched on again.
    const auto switchedOff = [&slow](int row) {
        return slow->patternsModel()->index(row).data(WatchRuleListModel::SwitchedOffRole).toBool();
    };
    QTRY_VERIFY(switchedOff(0));
    QVERIFY(!switchedOff(1));
    slow->resumePattern(slow->rules().first().id);
    QVERIFY(!switchedOff(0));
}

void TstFilterWatcherStore::scanWithoutEnabledRuleChangesNothing() {
    Watch watch;
    watch.answer("g", {op(1, "rust", {})});
    QSignalSpy scanning(watch.store.get(), &FilterWatcherStore::scanningChanged);
    watch.scan(); // no rule at all
    watch->addPattern("rust", {"g"});
    watch->togglePattern(watch->rules().first().id);
    const int saves = watch->savesIssued();
    watch.scan(); // only a disabled rule
    QCOMPARE(scanning.size(), 0);
    QCOMPARE(watch.proxy.hits(catalogPath("g")), 0);
    QCOMPARE(watch->lastScanAt(), 0);
    QCOMPARE(watch->savesIssued(), saves);
}

void TstFilterWatcherStore::oneScanAtATime() {
    Watch watch;
    watch.answer("g", {op(1, "rust", {})});
    watch->addPattern("rust", {"g"});
    watch.proxy.holdAnswers(true);
    auto first = watch->scanAllTask();
    QVERIFY(watch->scanning());
    QTRY_COMPARE(watch.proxy.hits(catalogPath("g")), 1);
    QCoro::waitFor(watch->scanAllTask()); // returns at once
    watch->scanAll();
    QTest::qWait(50);
    QCOMPARE(watch.proxy.hits(catalogPath("g")), 1);
    QVERIFY(watch->scanning());
    watch.proxy.release();
    QCoro::waitFor(first);
    QVERIFY(!watch->scanning());
    QCOMPARE(watch->matchCount(), 1);
}

// A rule removed while its scan runs: its hits still arrive (the inbox keeps hits of removed rules)
// and the notification names it from the rules as they were at the start.
void TstFilterWatcherStore::ruleRemovedDuringScan() {
    Watch watch;
    watch.answer("g", {op(1, "rust", {})});
    watch->addPattern("rust", {"g"}, "Rusty");
    watch->addPattern("other", {"g"});
    watch.proxy.holdAnswers(true);
    auto scan = watch->scanAllTask();
    QTRY_COMPARE(watch.proxy.hits(catalogPath("g")), 1);
    watch->removePattern(watch->rules().first().id);
    watch.proxy.release();
    QCoro::waitFor(scan);
    QCOMPARE(watch->matchCount(), 1);
    QCOMPARE(watch.notifier.shown.first().second, QStringLiteral("Rusty matched No.1"));
    QCOMPARE(watch->rules().first().matchCount, 0);
    QCOMPARE(watch->matchesModel()->data(watch->matchesModel()->index(0), WatchMatchListModel::RuleLabelRole),
             QVariant(QString()));
}

// The window closes while the catalogs are on their way: the UI layer (and the store) goes, the files
// are flushed, and the answers arriving later touch nothing. Everything saved before is there on the
// next start, also a change made during the scan.
void TstFilterWatcherStore::windowClosedDuringScanLosesNothing() {
    Watch watch;
    watch.answer("g", {op(1, "rust", {})});
    watch->addPattern("rust", {"g"}, "Kept");
    watch.scan();
    QCOMPARE(watch->matchCount(), 1);
    const qint64 lastScan = watch->lastScanAt();

    watch.answer("g", {op(2, "rust", {}), op(1, "rust", {})});
    watch.proxy.holdAnswers(true);
    watch.clock.now += 60000;
    auto scan = watch->scanAllTask();
    QTRY_COMPARE(watch.proxy.hits(catalogPath("g")), 2);
    watch->addPattern("added meanwhile", {"v"});
    watch->markAllSeen();
    watch.close();
    watch.proxy.release();
    QTRY_VERIFY(scan.isReady());

    watch.open();
    QCOMPARE(watch->patternCount(), 2);
    QCOMPARE(watch->rules().at(1).pattern, QStringLiteral("added meanwhile"));
    QCOMPARE(hitKeys(*watch.store), QStringList{"g/1"});
    QVERIFY(watch->matchList().first().seen);
    QCOMPARE(watch->lastScanAt(), lastScan);
    QVERIFY(!watch->scanning());
}

// The real sample proxy: every non-bench board has the markup sampler (No. 100, "Markup sampler &amp;
// friends"); a board named status503 answers 503.
void TstFilterWatcherStore::scanAgainstTheSampleProxy() {
    QTemporaryDir dir;
    const QString endpointsPath = dir.filePath("endpoints.json");
    QProcess proxy;
    proxy.start(OSTRIVANE_SAMPLE_PROXY, {"--port", "0", "--write-endpoints", endpointsPath});
    QVERIFY(proxy.waitForReadyRead(20000));
    QVERIFY(proxy.readLine().startsWith("listening on http://127.0.0.1:"));
    QFile file(endpointsPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    EndpointConfig config = EndpointConfig::buildDefaults();
    QVERIFY(!config.applyJson(file.readAll()));
    Host host(std::move(config), dir.filePath("data"));
    HostBridge bridge(host);
    RequestRouter router(bridge);
    SiteConfig sites(host.config());
    ApiClient api(router, sites.apiBaseUrl(), std::make_shared<CommentParser>(host.config()));
    FakeNotifier notifier;
    FilterWatcherServices services;
    services.api = &api;
    services.sites = &sites;
    services.notifier = &notifier;
    FilterWatcherStore store(nullptr, services);
    QVERIFY(librarytest::waitLoaded(store));
    store.addPattern("markup sampler & friends", {"g", "status503", "v"}, "Sampler");
    QCoro::waitFor(store.scanAllTask());
    QCOMPARE(hitKeys(store), (QStringList{"g/100", "v/100"}));
    QCOMPARE(store.matchList().first().subject, QStringLiteral("Markup sampler & friends"));
    QCOMPARE(notifier.shown.first(),
             qMakePair(QStringLiteral("2 saved search hits"), QStringLiteral("Sampler matched No.100")));
    proxy.terminate();
    proxy.waitForFinished(5000);
}

QTEST_MAIN(TstFilterWatcherStore)
#include "tst_filterwatcherstore.moc"
