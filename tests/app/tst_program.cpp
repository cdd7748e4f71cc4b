// The built program as a person starts it: arguments, configuration errors, and a run against the
// sample proxy.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QProcessEnvironment environmentWith(const QString& dataHome, const QString& endpoints = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.remove("OSTRIVANE_ENDPOINTS");
    if (!endpoints.isEmpty())
        environment.insert("OSTRIVANE_ENDPOINTS", endpoints);
    return environment;
}

} // namespace

class TstProgram : public QObject {
    Q_OBJECT

private slots:
    void versionAndHelp();
    void badEndpointFileStopsWith101_data();
    void badEndpointFileStopsWith101();
    void runsAgainstTheSampleProxy();
};

void TstProgram::versionAndHelp() {
    QTemporaryDir data;
    QProcess program;
    program.setProcessEnvironment(environmentWith(data.path()));
    program.start(OSTRIVANE_PROGRAM, {"--version"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("Ostrivane 0.1.46"));

    program.start(OSTRIVANE_PROGRAM, {"--help"});
    QVERIFY(program.waitForFinished(20000));
    const QByteArray help = program.readAllStandardOutput();
    QVERIFY(help.contains("location"));
    QVERIFY(help.contains("--version"));
}

void TstProgram::badEndpointFileStopsWith101_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: the file does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "does not exist";
    QTest::newRow("not json") << QByteArray("{\"proxyOrigin\": ") << "malformed";
    QTest::newRow("wrong type") << QByteArray("{\"siteMediaHosts\": []}")
                                << "siteMediaHosts must be an object";
}

void TstProgram::badEndpointFileStopsWith101() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir data;
    const QString path = data.filePath("endpoints.json");
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QProcess program;
    program.setProcessEnvironment(environmentWith(data.path(), path));
    program.start(OSTRIVANE_PROGRAM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 101);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TstProgram::runsAgainstTheSampleProxy() {
    QTemporaryDir data;
    const QString endpoints = data.filePath("endpoints.json");
    QProcess proxy;
    proxy.start(OSTRIVANE_SAMPLE_PROXY, {"--port", "0", "--write-endpoints", endpoints});
    QVERIFY(proxy.waitForReadyRead(20000));
    QVERIFY(proxy.readLine().startsWith("listening on http://127.0.0.1:"));

    QProcess program;
    program.setProcessEnvironment(environmentWith(data.path(), endpoints));
    program.start(OSTRIVANE_PROGRAM, {"https://boards.4chan.org/g/thread/100"});
    QVERIFY(program.waitForStarted(20000));
    QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
    QVERIFY(QFileInfo(data.filePath("com.ostrivane.desktop")).isDir());
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    proxy.terminate();
    proxy.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TstProgram)
#include "tst_program.moc"
