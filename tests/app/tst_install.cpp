// `cmake --install` into a temporary prefix, as a packager or a person installing from source runs
// it: the program, its desktop entry and its icons land in the XDG locations and work from there.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString appId = QStringLiteral("com.ostrivane.desktop");

} // namespace

class TstInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void icons_data();
    void icons();
    void desktopEntry();
    void desktopEntryIsValid();
    void installedProgramRuns();

private:
    QTemporaryDir m_prefix;
    [[nodiscard]] QString installed(const QString& path) const { return m_prefix.filePath(path); }
};

void TstInstall::initTestCase() {
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(OSTRIVANE_CMAKE, {"--install", OSTRIVANE_BUILD_DIR, "--prefix", m_prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void TstInstall::icons_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%dpx", size)
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)
            << QSize(size, size);
    QTest::newRow("scalable") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId)
                              << QSize(256, 256);
}

void TstInstall::icons() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(installed(path));
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // Drawn, not blank: the corner is transparent, the middle is not.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QVERIFY(qAlpha(image.pixel(size.width() / 2, size.height() / 2)) > 0);
}

void TstInstall::desktopEntry() {
    QFile file(installed("share/applications/" + appId + ".desktop"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> entry;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            entry.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    QCOMPARE(entry.value("Type"), QStringLiteral("Application"));
    QCOMPARE(entry.value("Name"), QStringLiteral("Ostrivane"));
    // A link or a route handed over by the desktop opens the window there.
    QCOMPARE(entry.value("Exec"), QStringLiteral("ostrivane %u"));
    QVERIFY(QFileInfo(installed("bin/ostrivane")).isExecutable());
    // The icon theme finds the icon under the same name the window announces as its desktop file.
    QCOMPARE(entry.value("Icon"), appId);
    QCOMPARE(entry.value("Categories"), QStringLiteral("Network;"));
}

void TstInstall::desktopEntryIsValid() {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {installed("share/applications/" + appId + ".desktop")});
    QVERIFY(validate.waitForFinished(30000));
    const QByteArray report = validate.readAll();
    QCOMPARE(validate.exitCode(), 0);
    QVERIFY2(report.trimmed().isEmpty(), report.constData()); // no warnings or hints either
}

void TstInstall::installedProgramRuns() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(installed("bin/ostrivane"), {"--version"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("Ostrivane 0.1.46"));
}

QTEST_MAIN(TstInstall)
#include "tst_install.moc"
