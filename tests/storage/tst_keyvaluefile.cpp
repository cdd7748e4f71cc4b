// KeyValueFile: loading, member order, atomic replacement, coalescing and flushing.
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/keyvaluefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <qcoro/qcorotask.h>

#include <memory>
#include <thread>

#include "blockedfile.h"
#include "filetesthelpers.h"

using namespace filetest;

namespace {

// Runs the event loop until the count of successful writes reaches expectedWrites, or gives up
// after 10 seconds and returns false. A failed write does not raise that count, so waiting for one
// here would run into the timeout. The test is "at least", so a caller that needs an exact count
// must compare it afterwards.
bool waitIdle(KeyValueFile& file, int expectedWrites) {
    return QTest::qWaitFor([&] { return file.writesCompleted() >= expectedWrites; }, 10000);
}

} // namespace

// Drives KeyValueFile on real files, with a fresh temporary directory per test. The usual path is
// load() or loadNow(), then set() and remove() on the members in memory, then save() to request a
// write, then flush() or destruction to wait for it. Results are checked by parsing the file
// again, because the in-memory members alone would not show whether a write reached the disk.
class TestKeyValueFile : public QObject {
    Q_OBJECT

private slots:
    // A missing file counts as a successful load with no members, unlike a zero-byte file, which
    // unusableFileIsNeverWritten() expects to fail. The file first appears after set(), save() and
    // flush().
    void missingFileLoadsEmpty() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        KeyValueFile file(path);
        QSignalSpy loaded(&file, &KeyValueFile::loaded);
        QVERIFY(QCoro::waitFor(file.load()));
        QCOMPARE(file.state(), KeyValueFile::State::Loaded);
        QVERIFY(file.loadError().isEmpty());
        QVERIFY(file.keys().isEmpty());
        QVERIFY(!file.get(QStringLiteral("a")).has_value());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QVERIFY2(!QFile::exists(path), "loading never creates the file");

        QVERIFY(file.set(QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(file.save());
        file.flush();
        QVERIFY(QFile::exists(path));
        QCOMPARE(file.writesCompleted(), 1);
        // The reported size must equal the size on disk, so it counts the bytes of the finished
        // file and not the characters of the members.
        QCOMPARE(file.lastWriteBytes(), QFileInfo(path).size());
    }

    // Before a load, changes and saves are refused and reads find nothing. A save accepted at this
    // point would replace the file without the members it already holds.
    void operationsFailBeforeLoad() {
        QTemporaryDir dir;
        KeyValueFile file(dir.filePath(QStringLiteral("app-data.json")));
        QCOMPARE(file.state(), KeyValueFile::State::NotLoaded);
        QVERIFY(!file.set(QStringLiteral("a"), QStringLiteral("1")));
        QVERIFY(!file.remove(QStringLiteral("a")));
        QVERIFY(!file.save());
        QVERIFY(!file.get(QStringLiteral("a")).has_value());
    }

    // Two callers ask for a load while the first read is still held up by the pipe. Both must be
    // answered from that one read, which shows as two answers but a single loaded signal.
    void concurrentLoadsShareOneRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        KeyValueFile file(path);
        // The pipe must exist before load() opens the path. It is declared after the file and so
        // destroyed first: if a check fails early, its destructor feeds a waiting reader "{}"
        // before the KeyValueFile is destroyed.
        BlockedFile blocked(path); // the read waits on the worker until released
        QVERIFY(blocked.ok());
        QSignalSpy loaded(&file, &KeyValueFile::loaded);
        int answered = 0;
        auto first = [&]() -> QCoro::Task<> {
            if (co_await file.load())
                ++answered;
        };
        auto second = [&]() -> QCoro::Task<> {
            if (co_await file.load())
                ++answered;
        };
        // A QCoro task starts running when it is called, so both loads have been requested by the
        // time the state is checked on the next lines.
        auto a = first();
        auto b = second();
        QCOMPARE(file.state(), KeyValueFile::State::Loading);
        // Runs the event loop for a moment so that an answer given too early would show up in the
        // checks below.
        QTest::qWait(20);
        QCOMPARE(answered, 0);
        QCOMPARE(file.state(), KeyValueFile::State::Loading);
        QVERIFY(!file.set(QStringLiteral("x"), QStringLiteral("early"))); // not loaded yet
        blocked.release(R"({"x":"1"})");
        // The answers are delivered through the event loop, so they have to be waited for even
        // though release() has already handed over the content. The value "1" afterwards also
        // shows that the refused "early" left no trace.
        QVERIFY(QTest::qWaitFor([&] { return answered == 2; }, 5000));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(file.get(QStringLiteral("x")).value_or(QString()), QStringLiteral("1"));
    }

    // Mixes the two ways of loading: a blocking loadNow() arrives while an asynchronous load() is
    // running. It must join that read and return its result, and the coroutine must still get its
    // own answer.
    void loadNowWhileLoading() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        KeyValueFile file(path);
        BlockedFile blocked(path);
        QVERIFY(blocked.ok());
        bool result = false;
        // The lambda must outlive its coroutine (its captures live in the lambda object).
        auto loader = [&]() -> QCoro::Task<> { result = co_await file.load(); };
        auto task = loader();
        QCOMPARE(file.state(), KeyValueFile::State::Loading);
        // loadNow waits for the running read (released from another thread).
        std::thread releaser([&] {
            // The delay makes it likely that loadNow() is already waiting when the content
            // arrives. The main thread cannot release the pipe itself, since it is blocked inside
            // loadNow() by then.
            QThread::msleep(20);
            blocked.release(R"({"x":"1"})");
        });
        QVERIFY(file.loadNow());
        releaser.join();
        QCOMPARE(file.get(QStringLiteral("x")).value_or(QString()), QStringLiteral("1"));
        // loadNow() returning does not mean the coroutine has resumed. Its continuation may still
        // need the event loop, so the result is polled and not compared at once.
        QVERIFY(QTest::qWaitFor([&] { return result; }, 5000));
    }

    // Each row gives raw file bytes, the member names expected in file order and the text expected
    // for "a". The test reads "a" with an empty fallback, so an empty third column also covers a
    // member that reads as absent.
    void readersAcceptAnyFormatting_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("valueOfA");
        QTest::newRow("compact") << QByteArray(R"({"a":"x","b":"y"})") << QStringList{"a", "b"} << "x";
        QTest::newRow("pretty") << QByteArray("{\n\t\"a\" :  \"x\" ,\r\n  \"b\": \"y\"\n}\n\n")
                                << QStringList{"a", "b"} << "x";
        QTest::newRow("escapes")
            << QByteArray("{\"a\":\"{\\\"state\\\":{\\\"t\\\":\\\"\\u00e9\\\\n\\\"},\\\"version\\\":0}\"}")
            << QStringList{"a"} << QString::fromUtf8("{\"state\":{\"t\":\"\xc3\xa9\\n\"},\"version\":0}");
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{} << QString();
        // The name is still listed by keys() although its value reads as nothing, so keys() and
        // get() may disagree about a member.
        QTest::newRow("null member reads absent")
            << QByteArray(R"({"a":null})") << QStringList{"a"} << QString();
        QTest::newRow("object member reads as its JSON text")
            << QByteArray(R"({"a":{"state":{},"version":0}})") << QStringList{"a"}
            << R"({"state":{},"version":0})";
    }

    void readersAcceptAnyFormatting() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        QFETCH(QString, valueOfA);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        QVERIFY(writeAll(path, content));
        KeyValueFile file(path);
        QVERIFY(QCoro::waitFor(file.load()));
        QCOMPARE(file.keys(), keys);
        QCOMPARE(file.get(QStringLiteral("a")).value_or(QString()), valueOfA);
    }

    // Members that are not strings (a number, an object, null, a boolean) must survive a rewrite
    // with their type and place, as long as nobody sets them.
    void memberOrderAndForeignValuesKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        QVERIFY(writeAll(
            path, R"({"zeta":"z","n":42,"alpha":"a","obj":{"k":[1,2,{"x":null}]},"nil":null,"flag":true})"));
        KeyValueFile file(path);
        QVERIFY(QCoro::waitFor(file.load()));
        QCOMPARE(file.keys(), (QStringList{"zeta", "n", "alpha", "obj", "nil", "flag"}));

        // Starting from zeta, n, alpha, obj, nil, flag: alpha and flag change in place, beta is
        // appended, and zeta is removed and then appended again. That gives n, alpha, obj, nil,
        // flag, beta, zeta.
        QVERIFY(file.set(QStringLiteral("alpha"), QStringLiteral("A2")));
        QVERIFY(file.set(QStringLiteral("beta"), QStringLiteral("b")));
        QVERIFY(file.set(QStringLiteral("flag"), QStringLiteral("now a string")));
        QVERIFY(file.remove(QStringLiteral("zeta")));
        QVERIFY(file.set(QStringLiteral("zeta"), QStringLiteral("z2"))); // re-added: goes to the end
        QVERIFY(file.save());
        file.flush();

        const auto object = parseObject(readAll(path));
        QCOMPARE(keysOf(object), (QStringList{"n", "alpha", "obj", "nil", "flag", "beta", "zeta"}));
        // The untouched number must come back as the number 42, not as the text "42".
        QCOMPARE(object.at("n"), boost::json::value(42));
        QCOMPARE(boost::json::serialize(object.at("obj")), std::string(R"({"k":[1,2,{"x":null}]})"));
        QVERIFY(object.at("nil").is_null());
        QCOMPARE(object.at("alpha"), boost::json::value("A2"));
        QCOMPARE(object.at("flag"), boost::json::value("now a string"));

        // A second run reads back what the first wrote.
        KeyValueFile again(path);
        QVERIFY(again.loadNow());
        QCOMPARE(again.keys(), (QStringList{"n", "alpha", "obj", "nil", "flag", "beta", "zeta"}));
        QCOMPARE(again.get(QStringLiteral("zeta")).value_or(QString()), QStringLiteral("z2"));
    }

    // Covers text that JSON has to escape (quotes, backslashes, control characters such as \x01
    // and \x1f) and text beyond ASCII, including an emoji that takes two UTF-16 units in a QString
    // and four bytes in UTF-8. The member name contains a quote too, so names need the same
    // escaping as values.
    void roundTripOfAwkwardText() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        const QString text =
            QString::fromUtf8("quote \" backslash \\ nl \n tab \t nul-ish \x01 emoji \xf0\x9f\x98\x80 "
                              "cjk \xe6\xbc\xa2 ctrl \x1f end");
        {
            KeyValueFile file(path);
            QVERIFY(file.loadNow());
            QVERIFY(file.set(QStringLiteral("k\"ey"), text));
            QVERIFY(file.save());
        } // flushed by the destructor
        KeyValueFile file(path);
        QVERIFY(file.loadNow());
        QCOMPARE(file.get(QStringLiteral("k\"ey")).value_or(QString()), text);
    }

    // Checks that each write carries the complete set of members, not just those changed since the
    // last one. Text kept from an earlier write must give way as soon as its member changes, or
    // the file would show an old value.
    void successiveWritesCarryEveryChange() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        KeyValueFile file(path);
        QVERIFY(file.loadNow());
        const QString big(100000, QLatin1Char('"')); // escaped on the first write, reused after
        QVERIFY(file.set(QStringLiteral("big"), big));
        QVERIFY(file.set(QStringLiteral("small"), QStringLiteral("1")));
        QVERIFY(file.save());
        file.flush();
        QVERIFY(file.set(QStringLiteral("small"), QStringLiteral("2")));
        QVERIFY(file.save());
        file.flush();
        auto object = parseObject(readAll(path));
        QCOMPARE(keysOf(object), (QStringList{"big", "small"}));
        // Each quote takes two bytes in the file, a backslash and the quote, yet must parse back
        // as one character. A wrong escape would change the parsed length of 100000.
        QCOMPARE(object.at("big").as_string().size(), 100000u);
        QCOMPARE(object.at("small"), boost::json::value("2"));
        // Replaced by an equal text, removed and re-added, changed in place.
        QVERIFY(file.set(QStringLiteral("big"), QString(100000, QLatin1Char('"'))));
        QVERIFY(file.remove(QStringLiteral("small")));
        QVERIFY(file.set(QStringLiteral("small"), QStringLiteral("3")));
        // A null QString is stored as an empty string. It creates a member and does not mean
        // removal.
        QVERIFY(file.set(QStringLiteral("other"), QString()));
        QVERIFY(file.save());
        file.flush();
        object = parseObject(readAll(path));
        QCOMPARE(keysOf(object), (QStringList{"big", "small", "other"}));
        QCOMPARE(object.at("small"), boost::json::value("3"));
        QCOMPARE(object.at("other"), boost::json::value(""));
        // Shrinks the member from 100000 characters to 9, so a leftover of the long text would
        // show up in the file.
        QVERIFY(file.set(QStringLiteral("big"), QStringLiteral("short now")));
        QVERIFY(file.save());
        file.flush();
        QCOMPARE(parseObject(readAll(path)).at("big"), boost::json::value("short now"));
        // Four saves, each followed by a flush, give exactly four writes: none is merged with
        // another because nothing is pending when the next save comes.
        QCOMPARE(file.writesCompleted(), 4);
    }

    // Rows for content that exists but cannot serve as a JSON object at the top level. Valid JSON
    // of another type (array, string, null) is as unusable as broken text, and so is a path that
    // cannot be read as a file.
    void unusableFileIsNeverWritten_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("directory");
        QTest::newRow("not JSON") << QByteArray("{\"a\":\"x\",") << false;
        // The explicit length is needed because the data starts with a zero byte: built from a
        // plain C string, the array would be empty and repeat the next row. The visible text has
        // 11 bytes, and the twelfth is the literal's own terminator.
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage", 12) << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("array") << QByteArray(R"(["a","b"])") << false;
        QTest::newRow("string") << QByteArray(R"("text")") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":"x"} tail)") << false;
        QTest::newRow("unreadable (a directory)") << QByteArray() << true;
    }

    // A failed load is final for the object. If later saves were accepted, defaults would replace
    // a file that the user might still be able to repair, so the bytes on disk must be the same at
    // the end.
    void unusableFileIsNeverWritten() {
        QFETCH(QByteArray, content);
        QFETCH(bool, directory);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        if (directory)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeAll(path, content));

        KeyValueFile file(path);
        QSignalSpy loaded(&file, &KeyValueFile::loaded);
        QSignalSpy written(&file, &KeyValueFile::writeFinished);
        // Must be registered before the load. Qt Test also fails the test if the expected warning
        // never appears, so this checks the warning as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unusable, it will not be written")));
        QVERIFY(!QCoro::waitFor(file.load()));
        QCOMPARE(file.state(), KeyValueFile::State::Failed);
        QVERIFY(!file.loadError().isEmpty());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);

        // Every later operation fails, also a second load.
        QVERIFY(!QCoro::waitFor(file.load()));
        QVERIFY(!file.loadNow());
        QVERIFY(!file.set(QStringLiteral("a"), QStringLiteral("defaults")));
        QVERIFY(!file.remove(QStringLiteral("a")));
        QVERIFY(!file.save());
        QVERIFY(!file.get(QStringLiteral("a")).has_value());
        QVERIFY(file.keys().isEmpty());
        // Even an explicit flush must not write, so the signal count and the write count both stay
        // at zero.
        file.flush();
        QCOMPARE(written.count(), 0);
        QCOMPARE(file.writesCompleted(), 0);

        if (directory)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(readAll(path), content);
        QVERIFY(leftoverTemporaryFiles(dir.path()).isEmpty());
    }

    // After a write that fails, the old file must still be there in full, with no temporary file
    // beside it and with the new value still held in memory for the next save.
    void failedWriteKeepsOldFileWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        KeyValueFile file(path);
        QVERIFY(file.loadNow());
        QVERIFY(file.set(QStringLiteral("store"), QStringLiteral("old value")));
        QVERIFY(file.save());
        file.flush();
        const QByteArray before = readAll(path);
        QVERIFY(!before.isEmpty());

        // Created after the first write has been flushed, so index 0 is the failing write and
        // index 1 the one that follows it.
        QSignalSpy written(&file, &KeyValueFile::writeFinished);
        file.failNextWriteForTesting();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("failed at write.*No space left")));
        QVERIFY(file.set(QStringLiteral("store"), QString(10000, QLatin1Char('n'))));
        QVERIFY(file.save());
        QVERIFY(written.wait(5000));
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toBool(), false);
        QCOMPARE(readAll(path), before);
        QVERIFY(leftoverTemporaryFiles(dir.path()).isEmpty());
        // Still 1, from the first write: a failed write is reported by writeFinished(false) but is
        // not counted.
        QCOMPARE(file.writesCompleted(), 1);

        // Not retried by itself; the next save writes the current members.
        QTest::qWait(50);
        QCOMPARE(readAll(path), before);
        // No set() comes before this save. The 10000 characters from the failed attempt are still
        // in memory, and a new save is enough to write them.
        QVERIFY(file.save());
        QVERIFY(written.wait(5000));
        QCOMPARE(written.at(1).at(0).toBool(), true);
        QCOMPARE(parseObject(readAll(path)).at("store").as_string().size(), 10000u);
    }

    // The same failure, but met while flush() is waiting. The flush has to return, and the
    // destructor at the end of the block must not try again, which is why the file is compared
    // after the block.
    void failedWriteDuringFlushKeepsOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        QVERIFY(writeAll(path, R"({"store":"old"})"));
        {
            KeyValueFile file(path);
            QVERIFY(file.loadNow());
            QVERIFY(file.set(QStringLiteral("store"), QStringLiteral("new")));
            // Armed before save(), because save() may start the write at once.
            file.failNextWriteForTesting();
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("failed at write.*No space left")));
            QVERIFY(file.save());
            file.flush();
            QCOMPARE(file.writesCompleted(), 0);
        }
        QCOMPARE(readAll(path), QByteArray(R"({"store":"old"})"));
        QVERIFY(leftoverTemporaryFiles(dir.path()).isEmpty());
    }

    // While one write is running, further saves share a single follow-up write that takes the
    // newest members. So 200 saves lead to two writes, and the file still ends with the latest
    // values.
    void savesDuringAWriteCoalesce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        KeyValueFile file(path);
        QVERIFY(file.loadNow());
        QSignalSpy written(&file, &KeyValueFile::writeFinished);
        // A large member makes the first write take a moment.
        QVERIFY(file.set(QStringLiteral("big"), QString(2000000, QLatin1Char('b'))));
        for (int i = 0; i < 200; ++i) {
            QVERIFY(file.set(QStringLiteral("store-%1").arg(i % 5), QStringLiteral("value %1").arg(i)));
            QVERIFY(file.save());
        }
        // The first save started a write; the other 199 became one pending write.
        QVERIFY(waitIdle(file, 2));
        // waitIdle() would also accept more than two writes, so this gives an unwanted third one
        // time to appear before the exact comparison.
        QTest::qWait(100);
        QCOMPARE(file.writesCompleted(), 2);
        QCOMPARE(written.count(), 2);

        const auto object = parseObject(readAll(path));
        QCOMPARE(keysOf(object), (QStringList{"big", "store-0", "store-1", "store-2", "store-3", "store-4"}));
        // The last five rounds, i = 195 to 199, decide the final values. As 195 % 5 is 0 and 199 %
        // 5 is 4, store-0 ends with "value 195" and store-4 with "value 199".
        for (int k = 0; k < 5; ++k)
            QCOMPARE(QString::fromUtf8(
                         object.at(QStringLiteral("store-%1").arg(k).toStdString()).as_string().c_str()),
                     QStringLiteral("value %1").arg(195 + k));
        QCOMPARE(file.lastWriteBytes(), QFileInfo(path).size());
    }

    // The counterpart of coalescing: when each write has finished before the next save, no save is
    // merged and the count grows by one per round. It also shows that the object is ready to write
    // again after a finished write.
    void savesAfterWriteFinishesWriteAgain() {
        QTemporaryDir dir;
        KeyValueFile file(dir.filePath(QStringLiteral("app-data.json")));
        QVERIFY(file.loadNow());
        QSignalSpy written(&file, &KeyValueFile::writeFinished);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(file.set(QStringLiteral("a"), QString::number(i)));
            QVERIFY(file.save());
            QVERIFY(written.wait(5000));
            QCOMPARE(file.writesCompleted(), i);
        }
    }

    // The destructor has two things to wait for: the write already running and the one pending
    // behind it. Leaving after the first would lose the member "last", which was set once the
    // first write had been requested.
    void destructionFlushesPendingChanges() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app-data.json"));
        {
            KeyValueFile file(path);
            QVERIFY(file.loadNow());
            QVERIFY(file.set(QStringLiteral("big"), QString(1000000, QLatin1Char('b'))));
            QVERIFY(file.save()); // running
            QVERIFY(file.set(QStringLiteral("last"), QStringLiteral("first")));
            QVERIFY(file.save()); // pending
            QVERIFY(file.set(QStringLiteral("last"), QStringLiteral("final")));
            QVERIFY(file.save()); // still one pending
        }
        const auto object = parseObject(readAll(path));
        QCOMPARE(object.at("last"), boost::json::value("final"));
        QVERIFY(leftoverTemporaryFiles(dir.path()).isEmpty());
    }

    // The same promise one level up: the file is obtained from the Host and never deleted here, so
    // ending the Host has to flush it. Of the values v0 to v49, the last must be on disk.
    void hostDestructionFlushesAppData() {
        QTemporaryDir dir;
        {
            Host host(EndpointConfig::buildDefaults(), dir.path());
            KeyValueFile* file = host.keyValueFile(QStringLiteral("app-data.json"));
            QVERIFY(QCoro::waitFor(file->load()));
            for (int i = 0; i < 50; ++i) {
                QVERIFY(file->set(QStringLiteral("ostrivane-settings-v1"), QStringLiteral("v%1").arg(i)));
                QVERIFY(file->save());
            }
        }
        const auto object = parseObject(readAll(QDir(dir.path()).filePath(QStringLiteral("app-data.json"))));
        QCOMPARE(object.at("ostrivane-settings-v1"), boost::json::value("v49"));
    }

    // A load clears out temporary files left by interrupted writes, but just those with this
    // file's name, a suffix of the expected shape and sufficient age. Of the five files here, two
    // meet these conditions and three must stay.
    void staleTemporaryFilesAreRemovedAtLoad() {
        QTemporaryDir dir;
        const auto leave = [&](const QString& name, int ageSeconds) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("{\"half\":") > 0);
            QVERIFY(file.flush()); // before the time is set: a later write would set it again
            // The age is subtracted from the current time, so 3600 gives a file last modified an
            // hour ago and 0 one modified just now.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        };
        leave(QStringLiteral("app-data.json.tmp-a1B2c3"), 3600);      // a killed write
        leave(QStringLiteral("app-data.json.tmp-Zz9Yy8"), 120);       // another
        leave(QStringLiteral("app-data.json.tmp-d4E5f6"), 0);         // maybe another copy's live write
        leave(QStringLiteral("app-data.json.tmp-a1B2c"), 3600);       // not a name of ours
        leave(QStringLiteral("local-storage.json.tmp-a1B2c3"), 3600); // another file's
        KeyValueFile file(dir.filePath(QStringLiteral("app-data.json")));
        QVERIFY(QCoro::waitFor(file.load()));
        // The fresh file, the one with a five-character suffix and the one belonging to
        // local-storage.json remain. Files aged 120 seconds and more are gone, so the age limit
        // lies somewhere between 0 and 120 seconds. The listing is sorted by name, which fixes the
        // expected order.
        QCOMPARE(leftoverTemporaryFiles(dir.path()),
                 (QStringList{"app-data.json.tmp-a1B2c", "app-data.json.tmp-d4E5f6",
                              "local-storage.json.tmp-a1B2c3"}));
    }

    // flush() waits for requested writes and requests none itself. It may be called before the
    // load, and after a load without changes it must not create the file.
    void flushWithNothingToDoIsHarmless() {
        QTemporaryDir dir;
        KeyValueFile file(dir.filePath(QStringLiteral("app-data.json")));
        file.flush();
        QVERIFY(file.loadNow());
        file.flush();
        QCOMPARE(file.writesCompleted(), 0);
        QVERIFY(!QFile::exists(file.path()));
    }
};

// Creates an application object without a GUI. The waits, signal spies and coroutines above depend
// on the event loop that comes with it.
QTEST_GUILESS_MAIN(TestKeyValueFile)
#include "tst_keyvaluefile.moc"
