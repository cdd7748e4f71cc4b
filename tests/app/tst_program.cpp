// The built program as a person starts it: arguments, configuration errors, and a run against the
// sample proxy.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Built on the system environment so that the child finds its libraries and paths. An
// OSTRIVANE_ENDPOINTS set in the tester's own shell is removed first, so without the second
// argument the variable is unset for the program; the temporary data home keeps the tester's real
// data out of the run.
QProcessEnvironment environmentWith(const QString& dataHome, const QString& endpoints = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.remove("OSTRIVANE_ENDPOINTS");
    if (!endpoints.isEmpty())
        environment.insert("OSTRIVANE_ENDPOINTS", endpoints);
    return environment;
}

// Starts the sample proxy writing an endpoints file that points every endpoint at it.
bool startSampleProxy(QProcess& proxy, const QString& endpoints) {
    // Port 0 asks for any free port, so that runs side by side do not collide. Waiting for the
    // first output line matters because callers use the endpoints file straight after this
    // returns; false covers a proxy that did not start, stayed silent for 20 seconds or printed
    // something else.
    proxy.start(OSTRIVANE_SAMPLE_PROXY, {"--port", "0", "--write-endpoints", endpoints});
    return proxy.waitForReadyRead(20000) && proxy.readLine().startsWith("listening on http://127.0.0.1:");
}

} // namespace

// Each test runs the built program as a child process and judges it from outside, by exit code,
// output and files in its data folder. The folder is declared before the processes, and a QProcess
// kills a child still running when it is destroyed, so a check that fails and returns early leaves
// no copy behind and the folder goes last.
class TstProgram : public QObject {
    Q_OBJECT

private slots:
    void versionAndHelpWithoutDisplay_data();
    void versionAndHelpWithoutDisplay();
    void badEndpointFileStopsWith101_data();
    void badEndpointFileStopsWith101();
    void unknownEndpointKeysAreNamed();
    void runsAgainstTheSampleProxy();
    void secondStartHandsItsLocationOver();
    void measureSwitch_data();
    void measureSwitch();
};

void TstProgram::versionAndHelpWithoutDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArrayList>("expected");
    // Name, number and line end are all part of the expected text, so this row and the next change
    // with the program's version.
    QTest::newRow("--version") << "--version" << QByteArrayList{"Ostrivane 0.1.46\n"};
    QTest::newRow("-v") << "-v" << QByteArrayList{"Ostrivane 0.1.46\n"};
    // The help rows list fragments that must each occur, not the full text, so the wording around
    // them can change.
    QTest::newRow("--help") << "--help" << QByteArrayList{"[location]", "--version", "OSTRIVANE_ENDPOINTS"};
    QTest::newRow("-h") << "-h" << QByteArrayList{"[location]", "--version"};
    QTest::newRow("--help-all") << "--help-all" << QByteArrayList{"[location]", "--help-all"};
}

// A machine without a display: no X or Wayland server and no platform chosen for Qt.
void TstProgram::versionAndHelpWithoutDisplay() {
    QFETCH(QString, option);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir data;
    QProcessEnvironment environment = environmentWith(data.path());
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(OSTRIVANE_PROGRAM, {option});
    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAllStandardOutput();
    // An exit code means nothing after a crash, so the way the program ended is checked along with
    // it.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             program.readAllStandardError().constData());
    for (const QByteArray& text : expected)
        QVERIFY2(output.contains(text), output.constData());
    QVERIFY(!QFileInfo::exists(data.filePath("com.ostrivane.desktop"))); // nothing started
}

void TstProgram::badEndpointFileStopsWith101_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: the file does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "does not exist";
    QTest::newRow("not json") << QByteArray("{\"proxyOrigin\": ") << "malformed";
    QTest::newRow("wrong type") << QByteArray("{\"siteMediaHosts\": []}")
                                << "siteMediaHosts must be an object";
    QTest::newRow("not a url") << QByteArray("{\"proxyOrigin\": \"127.0.0.1:8080\"}")
                               << "proxyOrigin must be an absolute http or https URL, not \"127.0.0.1:8080\"";
}

void TstProgram::badEndpointFileStopsWith101() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir data;
    const QString path = data.filePath("endpoints.json");
    if (!contents.isEmpty()) {
        // Leaving the block closes the file, which flushes the bytes to disk before the program is
        // started to read them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QProcess program;
    // Without a display as well: the file is read before anything graphical starts.
    QProcessEnvironment environment = environmentWith(data.path(), path);
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(OSTRIVANE_PROGRAM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 101);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
}

// A misspelt key is named on standard error and the program starts with the keys it knows.
void TstProgram::unknownEndpointKeysAreNamed() {
    QTemporaryDir data;
    const QString endpoints = data.filePath("endpoints.json");
    QProcess proxy;
    QVERIFY(startSampleProxy(proxy, endpoints));
    QFile file(endpoints);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // The misspelt keys are added as copies and the correct ones stay, so the configuration is
    // still complete and the program has to warn rather than stop.
    document.insert("proxyOrign", document.value("proxyOrigin"));
    document.insert("imageBaseURL", document.value("imageBaseUrl"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(document).toJson());
    file.close();

    QProcess program;
    program.setProcessEnvironment(environmentWith(data.path(), endpoints));
    program.start(OSTRIVANE_PROGRAM);
    QVERIFY(program.waitForStarted(20000));
    // The host makes the data directory once the configuration is accepted.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data.filePath("com.ostrivane.desktop")).isDir(), 20000);
    // The directory alone could be left by a program that has since stopped, so the process state
    // is checked too.
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    const QString error = QString::fromUtf8(program.readAllStandardError());
    for (const char* key : {"proxyOrign", "imageBaseURL"}) {
        const QString warning =
            QStringLiteral("ostrivane: warning: OSTRIVANE_ENDPOINTS file %1: unknown key \"%2\" is ignored")
                .arg(endpoints, QLatin1String(key));
        QVERIFY2(error.contains(warning), qPrintable(error));
    }
    proxy.terminate();
    proxy.waitForFinished(5000);
}

void TstProgram::runsAgainstTheSampleProxy() {
    QTemporaryDir data;
    const QString endpoints = data.filePath("endpoints.json");
    QProcess proxy;
    QVERIFY(startSampleProxy(proxy, endpoints));

    QProcess program;
    program.setProcessEnvironment(environmentWith(data.path(), endpoints));
    program.start(OSTRIVANE_PROGRAM, {"https://boards.4chan.org/g/thread/100"});
    QVERIFY(program.waitForStarted(20000));
    // A false from waitForFinished is the good case: the program is still up after 3 seconds. A
    // passing run therefore takes at least that long, and an early exit shows its error output.
    QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
    QVERIFY(QFileInfo(data.filePath("com.ostrivane.desktop")).isDir());
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    proxy.terminate();
    proxy.waitForFinished(5000);
}

// One copy per data folder: a second start hands its location to the first and ends; a copy on
// another data folder runs beside it.
void TstProgram::secondStartHandsItsLocationOver() {
    QTemporaryDir data;
    QTemporaryDir otherData;
    const QString endpoints = data.filePath("endpoints.json");
    QProcess proxy;
    QVERIFY(startSampleProxy(proxy, endpoints));
    QProcess first;
    first.setProcessEnvironment(environmentWith(data.path(), endpoints));
    first.start(OSTRIVANE_PROGRAM, {"/settings"});
    QVERIFY(first.waitForStarted(20000));
    // Started is not the same as ready. The second copy is launched once the first has made its
    // data directory; launched earlier, the two could race for which of them is first.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data.filePath("com.ostrivane.desktop")).isDir(), 20000);

    QProcess second;
    second.setProcessEnvironment(environmentWith(data.path(), endpoints));
    second.start(OSTRIVANE_PROGRAM, {"https://boards.4chan.org/g/thread/100"});
    QVERIFY2(second.waitForFinished(20000), "the second start kept running");
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // The first copy opened the thread: its visit reaches the history in the app-data file.
    const QString appData = data.filePath("com.ostrivane.desktop/app-data.json");
    // The file is opened afresh at each try, since it may not exist yet or may be written again
    // between tries; a failed open just counts as not yet.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(appData);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("g/100");
        }(),
        20000);

    QProcess elsewhere;
    elsewhere.setProcessEnvironment(environmentWith(otherData.path(), endpoints));
    elsewhere.start(OSTRIVANE_PROGRAM);
    QVERIFY(elsewhere.waitForStarted(20000));
    QVERIFY2(!elsewhere.waitForFinished(3000), elsewhere.readAllStandardError().constData());
    for (QProcess* program : {&first, &elsewhere}) {
        program->terminate();
        QVERIFY(program->waitForFinished(10000));
    }
    proxy.terminate();
    proxy.waitForFinished(5000);
}

void TstProgram::measureSwitch_data() {
    QTest::addColumn<QString>("location");
    // The exit code expected from --measure: 0 comes with one line of figures, 1 means that
    // nothing was measured.
    QTest::addColumn<int>("status");
    QTest::newRow("a thread's posts") << "/board/g/thread/100" << 0;
    QTest::newRow("a thread link with a post anchor") << "https://boards.4chan.org/g/thread/200#p205" << 0;
    QTest::newRow("a catalog's cards") << "/board/g" << 0;
    QTest::newRow("the home overview's tiles") << "/" << 0;
    QTest::newRow("a thread that is not there") << "/board/g/thread/999999" << 1;
    QTest::newRow("neither a path nor a thread link") << "hello" << 1;
}

void TstProgram::measureSwitch() {
    QFETCH(QString, location);
    QFETCH(int, status);
    QTemporaryDir data;
    const QString endpoints = data.filePath("endpoints.json");
    QProcess proxy;
    QVERIFY(startSampleProxy(proxy, endpoints));

    QProcess program;
    program.setProcessEnvironment(environmentWith(data.path(), endpoints));
    program.start(OSTRIVANE_PROGRAM, {"--measure", location});
    QVERIFY(program.waitForFinished(90000));
    // The proxy is stopped before the result is checked, because a failed check returns from the
    // test at once. The program's output stays readable after its exit.
    proxy.terminate();
    proxy.waitForFinished(5000);
    QCOMPARE(program.exitCode(), status);
    // Both failing rows exit with 1, but the JSON error line is asked only of the missing thread;
    // for this row the exit code is the whole check.
    if (location == "hello")
        return;
    // Without trimming, the final line end would give split a second, empty piece and the count of
    // 1 would fail.
    const QList<QByteArray> lines = program.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    const QJsonObject line = QJsonDocument::fromJson(lines.first()).object();
    if (status != 0) {
        QVERIFY(!line.value("error").toString().isEmpty());
        return;
    }
    QVERIFY(line.value("startToFrameMs").toDouble() > 0);
    QVERIFY(line.value("documentToFrameMs").toDouble() >= 0);
    // The span from the start contains the span from the document, so it cannot be the shorter
    // one.
    QVERIFY(line.value("startToFrameMs").toDouble() >= line.value("documentToFrameMs").toDouble());
    // 10000 KiB is a little under 10 MiB, a floor that a missing field, read as 0, or a figure
    // given in MiB by mistake would not reach.
    QVERIFY(line.value("rssKiB").toInteger() > 10000);
}

// The test itself opens no window and needs just an event loop for its processes and timed checks,
// so it runs without a display.
QTEST_GUILESS_MAIN(TstProgram)
#include "tst_program.moc"
