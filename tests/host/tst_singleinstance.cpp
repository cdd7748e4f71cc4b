// One running copy per data folder: a later start hands its location over; other folders, a
// socket left by a crashed copy, and oversized messages.
#include "host/singleinstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Another copy's start, on a thread of its own: it blocks while it waits for an answer, which the
// running copy's loop, here, must be free to give.
bool elsewhere(const std::function<bool()>& start) {
    QFuture<bool> started = QtConcurrent::run(start);
    while (!started.isFinished())
        QTest::qWait(5);
    return started.result();
}

bool handOverElsewhere(const QString& dataDirectory, const QString& location) {
    return elsewhere([=] { return SingleInstance(dataDirectory).handOver(location, 5000); });
}

} // namespace

class TstSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void laterStartHandsItsLocationOver();
    void otherDataFoldersNeverMeet();
    void socketOfACrashedCopyIsTakenOver();
    void oversizedMessageIsDropped();
};

void TstSingleInstance::laterStartHandsItsLocationOver() {
    QTemporaryDir data;
    SingleInstance running(data.path());
    QVERIFY(!running.handOver("/board/g", 500)); // nobody runs yet
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::locationReceived);
    QVERIFY(handOverElsewhere(data.path(), "/board/g/thread/1"));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("/board/g/thread/1"));
    // A second listener on the same folder is refused while the first runs.
    QVERIFY(!elsewhere([&] { return SingleInstance(data.path()).listen(); }));
}

void TstSingleInstance::otherDataFoldersNeverMeet() {
    QTemporaryDir data;
    QTemporaryDir other;
    SingleInstance running(data.path());
    QVERIFY(running.listen());
    QVERIFY(!handOverElsewhere(other.path(), "/"));
    QVERIFY(SingleInstance::serverNameFor(data.path()) != SingleInstance::serverNameFor(other.path()));
    // The same folder spelt another way is the same folder.
    QCOMPARE(SingleInstance::serverNameFor(data.path() + "/./"), SingleInstance::serverNameFor(data.path()));
}

void TstSingleInstance::socketOfACrashedCopyIsTakenOver() {
    QTemporaryDir data;
    const QString name = SingleInstance::serverNameFor(data.path());
    // Where the socket lives: ask a server, then leave a bound socket file nobody listens on.
    QString path;
    {
        QLocalServer probe;
        QVERIFY(probe.listen(name));
        path = probe.fullServerName();
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    QVERIFY(size_t(encoded.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    SingleInstance restarted(data.path());
    QVERIFY(restarted.listen());
    QSignalSpy received(&restarted, &SingleInstance::locationReceived);
    QVERIFY(handOverElsewhere(data.path(), "/settings"));
    QTRY_COMPARE(received.size(), 1);
}

void TstSingleInstance::oversizedMessageIsDropped() {
    QTemporaryDir data;
    SingleInstance running(data.path());
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::locationReceived);
    const QString huge(SingleInstance::maxMessageBytes + 10, QLatin1Char('a'));
    QVERIFY(!handOverElsewhere(data.path(), huge));
    QTest::qWait(100);
    QCOMPARE(received.size(), 0);
}

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
