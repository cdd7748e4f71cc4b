// Persistence adapter, store envelope and the PersistedStore load/save protocol,
// on a real Host and HostBridge with app-data.json in a temporary directory.
#include "host/keyvaluefile.h"
#include "host/localstorage.h"
#include "storage/persistedstore.h"
#include "storage/persistenceadapter.h"
#include "storage/storeenvelope.h"

#include "blockedfile.h"
#include "filetesthelpers.h"
#include "hostrun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <qcoro/qcorotask.h>

#include <memory>

using namespace filetest;

namespace {

// kTest is the entry most tests work on. kHistory serves as a second entry, to show that work on
// one name leaves the other alone.
const QString kHistory = QStringLiteral("ostrivane-history-v1");
const QString kTest = QStringLiteral("ostrivane-test-v1");

// A small store of the usual shape: defaults {"count":0,"label":"none","items":[]}.
class TestStore : public JsonPersistedStore {
public:
    // The order of the defaults matters: saved envelopes are compared as text, and their fields
    // come out in this order (count, label, items). The storage may be null, as nullStorage()
    // shows.
    explicit TestStore(PersistenceAdapter* storage, QString name = kTest)
        : JsonPersistedStore(
              std::move(name),
              boost::json::object{{"count", 0}, {"label", "none"}, {"items", boost::json::array{}}},
              storage) {}
    // Goes through update(), so one call changes the state in memory and asks for a save. Before
    // the load has finished, that save is held back.
    void setCount(int count) {
        update([count](boost::json::object& state) { state["count"] = count; });
    }
    void setLabel(const char* label) {
        update([label](boost::json::object& state) { state["label"] = label; });
    }
    // Throws when "count" is missing or not a number, so a test that expects null there has to
    // look at data() directly.
    int count() const { return int(data().at("count").to_number<int>()); }
    QString label() const { return QString::fromUtf8(data().at("label").as_string().c_str()); }

    // Gets one entry for each afterLoad() call, with an empty text for success. The size therefore
    // shows how often the hook ran, and the content how the load ended.
    QStringList afterLoadErrors;
    // Has to be set before the first change that is to be saved, because partialize() looks at it
    // when a save is prepared.
    bool partializeOnlyCount = false;

protected:
    // Decides what goes into the envelope, not what the store holds: a field dropped here stays
    // available in memory but is gone after a restart.
    boost::json::object partialize(boost::json::object state) const override {
        if (!partializeOnlyCount)
            return state;
        return boost::json::object{{"count", state.at("count")}};
    }
    void afterLoad(const QString& error) override { afterLoadErrors.append(error); }
};

// Waits for the end of the load, whether good or bad. A failed load also returns true here, so
// callers check isLoaded() separately.
bool waitLoadFinished(PersistedStore& store) {
    return QTest::qWaitFor([&] { return store.isLoadFinished(); }, 5000);
}

// Runs the event loop until the task has finished and returns its result. Other waiting coroutines
// and file signals make progress meanwhile. The task is taken over, so a named one has to be moved
// in.
template <typename T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

} // namespace

// Each test that needs storage builds a HostRun on a temporary directory and works from the top
// down: a TestStore saves envelopes through the PersistenceAdapter, which keeps them as members of
// app-data.json. A restart is played by ending one HostRun and building another on the same
// directory, and a reload of the UI by a new adapter on the same host.
class TestPersistence : public QObject {
    Q_OBJECT

private slots:
    // The exact text matters: state comes before version, and the fields keep the order in which
    // they were inserted, so "b" stays ahead of "a".
    void envelopeText() {
        QCOMPARE(storeenvelope::serialize(boost::json::object{{"b", 1}, {"a", "x"}}, 0),
                 QStringLiteral(R"({"state":{"b":1,"a":"x"},"version":0})"));
        QCOMPARE(storeenvelope::serialize({}, 0), QStringLiteral(R"({"state":{},"version":0})"));
    }

    // Four outcomes are told apart when version 0 is expected: nothing usable, a state, a state of
    // another version, and text that is not JSON. The state column is "{}" wherever no state may
    // be handed out.
    void envelopeReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("state");
        using K = storeenvelope::Reading::Kind;
        // The separate "present" flag is needed because an absent entry and an empty text would
        // look alike as a QString, yet the first is Nothing and the last row is Invalid.
        QTest::newRow("absent") << QString() << false << int(K::Nothing) << "{}";
        QTest::newRow("JSON null") << "null" << true << int(K::Nothing) << "{}";
        QTest::newRow("version 0") << R"({"state":{"a":1},"version":0})" << true << int(K::State)
                                   << R"({"a":1})";
        // Versions are compared as numbers, so 0.0 counts as 0.
        QTest::newRow("version 0.0") << R"({"state":{"a":1},"version":0.0})" << true << int(K::State)
                                     << R"({"a":1})";
        QTest::newRow("version 1") << R"({"state":{"a":1},"version":1})" << true << int(K::ForeignVersion)
                                   << "{}";
        QTest::newRow("version -1") << R"({"state":{"a":1},"version":-1})" << true << int(K::ForeignVersion)
                                    << "{}";
        // A version that is not a number is not compared at all, so "1" as text does not make the
        // envelope foreign.
        QTest::newRow("version text is no number")
            << R"({"state":{"a":1},"version":"1"})" << true << int(K::State) << R"({"a":1})";
        QTest::newRow("no version") << R"({"state":{"a":1}})" << true << int(K::State) << R"({"a":1})";
        QTest::newRow("member order reversed, pretty")
            << "{\n  \"version\" : 0,\n  \"state\" : { \"a\" : 1 }\n}" << true << int(K::State)
            << R"({"a":1})";
        // Valid JSON without an object as state counts as nothing stored. That is not an error,
        // unlike text that cannot be parsed.
        QTest::newRow("state not an object")
            << R"({"state":[1],"version":0})" << true << int(K::Nothing) << "{}";
        QTest::newRow("a number") << "42" << true << int(K::Nothing) << "{}";
        QTest::newRow("not JSON") << R"({"state":)" << true << int(K::Invalid) << "{}";
        QTest::newRow("empty text") << "" << true << int(K::Invalid) << "{}";
    }

    void envelopeReading() {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(int, kind);
        QFETCH(QString, state);
        const auto reading = storeenvelope::read(present ? std::optional<QString>(text) : std::nullopt, 0);
        QCOMPARE(int(reading.kind), kind);
        QCOMPARE(reading.state, parseObject(state));
        // An error text comes with Invalid and with no other outcome. A foreign version in
        // particular is told by its kind alone.
        QCOMPARE(reading.error.isEmpty(), kind != int(storeenvelope::Reading::Kind::Invalid));
    }

    // The adapter opens its file on first use: the state is NotOpened after construction and Ready
    // after the first read, even when that read finds nothing.
    void adapterReadsWritesRemoves() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::NotOpened);
        QVERIFY(!await(run.adapter->getItem(kTest)).has_value());
        QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::Ready);
        QVERIFY(await(run.adapter->setItem(kTest, QStringLiteral("text"))));
        QCOMPARE(await(run.adapter->getItem(kTest)).value_or(QString()), QStringLiteral("text"));
        // A finished setItem() means that the value was accepted and can be read back, not that it
        // is on disk yet. The flush is needed before looking at the file itself.
        run.appDataFile()->flush();
        QCOMPARE(parseObject(readAll(run.appDataPath())).at(kTest.toStdString()), boost::json::value("text"));
        QVERIFY(await(run.adapter->removeItem(kTest)));
        QVERIFY(!await(run.adapter->getItem(kTest)).has_value());
        run.appDataFile()->flush();
        QVERIFY(!parseObject(readAll(run.appDataPath())).contains(kTest.toStdString()));
    }

    // Three reads arrive while the file is still loading. They must wait for one common open and
    // then be answered in the order of the calls.
    void concurrentFirstCallsShareOneOpen() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        BlockedFile blocked(run.appDataPath()); // declared after the run: released before the host ends
        QVERIFY(blocked.ok());
        QSignalSpy fileLoaded(run.appDataFile(), &KeyValueFile::loaded);
        QStringList answers;
        // The name is taken by value, because the coroutine is still suspended after the call has
        // returned and a reference to a temporary would dangle.
        auto reader = [&](QString name) -> QCoro::Task<> {
            auto task = run.adapter->getItem(name);
            const auto text = co_await task;
            answers.append(text.value_or(QStringLiteral("<none>")));
        };
        auto a = reader(kTest);
        auto b = reader(kHistory);
        auto c = reader(kTest);
        QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::Opening);
        QTest::qWait(20);
        QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::Opening);
        QVERIFY(answers.isEmpty());
        blocked.release(appData({{kTest, "stored"}}));
        QVERIFY(QTest::qWaitFor([&] { return answers.size() == 3; }, 5000));
        QCOMPARE(answers, (QStringList{"stored", "<none>", "stored"}));
        QCOMPARE(fileLoaded.count(), 1);
    }

    // Writes to one name must take effect in the order they were issued, both while the file is
    // still opening and once it is open. Otherwise an older state could overwrite a newer one.
    void writesForOneNameKeepIssueOrder() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        BlockedFile blocked(run.appDataPath()); // declared after the run: released before the host ends
        QVERIFY(blocked.ok());
        // Issued while the file is still loading: they queue and run in issue order.
        std::vector<QCoro::Task<bool>> tasks;
        for (int i = 0; i < 20; ++i)
            tasks.push_back(run.adapter->setItem(kTest, QString::number(i)));
        QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::Opening);
        // Issued after the 20 queued writes, so it has to see the last of them, "19", and not the
        // "stored before" that the file delivers.
        auto reader = run.adapter->getItem(kTest);
        blocked.release(appData({{kTest, "stored before"}}));
        QCOMPARE(await(std::move(reader)).value_or(QString()), QStringLiteral("19"));
        // Issued once it is open: each runs at once.
        for (int i = 20; i < 40; ++i)
            tasks.push_back(run.adapter->setItem(kTest, QString::number(i)));
        QCOMPARE(await(run.adapter->getItem(kTest)).value_or(QString()), QStringLiteral("39"));
        run.appDataFile()->flush();
        QCOMPARE(parseObject(readAll(run.appDataPath())).at(kTest.toStdString()), boost::json::value("39"));
        QVERIFY(run.appDataFile()->writesCompleted() <= 4); // coalesced, not 40 writes
    }

    // An entry missing from app-data.json is looked up once per run in local storage and copied
    // over. legacyMigratedKeys() remembers which names have been looked up, so an entry removed
    // later does not come back from the old copy in the same run.
    void legacyMigrationOncePerNamePerRun() {
        QTemporaryDir dir;
        const QString legacy = QStringLiteral(R"({"state":{"entries":[1,2]},"version":0})");
        {
            // An older version kept the store in local storage.
            HostRun older(dir.path());
            // The block ends this run before the next one opens the same directory, so the later
            // runs find the value in the stored local storage and not in shared memory.
            QVERIFY(older.host->localStorage().setItem(kHistory, legacy));
        }
        {
            HostRun run(dir.path());
            QVERIFY(run.adapter->legacyMigratedKeys().isEmpty());
            QCOMPARE(await(run.adapter->getItem(kHistory)).value_or(QString()), legacy);
            // The name is recorded during the read. The check near the end of this run shows that
            // this also happens when neither place holds a value.
            QVERIFY(run.adapter->legacyMigratedKeys().contains(kHistory));
            // Copied into the app-data file and saved; the local copy stays.
            run.appDataFile()->flush();
            QCOMPARE(parseObject(readAll(run.appDataPath())).at(kHistory.toStdString()),
                     boost::json::value(legacy.toStdString()));
            QCOMPARE(run.host->localStorage().getItem(kHistory).value_or(QString()), legacy);
            // The second read is answered by the app-data file.
            QVERIFY(run.host->localStorage().setItem(kHistory, QStringLiteral("changed legacy")));
            // The local copy now differs on purpose: getting the old text back proves that the
            // answer came from the app-data file.
            QCOMPARE(await(run.adapter->getItem(kHistory)).value_or(QString()), legacy);

            // The member is removed during the run: not migrated again in this run.
            QVERIFY(await(run.adapter->removeItem(kHistory)));
            // The local copy still holds "changed legacy", so an empty answer here means that the
            // second lookup was really skipped.
            QVERIFY(!await(run.adapter->getItem(kHistory)).has_value());
            QVERIFY(!await(run.adapter->getItem(kHistory)).has_value());
            // A name with nothing anywhere is looked up once, too.
            QVERIFY(!await(run.adapter->getItem(kTest)).has_value());
            QVERIFY(run.adapter->legacyMigratedKeys().contains(kTest));
        }
        {
            // The next run migrates it again, because the local copy was never deleted.
            HostRun next(dir.path());
            // The member was removed in the run before, so the file has nothing for this name. The
            // new run starts with an empty record and takes the changed text from local storage.
            QCOMPARE(await(next.adapter->getItem(kHistory)).value_or(QString()),
                     QStringLiteral("changed legacy"));
            next.appDataFile()->flush();
            QCOMPARE(parseObject(readAll(next.appDataPath())).at(kHistory.toStdString()),
                     boost::json::value("changed legacy"));
        }
    }

    // The old envelope holds just the count. After the load the count is 12 from local storage,
    // and the label "none" still comes from the defaults.
    void legacyMigrationIntoAStore() {
        QTemporaryDir dir;
        {
            HostRun older(dir.path());
            QVERIFY(older.host->localStorage().setItem(
                kTest, QStringLiteral(R"({"state":{"count":12},"version":0})")));
        }
        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        QVERIFY(waitLoadFinished(store));
        QVERIFY(store.isLoaded());
        QCOMPARE(store.count(), 12);
        QCOMPARE(store.label(), QStringLiteral("none"));
        QCOMPARE(store.savesIssued(), 0); // loading writes nothing back (the migration copied the text)
    }

    // An empty "file" column means that no file is created. "loaded" tells whether the store
    // accepts the result, and "warnsMigration" whether a warning about the version is expected.
    void storeLoading_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("warnsMigration");

        QTest::newRow("nothing stored") << QByteArray() << 0 << "none" << true << false;
        QTest::newRow("text null") << appData({{kTest, "null"}}) << 0 << "none" << true << false;
        QTest::newRow("version 0") << appData({{kTest, R"({"state":{"count":5},"version":0})"}}) << 5
                                   << "none" << true << false;
        // A foreign version still counts as loaded: its fields are ignored, the defaults stay, and
        // a warning is the one sign of it.
        QTest::newRow("version 1 is ignored")
            << appData({{kTest, R"({"state":{"count":5,"label":"v1"},"version":1})"}}) << 0 << "none" << true
            << true;
        QTest::newRow("other stores untouched")
            << appData({{kHistory, R"({"state":{"count":9},"version":0})"}}) << 0 << "none" << true << false;
        // The file itself is valid JSON here, and just the text inside the entry lacks its closing
        // brace. So this store fails to load while the file remains usable.
        QTest::newRow("not JSON") << appData({{kTest, R"({"state":{"count":5)"}}) << 0 << "none" << false
                                  << false;
        QTest::newRow("pretty JSON")
            << appData({{kTest,
                         "{\n \"state\": {\n  \"count\": 3,\n  \"label\": \"p\"\n },\n \"version\": 0\n}"}})
            << 3 << "p" << true << false;
    }

    // Runs one stored entry through the whole cycle: load, check that nothing was written back,
    // then change one field and check the new envelope.
    void storeLoading() {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(bool, loaded);
        QFETCH(bool, warnsMigration);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("app-data.json"));
        if (!file.isEmpty())
            QVERIFY(writeAll(path, file));
        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        QSignalSpy finished(&store, &PersistedStore::loadFinished);
        // The load cannot finish inside the constructor, since it needs the event loop. That is
        // why the expected warnings can still be registered below, ahead of the first wait.
        QVERIFY(!store.isLoadFinished());
        QCOMPARE(store.count(), 0); // defaults until loaded
        if (warnsMigration)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(
                                                   PersistedStore::migrationErrorText)));
        if (!loaded)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not valid JSON")));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(store.isLoaded(), loaded);
        QCOMPARE(store.loadError().isEmpty(), loaded);
        // The hook has to run exactly once, after a failed load too, with an error text just in
        // that case.
        QCOMPARE(store.afterLoadErrors.size(), 1);
        QCOMPARE(store.afterLoadErrors.first().isEmpty(), loaded);
        QCOMPARE(store.count(), count);
        QCOMPARE(store.label(), label);

        // Loading writes nothing back.
        run.appDataFile()->flush();
        QCOMPARE(run.appDataFile()->writesCompleted(), 0);
        // Holds without a file as well: reading a missing file gives an empty array, which equals
        // the empty column of that row.
        QCOMPARE(readAll(path), file);

        // The next change replaces the entry with a version-0 envelope of the current state.
        store.setLabel("changed");
        run.appDataFile()->flush();
        const auto object = parseObject(readAll(path));
        const auto entry = parseObject(QByteArray(object.at(kTest.toStdString()).as_string().c_str()));
        // In the row "version 0" the count is 5, so the entry becomes
        // {"state":{"count":5,"label":"changed","items":[]},"version":0}. In the row "not JSON" it
        // is 0: an unreadable entry is replaced by the defaults plus the change, whereas an
        // unusable file is left alone.
        QCOMPARE(boost::json::serialize(entry),
                 QStringLiteral(R"({"state":{"count":%1,"label":"changed","items":[]},"version":0})")
                     .arg(count)
                     .toStdString());
        // Writing one store must not drop the entry of another that lives in the same file.
        if (file.contains(kHistory.toUtf8()))
            QVERIFY(object.contains(kHistory.toStdString()));
    }

    // A saved field replaces the current one as a whole. The saved b is {"y":2}, so the x of the
    // current b is lost and not merged in. Fields found on one side alone are kept, with extra
    // ones at the end, and a null pointer returns the current state unchanged.
    void plainMergeIsShallow() {
        const auto merged = PersistedStore::plainMerge(
            [] {
                // Static because its address leaves the lambda: a plain local would be gone before
                // plainMerge() reads it.
                static const boost::json::object saved{{"b", boost::json::object{{"y", 2}}}, {"extra", true}};
                return &saved;
            }(),
            boost::json::object{{"a", 1}, {"b", boost::json::object{{"x", 1}, {"y", 1}}}});
        QCOMPARE(boost::json::serialize(merged), std::string(R"({"a":1,"b":{"y":2},"extra":true})"));
        QCOMPARE(boost::json::serialize(PersistedStore::plainMerge(nullptr, {{"a", 1}})),
                 std::string(R"({"a":1})"));
    }

    // After both changes the stored envelope has the count but no label. The text is read through
    // the adapter, so no flush is needed.
    void partializeChoosesSavedFields() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        store.partializeOnlyCount = true;
        QVERIFY(waitLoadFinished(store));
        store.setCount(4);
        store.setLabel("not saved");
        QCOMPARE(await(run.adapter->getItem(kTest)).value_or(QString()),
                 QStringLiteral(R"({"state":{"count":4},"version":0})"));
    }

    // Here the whole file is unusable, not just one entry. The first row even holds a readable
    // envelope, but the object around it is never closed, so nothing may be taken from it.
    void unusableAppDataFileIsLeftUntouched_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("directory");
        QTest::newRow("not JSON")
            << QByteArray("{\"ostrivane-test-v1\":\"{\\\"state\\\":{\\\"count\\\":5},\\\"version\\\":0}\",")
            << false;
        QTest::newRow("not an object") << QByteArray(R"(["ostrivane-test-v1"])") << false;
        QTest::newRow("unreadable") << QByteArray() << true;
    }

    // With an unusable file, the run goes on in memory: the store reports a failed load but still
    // accepts changes, storage calls fail, and the file has the same content after the host has
    // ended.
    void unusableAppDataFileIsLeftUntouched() {
        QFETCH(QByteArray, content);
        QFETCH(bool, directory);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("app-data.json"));
        if (directory)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeAll(path, content));
        // Four warnings are expected in this test, and Qt Test fails it if one does not appear.
        // Each registration stands for one message, so the text that comes twice is registered
        // twice.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unusable")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unusable in this run")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("loading .* failed")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("unusable in this run"))); // the reloaded layer
        {
            HostRun run(dir.path());
            // Planted as bait: if the adapter fell back to local storage after the failure, the
            // count would become 8 instead of staying at 3.
            QVERIFY(run.host->localStorage().setItem(kTest,
                                                     QStringLiteral(R"({"state":{"count":8},"version":0})")));
            TestStore store(run.adapter.get());
            store.setCount(3); // a change before the load: held, then fails silently
            QVERIFY(waitLoadFinished(store));
            QVERIFY(!store.isLoaded());
            QVERIFY(!store.loadError().isEmpty());
            QCOMPARE(store.afterLoadErrors.size(), 1);
            QVERIFY(!store.afterLoadErrors.first().isEmpty());
            QCOMPARE(store.count(), 3); // the state stays as it is
            QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::Failed);

            // Every operation of this run fails; the legacy copy is not consulted.
            const StorageRead read = await(run.adapter->readItem(kTest));
            QVERIFY(!read.ok());
            QVERIFY(!read.text.has_value());
            QVERIFY(!await(run.adapter->getItem(kTest)).has_value());
            QVERIFY(!await(run.adapter->setItem(kTest, QStringLiteral("x"))));
            QVERIFY(!await(run.adapter->removeItem(kTest)));
            // A failed open must not mark names as looked up, since nothing was looked up or
            // copied.
            QVERIFY(run.adapter->legacyMigratedKeys().isEmpty());
            store.setCount(4);
            QCOMPARE(store.count(), 4);
            // A reloaded UI layer in the same run finds the file failed too.
            PersistenceAdapter again(run.bridge.get());
            // The new adapter starts unopened and has to find the failure through the host, which
            // still holds the same failed file. This call triggers that attempt.
            QVERIFY(!await(again.setItem(kTest, QStringLiteral("y"))));
            QCOMPARE(again.storeState(), PersistenceAdapter::StoreState::Failed);
        } // host flushes at exit
        if (directory)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(readAll(path), content);
        QVERIFY(leftoverTemporaryFiles(dir.path()).isEmpty());
    }

    // The risk is that a change made before the read has finished gets saved with default values
    // over the stored entry. So saves are held until the load is done, and then the merged state
    // is saved.
    void saveBeforeLoadDoesNotDestroyTheStoredEntry() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("app-data.json"));
        QVERIFY(writeAll(path, appData({{kTest, R"({"state":{"count":7,"items":[1,2,3]},"version":0})"}})));
        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        // Changes before the stored entry has been read: held back, nothing reaches the file.
        store.setLabel("early");
        store.setLabel("earlier");
        QCOMPARE(store.savesIssued(), 0);
        QVERIFY(waitLoadFinished(store));
        // The stored fields won the merge; the field the file lacked kept the change.
        QCOMPARE(store.count(), 7);
        QCOMPARE(store.label(), QStringLiteral("earlier"));
        // The latest state was saved once, after the read.
        QCOMPARE(store.savesIssued(), 1);
        run.appDataFile()->flush();
        const auto object = parseObject(readAll(path));
        QCOMPARE(QString::fromUtf8(object.at(kTest.toStdString()).as_string().c_str()),
                 QStringLiteral(R"({"state":{"count":7,"label":"earlier","items":[1,2,3]},"version":0})"));
    }

    // With nothing stored, there is nothing to merge over the early change, so it must be kept and
    // saved. An empty read must not reset the state to the defaults.
    void saveBeforeLoadOnFirstRunIsKept() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        store.setCount(2);
        QVERIFY(waitLoadFinished(store));
        QCOMPARE(store.count(), 2);
        QCOMPARE(await(run.adapter->getItem(kTest)).value_or(QString()),
                 QStringLiteral(R"({"state":{"count":2,"label":"none","items":[]},"version":0})"));
    }

    // Each change issues its own save, but far fewer writes reach the file because saves are
    // merged. What has to survive the end of the run is the final state, count 300.
    void lastChangeWins() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("app-data.json"));
        {
            HostRun run(dir.path());
            TestStore store(run.adapter.get());
            QVERIFY(waitLoadFinished(store));
            for (int i = 1; i <= 300; ++i)
                store.setCount(i);
            QCOMPARE(store.savesIssued(), 300);
            // Counts finished file writes, not saves. The exact number depends on timing, so just
            // an upper bound is checked.
            QVERIFY(run.appDataFile()->writesCompleted() < 300);
        } // nothing lost at exit: the host flushes the pending write
        const auto object = parseObject(readAll(path));
        QCOMPARE(QString::fromUtf8(object.at(kTest.toStdString()).as_string().c_str()),
                 QStringLiteral(R"({"state":{"count":300,"label":"none","items":[]},"version":0})"));
        // The next run loads it.
        HostRun next(dir.path());
        TestStore store(next.adapter.get());
        QVERIFY(waitLoadFinished(store));
        QCOMPARE(store.count(), 300);
    }

    // The store is not told about a failed file write: its state goes ahead while the disk keeps
    // the old content, until the next change writes the state as a whole.
    void failedWriteLeavesTheOldFileWhole() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        QVERIFY(waitLoadFinished(store));
        store.setCount(1);
        run.appDataFile()->flush();
        const QByteArray before = readAll(run.appDataPath());
        // The envelope is a string inside the file's JSON, so its quotes are escaped there. The
        // bytes searched for are \"count\":1, with the backslashes.
        QVERIFY(before.contains("\\\"count\\\":1"));

        QSignalSpy written(run.appDataFile(), &KeyValueFile::writeFinished);
        run.appDataFile()->failNextWriteForTesting();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No space left")));
        store.setCount(2);
        QVERIFY(written.wait(5000));
        QCOMPARE(written.first().first().toBool(), false);
        QCOMPARE(readAll(run.appDataPath()), before);
        QCOMPARE(store.count(), 2); // the in-memory state stays; nothing is reported
        // The next change writes the whole current state.
        store.setLabel("after");
        QVERIFY(written.wait(5000));
        // The count of 2 from the failed write arrives together with the new label, since each
        // save carries the full state and not just the changed field.
        QVERIFY(readAll(run.appDataPath()).contains("\\\"count\\\":2,\\\"label\\\":\\\"after\\\""));
    }

    // Without a bridge, the adapter accepts writes and removals as successful but keeps nothing,
    // so the read that follows finds no value. A store on it loads at once with its defaults and
    // works in memory, and so does a store without an adapter.
    void nullStorage() {
        PersistenceAdapter adapter(nullptr);
        QVERIFY(adapter.isNullStorage());
        QVERIFY(!await(adapter.getItem(kTest)).has_value());
        QVERIFY(await(adapter.setItem(kTest, QStringLiteral("x"))));
        QVERIFY(!await(adapter.getItem(kTest)).has_value());
        QVERIFY(await(adapter.removeItem(kTest)));

        TestStore store(&adapter);
        QVERIFY(waitLoadFinished(store));
        QVERIFY(store.isLoaded());
        store.setCount(5);
        QCOMPARE(store.count(), 5);

        TestStore storeWithout(nullptr);
        QVERIFY(waitLoadFinished(storeWithout));
        QVERIFY(storeWithout.isLoaded());
    }

    // The data belongs to the host and outlives the adapter and the store. The new pair therefore
    // sees count 11 without a restart of the host.
    void reloadedUiLayerLoadsAgain() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        {
            TestStore store(run.adapter.get());
            QVERIFY(waitLoadFinished(store));
            store.setCount(11);
        }
        // "Reload": a new adapter and store on the same host.
        PersistenceAdapter adapter(run.bridge.get());
        TestStore store(&adapter);
        QVERIFY(waitLoadFinished(store));
        QCOMPARE(store.count(), 11);
    }

    // An infinity written out as such would make the file invalid JSON, and the next run would
    // then refuse all of it. The unwritable numbers have to become null, while their neighbours
    // and the other entries stay intact.
    void numbersOutOfRangeSurviveASaveAndARestart() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(PersistenceAdapter::appDataFileName);
        // 1e999 reads as infinity, which JSON cannot write: in a stored text and in a nested object.
        QByteArray stored = appData(
            {{kTest, R"({"state":{"count":1e999,"label":"kept","items":[-1e999,1e300]},"version":0})"},
             {kHistory, R"({"state":{"entries":[1,2]},"version":0})"}});
        // Cuts off the closing brace so that one more member can be appended by hand. appData()
        // can just produce string members, and this one has to be a nested object.
        stored.chop(1);
        stored += R"(,"ostrivane-raw-v1":{"state":{"n":1e999},"version":0}})";
        QVERIFY(writeAll(path, stored));
        {
            HostRun run(dir.path());
            TestStore store(run.adapter.get());
            QVERIFY(waitLoadFinished(store));
            QVERIFY(store.isLoaded());
            QCOMPARE(store.label(), QStringLiteral("kept"));
            store.setLabel("changed"); // rewrites the whole file
        }
        // Checked on the raw file before the next run opens it, with the content as the failure
        // message.
        QVERIFY2(parseJson(readAll(path)).is_object(), readAll(path).constData());

        HostRun run(dir.path());
        TestStore store(run.adapter.get());
        QVERIFY(waitLoadFinished(store));
        QCOMPARE(run.adapter->storeState(), PersistenceAdapter::StoreState::Ready);
        QVERIFY(store.isLoaded());
        QCOMPARE(store.label(), QStringLiteral("changed"));
        // Read from data() and not through count(), which would throw on null.
        QVERIFY(store.data().at("count").is_null());
        // The -1e999 is beyond the range of a double and ends as null, while 1e300 fits and is
        // kept. Boost.JSON writes it as 1E300.
        QCOMPARE(boost::json::serialize(store.data().at("items")), std::string("[null,1E300]"));
        QCOMPARE(await(run.adapter->getItem(kHistory)).value_or(QString()),
                 QStringLiteral(R"({"state":{"entries":[1,2]},"version":0})"));
        // The nested object was never touched by a store, yet rewriting the file had to replace
        // its number too. It comes back as JSON text because the member is not a string.
        QCOMPARE(await(run.adapter->getItem(QStringLiteral("ostrivane-raw-v1"))).value_or(QString()),
                 QStringLiteral(R"({"state":{"n":null},"version":0})"));
    }

    // Operations waiting for the file must be completed with a failure when the adapter is
    // destroyed. Left suspended, their callers would never resume.
    void operationsWaitingWhenTheAdapterEnds() {
        QTemporaryDir dir;
        HostRun run(dir.path());
        BlockedFile blocked(run.appDataPath()); // declared after the run: released before the host ends
        QVERIFY(blocked.ok());
        auto adapter = std::make_unique<PersistenceAdapter>(run.bridge.get());
        StorageRead read;
        // Starts as true so that the final check can tell a reported failure from a result that
        // was never assigned.
        bool written = true;
        bool done = false;
        auto user = [&]() -> QCoro::Task<> {
            // Both operations are started before the first co_await, so both are waiting when the
            // adapter goes. The coroutine does not touch the adapter after that.
            auto readTask = adapter->readItem(kTest);
            auto writeTask = adapter->setItem(kTest, QStringLiteral("x"));
            read = co_await readTask;
            written = co_await writeTask;
            done = true;
        };
        auto task = user();
        QCOMPARE(adapter->storeState(), PersistenceAdapter::StoreState::Opening);
        adapter.reset(); // the UI layer ends while the file is still loading
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        // The pipe is released after the coroutine has finished, which shows that the failure came
        // from the end of the adapter and not from the load. The file's own load can then complete
        // before the host is torn down.
        blocked.release("{}");
        QVERIFY(!read.ok());
        QVERIFY(!written);
    }
};

QTEST_GUILESS_MAIN(TestPersistence)
#include "tst_persistence.moc"
