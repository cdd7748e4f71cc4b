// The filters store "ostrivane-filters-v1": its actions, profiles, the sync-pack replacement, quick rules,
// the lists the Filters section shows and its editor state (with the check of expressions as they are
// typed, shared by the filter watcher's add box, and a regex rule switched off for being too slow),
// and the saved entry surviving a restart in a real app-data file.
#include "sites/records.h"
#include "ui/library/filters/filtereditor.h"
#include "ui/library/filters/filtermatching.h"
#include "ui/library/filters/filterprofilelistmodel.h"
#include "ui/library/filters/filterrulelistmodel.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/filters/quickrules.h"
#include "ui/library/filterwatcher/filterwatchereditor.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"

#include "../storage/filetesthelpers.h"
#include "../storage/hostrun.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using namespace filetest;

namespace {

// The stores under test get this as their clock, in milliseconds since the epoch, so created and
// updated times can be compared exactly instead of against the moment of the run.
constexpr qint64 fixedNow = 1700000000000;

// Ids are random for each run, so the tests read them back by position. An index past the end is
// not handled here, and the position is only good until a rule is removed or the list is replaced.
QString idAt(const FiltersStore& store, int index) {
    return store.rules().at(index).id();
}

// The store's rules as compact JSON.
std::string filtersJson(const FiltersStore& store) {
    return boost::json::serialize(store.state().at("filters"));
}

// The result is a boost::json::value, which selects the replaceFromSync() overload for parsed JSON
// rather than the one for QVariant. Malformed text throws.
boost::json::value json(const char* text) {
    return boost::json::parse(text);
}

// A stored rule's JSON without its id, members in stored order.
QString withoutId(const boost::json::value& rule) {
    // The members are copied into a new object instead of erasing "id" from a copy: Boost.JSON
    // keeps insertion order, but a plain erase moves the last member into the gap, and the
    // expected strings depend on the order.
    boost::json::object rest;
    for (const auto& member : rule.as_object())
        if (member.key() != "id")
            rest[member.key()] = member.value();
    return QString::fromStdString(boost::json::serialize(rest));
}

// A QVariantMap sorts its keys, so the order written here is lost. That is why the expected JSON,
// with enabled, type, action and pattern in that order, also shows that the store lays out the
// members itself.
QVariantMap ruleMap(const QString& type, const QString& action, const QString& pattern) {
    return {{"enabled", true}, {"type", type}, {"action", action}, {"pattern", pattern}};
}

// A store without storage, loaded.
struct Memory {
    // With a null adapter nothing is read from or written to disk, so each Memory starts with no
    // rules and no profiles.
    FiltersStore store{nullptr};
    Memory() {
        // The clock is set before a test can create a profile, so those profiles carry fixedNow
        // unless the test sets another clock.
        store.setClock([] { return fixedNow; });
        // Waiting runs the event loop, so a load that finishes later still gets there before the
        // test makes its first change.
        QTest::qWaitFor([this] { return store.isLoadFinished(); });
    }
};

// A store over a real app-data file in a temporary directory.
struct OnDisk {
    // The member order matters on destruction: C++ destroys in reverse, so the store goes first,
    // then the run whose adapter it points to, and the directory with the file last.
    QTemporaryDir dir;
    std::unique_ptr<HostRun> run;
    std::unique_ptr<FiltersStore> store;

    // The file has to be in place before start(), because the store reads it while loading. With
    // no bytes given no file is written, and the store begins without saved data.
    explicit OnDisk(const QByteArray& appData = {}) {
        if (!appData.isEmpty() && !writeAll(QDir(dir.path()).filePath("app-data.json"), appData))
            qFatal("cannot write the app-data file");
        start();
    }
    // The run is made first because the store takes a raw pointer to its adapter. Calling this
    // again while an old store is alive would leave that store with a dangling pointer, which is
    // why restart() drops the store beforehand.
    void start() {
        run = std::make_unique<HostRun>(dir.path());
        store = std::make_unique<FiltersStore>(run->adapter.get());
        QTest::qWaitFor([this] { return store->isLoadFinished(); });
    }
    // Acts out closing and reopening the program: the store is dropped before the run it points
    // into, and the new pair reads the same directory.
    void restart() {
        store.reset();
        run.reset(); // flushes the file
        start();
    }
    // The stored envelope, as written in the file.
    boost::json::object storedEnvelope() {
        // Saved changes may not have reached the file yet, so it is flushed before being read from
        // disk.
        run->appDataFile()->flush();
        const auto file = parseObject(readAll(run->appDataPath()));
        const auto* entry = file.if_contains("ostrivane-filters-v1");
        if (entry == nullptr || !entry->is_string())
            return {};
        // The file is a JSON object whose entry for the store is a string that itself holds JSON,
        // hence the second parse. A missing entry or one that is not a string comes back above as
        // an empty object.
        return parseObject(QString::fromStdString(std::string(entry->get_string())));
    }
};

} // namespace

// Qt Test calls the private slots one after another and runs a slot once for each row that its
// _data partner adds. Each test builds its own store in local variables, so no test relies on what
// another left behind. A new test has to be declared under the slots to be run at all.
class TstFiltersStore : public QObject {
    Q_OBJECT

private slots:
    void addFilterAppendsWithANewId();
    void updateFilter_data();
    void updateFilter();
    void removeToggleAndClear();
    void profiles();
    void replaceFromSync_data();
    void replaceFromSync();
    void quickRules_data();
    void quickRules();
    void quickRuleTwiceLeavesTwoRules();
    void survivesARestart();
    void loadsLenientlyAndLosesNothing();
    void ruleListUpdatesRowsInPlace();
    void typedPatternStaysWhileItIsTheStoredOne();
    void profileList();
    void placeholders_data();
    void placeholders();
    void addDraft_data();
    void addDraft();
    void tester();
    void testerOptionLabels();
    void patternsAreCheckedAsTyped_data();
    void patternsAreCheckedAsTyped();
    void ruleSwitchedOffForBeingTooSlow();
};

void TstFiltersStore::addFilterAppendsWithANewId() {
    Memory memory;
    FiltersStore& store = memory.store;
    QSignalSpy changed(&store, &FiltersStore::filtersChanged);
    store.addFilter(ruleMap("keyword", "hide", "  spoiler  "));
    store.addFilter(ruleMap("keyword", "hide", "spoiler"));
    // One signal for each add, including the second rule, which is equal to the first after
    // trimming: the store does not drop duplicates.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(store.ruleCount(), 2);
    // The fixed 4 is the UUID version digit, and the group starting with 8, 9, a or b carries the
    // variant, so this accepts only random version 4 ids in lower case.
    const QRegularExpression uuid4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    QVERIFY(uuid4.match(idAt(store, 0)).hasMatch());
    QVERIFY(idAt(store, 0) != idAt(store, 1));
    // Same rule twice, pattern trimmed, id first; the id in the input is not taken.
    const boost::json::object state = store.state();
    // This is a reference into the local state object, so that copy has to stay alive for as long
    // as first is used.
    const auto& first = state.at("filters").as_array().at(0).as_object();
    QCOMPARE(first.begin()->key(), "id");
    QCOMPARE(first.at("pattern"), "spoiler");
    QCOMPARE(store.rules().at(1).pattern(), QStringLiteral("spoiler"));
    // The input brings its own id and a member the store has no use for: the id is replaced by a
    // fresh one, while "note" is stored along with the rule.
    store.addFilter(QVariantMap{{"id", "mine"}, {"type", "regex"}, {"pattern", "x"}, {"note", "kept"}});
    QVERIFY(idAt(store, 2) != "mine");
    QCOMPARE(store.state().at("filters").as_array().at(2).as_object().at("note"), "kept");
}

void TstFiltersStore::updateFilter_data() {
    // Every row changes one member of the same rule, a case-sensitive keyword rule for "Foo" that
    // hides. The full JSON is compared, so a member that is lost, added or moved fails the row as
    // well.
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("expected"); // the rule's JSON without its id
    QTest::newRow("pattern stored trimmed")
        << QVariantMap{{"pattern", "  new one "}}
        << R"({"enabled":true,"type":"keyword","action":"hide","pattern":"new one","caseSensitive":true})";
    // A country rule does not offer the case option, yet the stored flag survives the change of
    // type. addDraft() differs here: a new country rule is stored without the member.
    QTest::newRow("type change keeps caseSensitive")
        << QVariantMap{{"type", "country"}}
        << R"({"enabled":true,"type":"country","action":"hide","pattern":"Foo","caseSensitive":true})";
    QTest::newRow("action")
        << QVariantMap{{"action", "highlight"}}
        << R"({"enabled":true,"type":"keyword","action":"highlight","pattern":"Foo","caseSensitive":true})";
    QTest::newRow("caseSensitive off")
        << QVariantMap{{"caseSensitive", false}}
        << R"({"enabled":true,"type":"keyword","action":"hide","pattern":"Foo","caseSensitive":false})";
}

void TstFiltersStore::updateFilter() {
    QFETCH(QVariantMap, changes);
    QFETCH(QString, expected);
    Memory memory;
    FiltersStore& store = memory.store;
    QVariantMap rule = ruleMap("keyword", "hide", "Foo");
    rule.insert("caseSensitive", true);
    store.addFilter(rule);
    store.addFilter(ruleMap("keyword", "hide", "other"));
    const QString id = idAt(store, 0);
    // Counted after both rules are added, so the difference below belongs to the update alone.
    const int saves = store.savesIssued();
    store.updateFilter(id, changes);
    QCOMPARE(store.savesIssued(), saves + 1);
    const boost::json::object state = store.state();
    // An update changes the rule where it stands: same position, same id. Rows and the tester find
    // rules by id, so a new one would cut them off from the rule.
    QCOMPARE(state.at("filters").at(0).at("id"), boost::json::value(id.toStdString()));
    QCOMPARE(withoutId(state.at("filters").at(0)), expected);
    // The neighbouring rule shows that only the rule with the given id was touched.
    QCOMPARE(store.rules().at(1).pattern(), QStringLiteral("other"));

    // An id that matches nothing changes nothing.
    const std::string before = filtersJson(store);
    // Besides leaving the rules alone, an unknown id must not cause a save, so the counter still
    // stands one above its starting value.
    store.updateFilter("missing", changes);
    QCOMPARE(filtersJson(store), before);
    QCOMPARE(store.savesIssued(), saves + 1);
}

void TstFiltersStore::removeToggleAndClear() {
    Memory memory;
    FiltersStore& store = memory.store;
    store.addFilter(ruleMap("keyword", "hide", "a"));
    store.addFilter(ruleMap("keyword", "hide", "b"));
    // Taken while the list holds both a and b. The last part of the test loads this profile again
    // and expects exactly these two rules.
    store.createProfileFromCurrent("kept");
    // Both ids are read now because removing a later shifts b from index 1 to index 0.
    const QString a = idAt(store, 0);
    const QString b = idAt(store, 1);

    store.toggleEnabled(a);
    QVERIFY(!store.rules().at(0).enabled());
    QVERIFY(store.rules().at(1).enabled());
    store.toggleEnabled(a);
    QVERIFY(store.rules().at(0).enabled());

    store.removeFilter(a);
    QCOMPARE(store.ruleCount(), 1);
    QCOMPARE(idAt(store, 0), b);

    QSignalSpy cleared(&store, &FiltersStore::filtersCleared);
    // Clearing empties only the rules. The profile and the active id stay, which the loadProfile()
    // call further down needs.
    store.clearAll();
    QCOMPARE(store.ruleCount(), 0);
    QCOMPARE(store.profileCount(), 1);
    QVERIFY(store.activeProfile().has_value());
    QCOMPARE(cleared.count(), 1);
    // The signal carries the number of rules cleared: 1, since a had been removed before and only
    // b was left.
    QCOMPARE(cleared.first().first().toInt(), 1);

    // Undo puts the cleared rules back before one added since, once.
    store.addFilter(ruleMap("keyword", "hide", "c"));
    // The list held c alone. The undo puts b in front of it, giving b, c with b under its old id.
    // The second call finds nothing left to restore, so the count stays at 2 instead of growing to
    // 3.
    store.undoClearAll();
    QCOMPARE(store.ruleCount(), 2);
    QCOMPARE(idAt(store, 0), b);
    QCOMPARE(store.rules().at(1).pattern(), QStringLiteral("c"));
    store.undoClearAll();
    QCOMPARE(store.ruleCount(), 2);

    // A profile loaded after a clear is what the list holds: the undo no longer mixes in the
    // rules cleared from the list before it.
    store.clearAll();
    // The clear above took b and c, and the profile brings a and b. If the pending undo outlived
    // the load, the next call would make four rules out of two.
    store.loadProfile(*store.activeProfile());
    store.undoClearAll();
    QCOMPARE(store.ruleCount(), 2);
    QCOMPARE(store.rules().at(0).pattern(), QStringLiteral("a"));
    QCOMPARE(store.rules().at(1).pattern(), QStringLiteral("b"));
}

void TstFiltersStore::profiles() {
    Memory memory;
    FiltersStore& store = memory.store;
    store.addFilter(ruleMap("keyword", "hide", "a"));
    // The name is stored trimmed, as "Boards", and that is how it is found again below at index 2.
    store.createProfileFromCurrent("  Boards  ");
    store.createProfileFromCurrent("Second");
    QCOMPARE(store.profileList().at(0).name(), QStringLiteral("Second")); // newest first

    // A blank name with two profiles: "Profile 3", first and active.
    store.createProfileFromCurrent("   ");
    // Kept by value, because its id and times are still needed after the list of profiles has
    // changed.
    const FilterProfile third = store.profileList().at(0);
    // The number is the count of existing profiles plus one: two saved, so 3.
    QCOMPARE(third.name(), QStringLiteral("Profile 3"));
    QCOMPARE(store.activeProfile(), third.id());
    QCOMPARE(third.createdAt(), fixedNow);
    QCOMPARE(third.updatedAt(), fixedNow);
    QCOMPARE(store.profileList().at(2).name(), QStringLiteral("Boards"));

    // Profiles hold copies: editing the rules changes no profile.
    store.updateFilter(idAt(store, 0), QVariantMap{{"pattern", "changed"}});
    store.addFilter(ruleMap("country", "highlight", "US"));
    // The list now has two rules, but the profile still counts the single one it was saved with,
    // and its pattern is still "a".
    QCOMPARE(store.profileList().at(0).ruleCount(), 1);
    QCOMPARE(store.state().at("profiles").as_array().at(0).at("filters").at(0).at("pattern"), "a");
    QCOMPARE(store.activeProfile(), third.id());

    // Update: the profile takes the current rules and the time.
    store.setClock([] { return fixedNow + 5000; });
    // New profiles go to the front, so the first one made has moved from index 0 to index 2.
    const QString boards = store.profileList().at(2).id();
    store.overwriteProfileFromCurrent(boards);
    QCOMPARE(store.activeProfile(), boards);
    // Overwriting makes the profile active but leaves it at index 2. It takes over both current
    // rules and the new updated time, while the created time remains the old one.
    QCOMPARE(store.profileList().at(2).ruleCount(), 2);
    QCOMPARE(store.profileList().at(2).updatedAt(), fixedNow + 5000);
    QCOMPARE(store.profileList().at(2).createdAt(), fixedNow);

    // Load: the rules become the profile's.
    store.loadProfile(third.id());
    QCOMPARE(store.activeProfile(), third.id());
    // Loading replaces the list rather than adding to it: two rules before, the profile's one
    // after.
    QCOMPARE(store.ruleCount(), 1);
    QCOMPARE(store.rules().at(0).pattern(), QStringLiteral("a"));

    // Unknown ids change nothing.
    const auto before = store.state();
    // The whole state is compared afterwards, so the active id, the order of the profiles and
    // their times are covered too.
    store.loadProfile("missing");
    store.overwriteProfileFromCurrent("missing");
    store.deleteProfile("missing");
    QCOMPARE(store.state(), before);

    // Deleting the active profile leaves no active id and the rules untouched.
    store.deleteProfile(third.id());
    QCOMPARE(store.profileCount(), 2);
    QVERIFY(!store.activeProfile().has_value());
    QCOMPARE(store.ruleCount(), 1);
    // The member stays in the state as an explicit null instead of disappearing, which keeps the
    // saved object at the same three fields.
    QVERIFY(store.state().at("activeProfileId").is_null());
    // Deleting another one keeps the active id.
    store.loadProfile(boards);
    // With the third profile gone the list is Second, Boards. Boards is active, so index 0 is a
    // profile that is not.
    store.deleteProfile(store.profileList().at(0).id());
    QCOMPARE(store.activeProfile(), boards);
}

void TstFiltersStore::replaceFromSync_data() {
    QTest::addColumn<QVariant>("filters");
    QTest::addColumn<QVariant>("profiles");
    QTest::addColumn<QVariant>("active");
    QTest::addColumn<int>("ruleCount");
    QTest::addColumn<int>("profileCount");
    QTest::addColumn<QVariant>("activeAfter"); // null: no active id

    const QVariantList oneRule{ruleMap("keyword", "hide", "synced")};
    const QVariantList twoProfiles{QVariantMap{{"id", "p1"}, {"name", "One"}, {"filters", QVariantList{}}},
                                   QVariantMap{{"id", "p2"}, {"name", "Two"}, {"filters", oneRule}}};
    // This is JSON's null and means "no active id". A default QVariant() means undefined instead,
    // and the last row relies on the two being told apart.
    const QVariant null = QVariant::fromValue(nullptr);
    // The store holds 2 rules, 1 profile and an active id before each row.
    QTest::newRow("every part") << QVariant(oneRule) << QVariant(twoProfiles) << QVariant("p2") << 1 << 2
                                << QVariant("p2");
    // An empty list is a valid value and replaces what was there, so nothing is left: 0 rules, 0
    // profiles and no active id.
    QTest::newRow("empty lists and null")
        << QVariant(QVariantList{}) << QVariant(QVariantList{}) << null << 0 << 0 << null;
    // Text for the rules, a map for the profiles and a number for the id are each refused, which
    // leaves the 2 rules, 1 profile and "own" from the setup.
    QTest::newRow("wrong forms keep every part") << QVariant("rules") << QVariant(QVariantMap{{"id", "x"}})
                                                 << QVariant(5) << 2 << 1 << QVariant("own");
    // The parts are judged one by one: the rules are replaced, going from 2 to 1, while the
    // undefined profiles and id stay as they were.
    QTest::newRow("undefined active id is kept")
        << QVariant(oneRule) << QVariant() << QVariant() << 1 << 1 << QVariant("own");
}

void TstFiltersStore::replaceFromSync() {
    QFETCH(QVariant, filters);
    QFETCH(QVariant, profiles);
    QFETCH(QVariant, active);
    QFETCH(int, ruleCount);
    QFETCH(int, profileCount);
    QFETCH(QVariant, activeAfter);
    Memory memory;
    FiltersStore& store = memory.store;
    store.addFilter(ruleMap("keyword", "hide", "a"));
    store.addFilter(ruleMap("keyword", "hide", "b"));
    // Going through the JSON overload gives the profile the known id "own". The empty list also
    // drops the two rules added above, so they are added again to reach the starting state the
    // rows count on.
    store.replaceFromSync(json("[]"), json(R"([{"id":"own","name":"Own","filters":[]}])"), json(R"("own")"));
    store.addFilter(ruleMap("keyword", "hide", "a"));
    store.addFilter(ruleMap("keyword", "hide", "b"));

    store.replaceFromSync(filters, profiles, active);
    QCOMPARE(store.ruleCount(), ruleCount);
    QCOMPARE(store.profileCount(), profileCount);
    if (activeAfter.isNull())
        QVERIFY(!store.activeProfile().has_value());
    else
        QCOMPARE(store.activeProfile(), activeAfter.toString());
    // The property that QML reads is null when no profile is active, not undefined or an empty
    // string.
    QCOMPARE(store.property("activeProfileId"),
             activeAfter.isNull() ? QVariant::fromValue(nullptr) : activeAfter);
}

void TstFiltersStore::quickRules_data() {
    QTest::addColumn<QByteArray>("post");
    QTest::addColumn<bool>("idPairOnly");
    QTest::addColumn<QStringList>("labels");
    // The country is "us" and the board flag " US ". Trimmed and in upper case both are the same
    // code, so the first row expects one Country pair and not two.
    const QByteArray full =
        R"({"no":1,"id":"Ab12","trip":"!Trip","country":"us","board_flag":" US ","md5":"h=="})";
    // Four sources give a hide and a highlight rule each, so eight labels in a fixed order. The
    // hash label leaves out the value itself.
    QTest::newRow("everything") << full << false
                                << QStringList{"Hide ID: Ab12",         "Highlight ID: Ab12",
                                               "Hide Trip: !Trip",      "Highlight Trip: !Trip",
                                               "Hide Country: US",      "Highlight Country: US",
                                               "Hide Image Hash (md5)", "Highlight Image Hash (md5)"};
    QTest::newRow("catalog list rows: the ID pair")
        << full << true << QStringList{"Hide ID: Ab12", "Highlight ID: Ab12"};
    // Here the codes differ, DE and TX, so each gets its own pair, the country before the board
    // flag.
    QTest::newRow("two codes") << QByteArray(R"({"no":1,"country":"de","board_flag":"TX"})") << false
                               << QStringList{"Hide Country: DE", "Highlight Country: DE", "Hide Country: TX",
                                              "Highlight Country: TX"};
    // A country made of blanks trims to nothing and offers no rule.
    QTest::newRow("nothing to offer") << QByteArray(R"({"no":1,"country":"  "})") << false << QStringList{};
}

void TstFiltersStore::quickRules() {
    QFETCH(QByteArray, post);
    QFETCH(bool, idPairOnly);
    QFETCH(QStringList, labels);
    const Post record(boost::json::parse(post.constData()).as_object());
    QStringList shown;
    for (const QuickRule& rule : quickRulesFor(record, idPairOnly))
        shown.append(rule.label);
    QCOMPARE(shown, labels);

    // The store offers the same to QML, from a Post or its map.
    Memory memory;
    const QVariantList options = memory.store.quickRuleOptions(QVariant::fromValue(record), idPairOnly);
    QCOMPARE(options.size(), labels.size());
    // first() must not be called on an empty list, which the row with nothing to offer produces.
    if (!options.isEmpty())
        QCOMPARE(options.first().toMap().value("label").toString(), labels.first());
}

void TstFiltersStore::quickRuleTwiceLeavesTwoRules() {
    Memory memory;
    FiltersStore& store = memory.store;
    const Post post(boost::json::parse(R"({"no":5,"id":"Ab12","country":"us"})").as_object());
    const QList<QuickRule> offered = quickRulesFor(post);
    QCOMPARE(offered.first().pattern, QStringLiteral("Ab12"));
    store.addQuickRule(offered.first());
    store.addQuickRule(offered.first());
    QCOMPARE(store.ruleCount(), 2);
    // The plain auto makes a copy of the array. A reference would point into the temporary state,
    // which is gone once this statement ends.
    const auto rules = store.state().at("filters").as_array();
    for (const auto& rule : rules) {
        QCOMPARE(rule.at("type"), "userId");
        QCOMPARE(rule.at("action"), "hide");
        QCOMPARE(rule.at("enabled"), true);
        // Poster ids have no case option, so the rule is stored without the member instead of with
        // false.
        QVERIFY(!rule.as_object().contains("caseSensitive"));
    }
    // The twin rule has its own id and stays behind, so the post is still hidden.
    store.removeFilter(idAt(store, 0));
    QVERIFY(filterVerdict(post, *store.matcher()).hide);
    // The offers are hide ID, highlight ID, hide country, highlight country, so index 3 is the
    // last one. The post then matches the remaining ID rule and this one, and both flags are set:
    // a hiding rule does not stop a highlighting one from counting.
    store.addQuickRule(offered.at(3).type, offered.at(3).action,
                       offered.at(3).pattern); // "Highlight Country: US"
    QCOMPARE(filterVerdict(post, *store.matcher()), (FilterFlags{true, true}));
}

void TstFiltersStore::survivesARestart() {
    OnDisk disk;
    disk.store->setClock([] { return fixedNow; });
    disk.store->addFilter(ruleMap("regex", "hide", "sp[o0]iler"));
    disk.store->addFilter(ruleMap("country", "highlight", "US"));
    disk.store->createProfileFromCurrent("Evening");
    disk.store->updateFilter(idAt(*disk.store, 1), QVariantMap{{"enabled", false}});
    // Taken after the last change, so it includes the switched-off rule. The store opened after
    // the restart must give back an equal state.
    const boost::json::object state = disk.store->state();

    // The entry is the envelope of the three saved fields, in order.
    const boost::json::object envelope = disk.storedEnvelope();
    QCOMPARE(keysOf(envelope), QStringList({"state", "version"}));
    QCOMPARE(envelope.at("version"), 0);
    // The order of the keys is compared too, so adding or moving a saved field shows up here.
    QCOMPARE(keysOf(envelope.at("state").as_object()),
             QStringList({"filters", "profiles", "activeProfileId"}));

    disk.restart();
    QVERIFY(disk.store->isLoaded());
    QCOMPARE(disk.store->state(), state);
    QCOMPARE(disk.store->ruleCount(), 2);
    QVERIFY(!disk.store->rules().at(1).enabled());
    QCOMPARE(disk.store->profileList().at(0).name(), QStringLiteral("Evening"));
    QCOMPARE(disk.store->activeProfile(), disk.store->profileList().at(0).id());
    // The rule says sp[o0]iler in lower case and the comment has SP0ILER: a regex without the case
    // flag ignores case, after a reload as well.
    const Post post(boost::json::parse(R"({"no":1,"com":"big SP0ILER"})").as_object());
    QVERIFY(filterVerdict(post, *disk.store->matcher()).hide);
}

void TstFiltersStore::loadsLenientlyAndLosesNothing() {
    // The entry mixes one usable rule in odd forms (a number as id, 1 for enabled, blanks around
    // the pattern, an unknown member) with a plain string, a rule without a pattern, an object in
    // place of the profile list and a number as the active id.
    const QString state = QStringLiteral(
        R"({"filters":[{"id":7,"enabled":1,"type":"keyword","action":"hide","pattern":" odd ","extra":{"a":1}},)"
        R"("not a rule",{"type":"userId"}],"profiles":{"not":"a list"},"activeProfileId":42})");
    // The state is put into the envelope as text and stored as a string value, the same form that
    // storedEnvelope() reads back.
    OnDisk disk(
        appData({{FiltersStore::storeName, QStringLiteral(R"({"state":%1,"version":0})").arg(state)}}));
    FiltersStore& store = *disk.store;
    QVERIFY(store.isLoaded());
    // Entries that cannot be used still count as rules. Dropping them on load would also lose them
    // from the file at the next save.
    QCOMPARE(store.ruleCount(), 3);
    const FilterRule& first = store.rules().at(0);
    // The number is read as the text "7", and likewise 1 counts as enabled.
    QCOMPARE(first.id(), QStringLiteral("7"));
    QVERIFY(first.enabled());
    QCOMPARE(first.pattern(), QStringLiteral("odd"));
    // Neither the string nor the rule without a pattern can match anything, so both are held but
    // take no part in matching.
    QVERIFY(!store.rules().at(1).active());
    QVERIFY(!store.rules().at(2).active());
    // Profiles and active id in the wrong form are read as none, without failing the load.
    QCOMPARE(store.profileCount(), 0);
    QVERIFY(!store.activeProfile().has_value());
    const Post post(boost::json::parse(R"({"no":1,"com":"so ODD"})").as_object());
    QVERIFY(filterVerdict(post, *store.matcher()).hide);

    // The next change saves the rules as they came, with what this program does not know.
    store.addFilter(ruleMap("keyword", "hide", "new"));
    const auto saved = disk.storedEnvelope().at("state").as_object();
    const auto& filters = saved.at("filters").as_array();
    QCOMPARE(filters.size(), size_t(4));
    QCOMPARE(filters.at(0).at("extra").at("a"), 1);
    // Reading trims the pattern to "odd", but the blanks are still in the file: the trimmed text
    // is for matching and does not overwrite what came in.
    QCOMPARE(filters.at(0).at("pattern"), " odd ");
    QCOMPARE(filters.at(1), "not a rule");
}

void TstFiltersStore::ruleListUpdatesRowsInPlace() {
    Memory memory;
    FiltersStore& store = memory.store;
    store.addFilter(ruleMap("keyword", "hide", "a"));
    // The rule was added before the editor exists, so the model has to pick up what the store
    // already holds and starts with one row.
    FilterEditor editor(&store);
    FilterRuleListModel* model = editor.rules();
    // The Qt tester follows the model's signals and checks the rules for item models each time
    // rows change. A broken one fails this test.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The test counts resets to show that there are none. After a reset a view rebuilds its rows,
    // and a pattern field being edited would lose its cursor.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model->rowCount(), 1);

    store.addFilter(ruleMap("regex", "highlight", "b+"));
    QCOMPARE(inserted.size(), 1);
    // rowsInserted carries parent, first and last, so argument 1 is the first new row: the rule
    // went in at row 1, behind the existing one.
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    // This index is used while the rule stays at row 1. After the removal below the rule sits at
    // row 0 and is asked for afresh.
    const QModelIndex second = model->index(1);
    QCOMPARE(second.data(FilterRuleListModel::RuleTypeRole).toString(), QStringLiteral("regex"));
    QCOMPARE(second.data(FilterRuleListModel::RuleActionRole).toString(), QStringLiteral("highlight"));
    QCOMPARE(second.data(FilterRuleListModel::PatternTextRole).toString(), QStringLiteral("b+"));
    QCOMPARE(second.data(FilterRuleListModel::RuleEnabledRole).toBool(), true);
    QCOMPARE(second.data(FilterRuleListModel::CaseAwareRole).toBool(), true);
    QCOMPARE(second.data(FilterRuleListModel::CaseSensitiveRole).toBool(), false);

    // A single dataChanged for row 1 covers the change of type, and the case option goes away with
    // it, since country rules do not have one.
    store.updateFilter(idAt(store, 1), QVariantMap{{"type", "country"}});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
    QCOMPARE(second.data(FilterRuleListModel::CaseAwareRole).toBool(), false);

    store.removeFilter(idAt(store, 0));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 0);
    QCOMPARE(model->index(0).data(FilterRuleListModel::RuleTypeRole).toString(), QStringLiteral("country"));
    // Even clearing everything is reported as removed rows, so the reset counter below is still 0.
    store.clearAll();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(reset.size(), 0);
}

void TstFiltersStore::typedPatternStaysWhileItIsTheStoredOne() {
    Memory memory;
    FiltersStore& store = memory.store;
    store.addFilter(ruleMap("keyword", "hide", "old"));
    store.createProfileFromCurrent("saved");
    FilterEditor editor(&store);
    QAbstractItemModelTester tester(editor.rules(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString id = idAt(store, 0);
    // Reads the row again at every call, so each comparison sees what the field would show at that
    // moment.
    const auto shown = [&] {
        return editor.rules()->index(0).data(FilterRuleListModel::PatternTextRole).toString();
    };

    // The store keeps the trimmed "new" while the field goes on showing the blanks as typed.
    // Without this a blank typed at the end would vanish at once and a second word could not be
    // started.
    editor.editPattern(id, " new ");
    QCOMPARE(store.rules().at(0).pattern(), QStringLiteral("new"));
    QCOMPARE(shown(), QStringLiteral(" new "));
    editor.editPattern(id, " new  w");
    // Only the outer blanks are cut; the two between the words belong to the pattern.
    QCOMPARE(store.rules().at(0).storedPattern(), QStringLiteral("new  w"));
    QCOMPARE(shown(), QStringLiteral(" new  w"));

    // Loading the profile brings its pattern back into the field.
    store.loadProfile(store.profileList().at(0).id());
    // The typed text gives way because the stored pattern is now "old", which is no longer the
    // trimmed form of what was typed.
    QCOMPARE(shown(), QStringLiteral("old"));
}

void TstFiltersStore::profileList() {
    Memory memory;
    FiltersStore& store = memory.store;
    FilterEditor editor(&store);
    FilterProfileListModel* model = editor.profiles();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(editor.profileCountText(), QStringLiteral("0 saved"));
    QVERIFY(!editor.hasProfiles());

    store.addFilter(ruleMap("keyword", "hide", "a"));
    editor.setProfileName("  Night ");
    editor.saveProfile();
    QCOMPARE(editor.profileName(), QString());
    // The first save emptied the name, so this one is made with a blank name and becomes "Profile
    // 2", from one existing profile plus one. It goes in front and becomes the active one.
    editor.saveProfile();
    QCOMPARE(editor.profileCountText(), QStringLiteral("2 saved"));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0).data(FilterProfileListModel::ProfileNameRole).toString(),
             QStringLiteral("Profile 2"));
    QVERIFY(model->index(0).data(FilterProfileListModel::ActiveRole).toBool());
    QVERIFY(!model->index(1).data(FilterProfileListModel::ActiveRole).toBool());
    QCOMPARE(model->index(1).data(FilterProfileListModel::ProfileNameRole).toString(),
             QStringLiteral("Night"));

    const QString detail = model->index(0).data(FilterProfileListModel::DetailRole).toString();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(fixedNow);
    // The time is shown in the machine's own time zone, so the expected text is computed instead
    // of written out. The locale is fixed to US English so that the month name does not depend on
    // the machine.
    QCOMPARE(detail, QStringLiteral("1 rules · updated ") +
                         QLocale(QLocale::English, QLocale::UnitedStates).toString(local, "MMM d, hh:mm AP"));
    // Checks the shape by itself, since the comparison above builds its text with the same format:
    // two digits for the hour, AM or PM, and "rules" even for one.
    QVERIFY(QRegularExpression("^1 rules · updated [A-Z][a-z]{2} \\d{1,2}, \\d\\d:\\d\\d [AP]M$")
                .match(detail)
                .hasMatch());

    store.loadProfile(store.profileList().at(1).id());
    QVERIFY(model->index(1).data(FilterProfileListModel::ActiveRole).toBool());
    QVERIFY(!model->index(0).data(FilterProfileListModel::ActiveRole).toBool());
}

void TstFiltersStore::placeholders_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<bool>("caseAware");
    QTest::newRow("keyword") << "keyword"
                             << "Pattern..." << true;
    QTest::newRow("regex") << "regex"
                           << "Regex..." << true;
    QTest::newRow("userId") << "userId"
                            << "e.g. AbCDeF12" << false;
    QTest::newRow("tripcode") << "tripcode"
                              << "e.g. !TripCode" << true;
    QTest::newRow("country") << "country"
                             << "e.g. US" << false;
    QTest::newRow("imageHash") << "imageHash"
                               << "Exact md5..." << false;
}

void TstFiltersStore::placeholders() {
    QFETCH(QString, type);
    QFETCH(QString, placeholder);
    QFETCH(bool, caseAware);
    // The draft works without a store, so its type, placeholder and case option can be tried
    // alone.
    FilterEditor editor(nullptr);
    QSignalSpy changed(&editor, &FilterEditor::draftChanged);
    editor.setDraftType(type);
    // A new editor starts with the keyword type. Setting it again changes nothing and so sends no
    // signal; any other type sends one.
    QCOMPARE(changed.size(), type == "keyword" ? 0 : 1);
    QCOMPARE(editor.draftPlaceholder(), placeholder);
    QCOMPARE(editor.draftCaseAware(), caseAware);
}

void TstFiltersStore::addDraft_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // the rule's JSON without its id
    // The check box is ticked for both rows. Only a type with a case option stores the flag; the
    // country row below expects it to be left out.
    QTest::newRow("case-aware type")
        << "tripcode"
        << R"({"enabled":true,"type":"tripcode","action":"highlight","pattern":"!Abc","caseSensitive":true})";
    QTest::newRow("other type")
        << "country"
        << R"({"enabled":true,"type":"country","action":"highlight","pattern":"!Abc"})";
}

void TstFiltersStore::addDraft() {
    QFETCH(QString, type);
    QFETCH(QString, expected);
    Memory memory;
    FiltersStore& store = memory.store;
    FilterEditor editor(&store);
    QVERIFY(!editor.canAdd());
    editor.setDraftPattern("   ");
    QVERIFY(!editor.canAdd());
    // addDraft() refuses a blank pattern by itself and does not rely on the caller having asked
    // canAdd().
    editor.addDraft();
    QCOMPARE(store.ruleCount(), 0);

    editor.setDraftAction("highlight");
    editor.setDraftType(type);
    editor.setDraftCaseSensitive(true);
    editor.setDraftPattern("  !Abc ");
    QVERIFY(editor.canAdd());
    editor.addDraft();
    QCOMPARE(store.ruleCount(), 1);
    QCOMPARE(withoutId(store.state().at("filters").at(0)), expected);
    // The pattern empties; type, action and check box stay.
    QCOMPARE(editor.draftPattern(), QString());
    QCOMPARE(editor.draftType(), type);
    QCOMPARE(editor.draftAction(), QStringLiteral("highlight"));
    QVERIFY(editor.draftCaseSensitive());
}

void TstFiltersStore::tester() {
    Memory memory;
    FiltersStore& store = memory.store;
    FilterEditor editor(&store);
    QSignalSpy changed(&editor, &FilterEditor::testerChanged);
    // This fixed id stands for the draft in the tester's choice, next to the ids of stored rules.
    QCOMPARE(editor.testerRuleId(), QStringLiteral("__draft__"));
    QVERIFY(!editor.testerHasRule());
    QCOMPARE(editor.testerResult(), QStringLiteral("Add or select a rule to test."));

    // The draft is tested while its pattern is not blank.
    editor.setDraftPattern("anon");
    QVERIFY(editor.testerHasRule());
    QCOMPARE(editor.testerResult(), QStringLiteral("Matches Sample")); // the name is "Anonymous"
    // "anon" matched only through the default name, so without a name the sample no longer
    // contains it.
    editor.setSampleName("");
    QCOMPARE(editor.testerResult(), QStringLiteral("No Match"));
    editor.setDraftType("regex");
    editor.setDraftPattern("^a.c$");
    editor.setSampleComment("abc");
    QCOMPARE(editor.testerResult(), QStringLiteral("Matches Sample"));
    editor.setSampleSubject("subject");
    // ^ and $ stand for the ends of the whole text, not of each line. "abc" alone fits ^a.c$, but
    // with the subject in front the text starts with "s".
    QCOMPARE(editor.testerResult(), QStringLiteral("No Match")); // the text is "subject\nabc"
    // Six setters have been called since the spy was made, and each has to tell the tester's view
    // to look again. More signals than that are allowed.
    QVERIFY(changed.size() >= 6);

    // The sample post: number 1, thread 0, each non-empty field.
    editor.setSamplePosterId("Id1");
    editor.setSampleCountry("de");
    editor.setSampleFilename("pic");
    const Post sample = editor.samplePost();
    QCOMPARE(sample.no(), 1);
    QVERIFY(sample.has("resto"));
    QCOMPARE(sample.resto(), 0);
    // An emptied field is left out of the post instead of being stored as empty text, as the name
    // shows here.
    QVERIFY(!sample.has("name"));
    QVERIFY(!sample.has("ext"));
    QCOMPARE(sample.posterId(), QStringLiteral("Id1"));
    QCOMPARE(sample.country(), QStringLiteral("de"));
    QCOMPARE(sample.filename(), QStringLiteral("pic"));

    // A rule chosen from the list is looked up each time: deleting it leaves no rule.
    store.addFilter(ruleMap("country", "hide", "DE"));
    editor.setTesterRuleId(idAt(store, 0));
    // The sample still has the country "de" and the rule says DE: country codes are compared
    // without regard to case.
    QCOMPARE(editor.testerResult(), QStringLiteral("Matches Sample"));
    store.updateFilter(idAt(store, 0), QVariantMap{{"pattern", "FR"}});
    QCOMPARE(editor.testerResult(), QStringLiteral("No Match"));
    store.removeFilter(idAt(store, 0));
    // The chosen id no longer finds a rule, and the tester does not fall back to the draft,
    // although that still has a pattern.
    QCOMPARE(editor.testerResult(), QStringLiteral("Add or select a rule to test."));

    editor.resetSample();
    QCOMPARE(editor.sampleName(), QStringLiteral("Anonymous"));
    QCOMPARE(editor.sampleSubject(), QString());
    QCOMPARE(editor.sampleComment(), QString());
    QCOMPARE(editor.samplePosterId(), QString());
}

void TstFiltersStore::testerOptionLabels() {
    Memory memory;
    FiltersStore& store = memory.store;
    store.addFilter(ruleMap("keyword", "hide", "spoiler"));
    // The hash has 23 characters, so the label shows the first 20 and three dots. The next pattern
    // is exactly 20 long and appears whole, which fixes the limit from both sides.
    store.addFilter(ruleMap("imageHash", "highlight", "0123456789abcdefghijKLM"));
    store.addFilter(ruleMap("userId", "highlight", "exactly twenty chars"));
    FilterEditor editor(&store);
    QStringList labels;
    QStringList values;
    for (const QVariant& option : editor.testerOptions()) {
        labels.append(option.toMap().value("label").toString());
        values.append(option.toMap().value("value").toString());
    }
    QCOMPARE(labels, QStringList({"Draft Rule", "Hide Keyword: spoiler",
                                  "Highlight Image Hash: 0123456789abcdefghij...",
                                  "Highlight Poster ID: exactly twenty chars"}));
    // The first option is the draft, so the stored rules' ids start at index 1, in the order of
    // the list.
    QCOMPARE(values.mid(1), QStringList({idAt(store, 0), idAt(store, 1), idAt(store, 2)}));
}

void TstFiltersStore::patternsAreCheckedAsTyped_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("error"); // the engine's message; empty when it takes the pattern
    QTest::newRow("alternation") << "react|nextjs"
                                 << "";
    // The check is about syntax only. This pattern is accepted although it can take very long on
    // some texts; that case is handled while matching, as ruleSwitchedOffForBeingTooSlow() shows.
    QTest::newRow("nested repetition") << "(a+)+$"
                                       << "";
    QTest::newRow("class and count") << "sp[o0]{1,2}iler"
                                     << "";
    // The offset is where the engine noticed the problem: the text has nine characters, so 9 is
    // its end.
    QTest::newRow("unclosed group") << "(unclosed"
                                    << "missing ) at offset 9";
    QTest::newRow("lone parenthesis") << "("
                                      << "missing ) at offset 1";
    // The pattern is trimmed before the check, so the offset counts within "(" and is 1, not 3.
    QTest::newRow("blanks around a lone parenthesis") << "  (  "
                                                      << "missing ) at offset 1";
    QTest::newRow("unmatched close") << "a)"
                                     << "unmatched ) at offset 1";
    QTest::newRow("nothing to repeat") << "*a"
                                       << "nothing to repeat at offset 0";
    QTest::newRow("counts out of order") << "a{3,1}"
                                         << "numbers out of order in {} quantifier at offset 6";
    // The C++ literal is the two characters \q, hence offset 2, just behind them.
    QTest::newRow("unknown escape") << "\\q"
                                    << "invalid escape at offset 2";
}

// The add form, a rule's pattern field and the watcher's add box take a regex only when the engine
// does; a refused one stays where it was typed, with the engine's message, and nothing is lost.
void TstFiltersStore::patternsAreCheckedAsTyped() {
    QFETCH(QString, pattern);
    QFETCH(QString, error);
    const bool valid = error.isEmpty();
    Memory memory;
    FiltersStore& store = memory.store;
    FilterEditor editor(&store);

    editor.setDraftType("regex");
    editor.setDraftPattern(pattern);
    QCOMPARE(editor.draftError(), error);
    QCOMPARE(editor.canAdd(), valid);
    // Called for refused patterns too, to show that addDraft() keeps them out by itself and leaves
    // the typed text in place.
    editor.addDraft();
    QCOMPARE(store.ruleCount(), valid ? 1 : 0);
    QCOMPARE(editor.draftPattern(), valid ? QString() : pattern);
    // Typed once more because a successful add has emptied the field. Switching the type to
    // keyword then clears the error without touching the text.
    editor.setDraftPattern(pattern);
    editor.setDraftType("keyword"); // any text is a keyword
    QCOMPARE(editor.draftError(), QString());
    QVERIFY(editor.canAdd());

    // A known good rule at the end of the list, so that a refused edit can be seen to leave "kept"
    // in the store.
    store.addFilter(ruleMap("regex", "hide", "kept"));
    const QString id = store.rules().last().id();
    const QModelIndex row = editor.rules()->index(int(store.ruleCount()) - 1);
    editor.editPattern(id, pattern);
    // The row and the store part ways on a refused edit: the store holds "kept", while the row
    // shows the typed text together with the error.
    QCOMPARE(store.rules().last().pattern(), valid ? pattern.trimmed() : QStringLiteral("kept"));
    QCOMPARE(row.data(FilterRuleListModel::PatternTextRole).toString(), pattern);
    QCOMPARE(row.data(FilterRuleListModel::PatternErrorRole).toString(), error);
    // A valid pattern takes the place of the refused text and clears the row's error.
    editor.editPattern(id, "fixed");
    QCOMPARE(store.rules().last().pattern(), QStringLiteral("fixed"));
    QCOMPARE(row.data(FilterRuleListModel::PatternErrorRole).toString(), QString());

    // A rule that arrives with the pattern (a file, a sync pack) is kept, and its row says why it
    // matches nothing.
    store.addFilter(ruleMap("regex", "hide", pattern));
    QCOMPARE(editor.rules()->index(int(store.ruleCount()) - 1).data(FilterRuleListModel::PatternErrorRole),
             QVariant(error));

    FilterWatcherStore watcher(nullptr, {});
    QVERIFY(QTest::qWaitFor([&] { return watcher.isLoadFinished(); }));
    FilterWatcherEditor box(&watcher);
    // With a board chosen, whether the box can add depends here on the pattern alone.
    box.toggleBoard("g");
    box.setDraftPattern(pattern);
    QCOMPARE(box.patternError(), error);
    QCOMPARE(box.canAdd(), valid);
    // add() reports whether it took the pattern. On refusal the watcher gets nothing and the text
    // stays in the box, as in the add form.
    QCOMPARE(box.add(), valid);
    QCOMPARE(watcher.patternCount(), valid ? 1 : 0);
    QCOMPARE(box.draftPattern(), valid ? QString() : pattern);
}

void TstFiltersStore::ruleSwitchedOffForBeingTooSlow() {
    Memory memory;
    FiltersStore& store = memory.store;
    FilterEditor editor(&store);
    QAbstractItemModelTester rowsTester(editor.rules());
    store.addFilter(ruleMap("regex", "hide", "(a+)+$"));
    // The 40 letters can be split among the nested repetitions in 2^39 ways, and the final "!"
    // makes $ fail for each of them. That is far beyond any bound on matching, so the result does
    // not hang on the machine's speed. "aaa" matches at the first try.
    const QString slowText = QString(40, u'a') + u'!';
    const Post slow(boost::json::object{{"no", 1}, {"com", slowText.toStdString()}});
    const Post plain(boost::json::object{{"no", 2}, {"com", "aaa"}});

    // The tester does not switch the rule off: a slow sample says so, the next one is tested as usual.
    editor.setTesterRuleId(idAt(store, 0));
    // The default name is emptied so that the sample consists of the comment alone.
    editor.setSampleName("");
    editor.setSampleComment(slowText);
    QCOMPARE(editor.testerResult(), QStringLiteral("Too Slow for This Sample"));
    editor.setSampleComment("aaa");
    QCOMPARE(editor.testerResult(), QStringLiteral("Matches Sample"));
    // The slow sample in the tester has left the rule working for real posts.
    QVERIFY(filterVerdict(plain, *store.matcher()).hide);

    // One slow post while matching switches the rule off; the rule's row and the tester say so.
    QSignalSpy changed(&store, &FiltersStore::filtersChanged);
    // Has to be set up before the match that logs the warning. Qt Test also fails the test if the
    // announced message never comes, so this checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("exceeded the matching bound"));
    QVERIFY(!filterVerdict(slow, *store.matcher()).hide);
    // This same post was hidden by the rule a moment ago. That it no longer is shows the rule is
    // off for all posts, not just for the slow one.
    QVERIFY(!filterVerdict(plain, *store.matcher()).hide);
    // The signal may arrive only after the matching call has returned, so the event loop is run
    // until it does. The row and the tester are read after that.
    QTRY_VERIFY(!changed.isEmpty());
    const QModelIndex row = editor.rules()->index(0);
    QVERIFY(row.data(FilterRuleListModel::SwitchedOffRole).toBool());
    // The sample is still "aaa", which the pattern would match, so the text shows that being
    // switched off comes before trying the sample.
    QCOMPARE(editor.testerResult(), QStringLiteral("Switched Off: Too Slow"));
    QVERIFY(editor.testerSwitchedOff());

    // Switched on again, it matches once more and the views are told to look again.
    changed.clear();
    // Works on the rule chosen in the tester. The signal must have come by the time the call
    // returns, as the next line does not wait for it.
    editor.resumeTested();
    QVERIFY(!changed.isEmpty());
    QVERIFY(!row.data(FilterRuleListModel::SwitchedOffRole).toBool());
    QCOMPARE(editor.testerResult(), QStringLiteral("Matches Sample"));
    QVERIFY(filterVerdict(plain, *store.matcher()).hide);
}

// Runs the tests with a QCoreApplication and no GUI: the item models and the editor are exercised
// without a window. The moc include below is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TstFiltersStore)
#include "tst_filtersstore.moc"
