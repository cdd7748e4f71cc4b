// DesktopNotifier on a real session bus: the test starts its own dbus-daemon (with a configuration of
// its own, so no installed notification server can be activated on it) and, on a second
// connection, a tiny org.freedesktop.Notifications service that records every Notify call. Covered:
// no service (nothing shown, nothing fails), the service appearing and going, the Notify arguments,
// a service answering with an error, and a filter-watcher scan notifying through the bus only for
// new hits.
#include "filterwatchertesthelpers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace watchtest;

namespace {

// Qt keeps connections under these names. Two names give two connections, so a call from the
// notifier travels through the daemon to the fake service instead of staying within one
// connection.
constexpr auto serviceSide = "notifications-side";
constexpr auto clientSide = "client-side";

// A session bus listening in socketDir that knows no service directory: the system's session
// configuration would let the bus start an installed notification server on the first Notify.
QByteArray busConfig(const QString& socketDir) {
    // The directory becomes part of a D-Bus address, whose values must be escaped. Only the slash
    // is kept besides the characters that percent encoding leaves alone: /tmp/a b is written as
    // /tmp/a%20b.
    return "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           socketDir.toUtf8().toPercentEncoding("/") +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

} // namespace

// The notification server as far as Notify goes.
class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Holds the arguments of one call in the order of the slot's parameters. Notify fills it by
    // position, so fields and parameters must be reordered together.
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };
    QList<Call> calls;
    bool fail = false;

public slots:
    // Qt builds the D-Bus signature from the parameter types, here susssasa{sv}i with a uint
    // reply. Changing a type here changes which calls reach the slot.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int expireTimeout) {
        // Recording comes before the failure check, so a call that is answered with an error still
        // counts in calls.
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // sendErrorReply also marks the reply as handled, so the value returned below is not sent
        // as a second answer.
        if (fail)
            sendErrorReply(QDBusError::Failed, QStringLiteral("the notification server is busy"));
        // The size is taken after the append: the first call gets id 1, the second 2, and none
        // gets 0.
        return uint(calls.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    void CloseNotification(uint) {}
};

// The daemon and the fake service last for the whole run, while each test makes its own notifier.
// Tests start the service themselves, and cleanup puts it back to absent, empty and not failing.
class TstHitNotifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void withoutABus();
    void withoutTheService();
    void followsTheService();
    void notifyArguments();
    void aFailingServiceIsIgnored();
    void scanNotifiesThroughTheBusOnlyForNewHits();

private:
    // A name that is already connected yields the existing connection, so repeated calls are cheap
    // and startService and stopService act on the same one.
    QDBusConnection bus(const char* name) const {
        return QDBusConnection::connectToBus(m_address, QString::fromLatin1(name));
    }
    // Registers the fake service on its own connection.
    bool startService() {
        // The object goes in before the service name. Whoever sees the name appear can call Notify
        // at once and finds the object there.
        QDBusConnection connection = bus(serviceSide);
        return connection.registerObject(QString::fromLatin1(DesktopNotifier::path), &m_service,
                                         QDBusConnection::ExportAllSlots) &&
               connection.registerService(QString::fromLatin1(DesktopNotifier::service));
    }
    // Cleanup also calls this after tests that never started the service; the results are ignored,
    // so that does no harm. The object must go as well as the name, since an occupied path would
    // make the next startService fail.
    void stopService() {
        QDBusConnection connection = bus(serviceSide);
        connection.unregisterService(QString::fromLatin1(DesktopNotifier::service));
        connection.unregisterObject(QString::fromLatin1(DesktopNotifier::path));
    }

    // Declared before the daemon, so it is destroyed after it: the directory with the socket and
    // the configuration outlives the process using it.
    QTemporaryDir m_busDir;
    QProcess m_daemon;
    QString m_address;
    FakeNotifications m_service;
};

void TstHitNotifier::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed (package dbus)");
    QVERIFY(m_busDir.isValid());
    QFile config(m_busDir.filePath("session.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    QVERIFY(config.write(busConfig(m_busDir.path())) > 0);
    // Closing flushes the file, so the daemon started next reads the complete configuration.
    config.close();
    // Without forking, the daemon stays the direct child of m_daemon and terminate reaches it. The
    // configuration names just a directory, so the full address is known only from what the daemon
    // prints.
    m_daemon.start(daemon, {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
    QVERIFY(m_daemon.waitForStarted(5000));
    QVERIFY(m_daemon.waitForReadyRead(5000));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // Opening both connections here makes a broken bus fail once, before the tests, rather than in
    // each of them.
    QVERIFY(bus(serviceSide).isConnected());
    QVERIFY(bus(clientSide).isConnected());
}

void TstHitNotifier::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QString::fromLatin1(serviceSide));
    QDBusConnection::disconnectFromBus(QString::fromLatin1(clientSide));
    // The daemon is not running if initTestCase skipped or failed before starting it.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

void TstHitNotifier::cleanup() {
    stopService();
    m_service.calls.clear();
    m_service.fail = false;
}

void TstHitNotifier::withoutABus() {
    // No connection has this name, so the notifier gets an unconnected one. It must be settled at
    // once, as the check does not wait.
    DesktopNotifier notifier(QDBusConnection(QStringLiteral("never-connected")));
    QVERIFY(notifier.settled());
    QVERIFY(!notifier.available());
    QVERIFY(!notifier.permitted());
    notifier.show("title", "body");
    QCOMPARE(notifier.sent(), 0);
}

void TstHitNotifier::withoutTheService() {
    DesktopNotifier notifier(bus(clientSide));
    QTRY_VERIFY(notifier.settled());
    QVERIFY(!notifier.available());
    notifier.show("title", "body");
    QCOMPARE(notifier.sent(), 0);
    // Gives a call sent by mistake time to arrive before the list is checked.
    QTest::qWait(50);
    QVERIFY(m_service.calls.isEmpty());
}

void TstHitNotifier::followsTheService() {
    DesktopNotifier notifier(bus(clientSide));
    QTRY_VERIFY(notifier.settled());
    QVERIFY(!notifier.available());
    QSignalSpy changed(&notifier, &HitNotifier::changed);
    QVERIFY(startService());
    QTRY_VERIFY(notifier.available());
    QVERIFY(notifier.permitted()); // the freedesktop service asks no permission
    stopService();
    QTRY_VERIFY(!notifier.available());
    // One change for the service appearing and one for it going; further signals are allowed.
    QVERIFY(changed.size() >= 2);

    // Present from the start.
    QVERIFY(startService());
    // Created with the service already running, so its first answer must be positive without a
    // change being seen.
    DesktopNotifier late(bus(clientSide));
    QTRY_VERIFY(late.settled());
    QVERIFY(late.available());
}

void TstHitNotifier::notifyArguments() {
    QVERIFY(startService());
    DesktopNotifier notifier(bus(clientSide));
    QTRY_VERIFY(notifier.available());
    notifier.show("Saved search hit: /g/", "Rust matched No.5");
    QTRY_COMPARE(m_service.calls.size(), 1);
    const FakeNotifications::Call call = m_service.calls.first();
    QCOMPARE(call.appName, QStringLiteral("Ostrivane"));
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.appIcon, QStringLiteral("com.ostrivane.desktop"));
    QCOMPARE(call.summary, QStringLiteral("Saved search hit: /g/"));
    QCOMPARE(call.body, QStringLiteral("Rust matched No.5"));
    QVERIFY(call.actions.isEmpty());
    QCOMPARE(call.hints.value("desktop-entry").toString(), QStringLiteral("com.ostrivane.desktop"));
    QCOMPARE(call.expireTimeout, -1);
    // The service records the call before its reply is back at the notifier. The wait lets an
    // error reply arrive before failed() is read.
    QTest::qWait(50);
    QCOMPARE(notifier.failed(), 0);
}

void TstHitNotifier::aFailingServiceIsIgnored() {
    QVERIFY(startService());
    m_service.fail = true;
    DesktopNotifier notifier(bus(clientSide));
    QTRY_VERIFY(notifier.available());
    notifier.show("title", "body");
    QTRY_COMPARE(notifier.failed(), 1);
    QCOMPARE(m_service.calls.size(), 1);
    // An error answer is no sign that the service has gone, so the notifier must remain available.
    QVERIFY(notifier.available());
}

void TstHitNotifier::scanNotifiesThroughTheBusOnlyForNewHits() {
    QVERIFY(startService());
    DesktopNotifier notifier(bus(clientSide));
    QTRY_VERIFY(notifier.available());
    Watch watch;
    watch.close();
    // Set between close and open, so that the scans below report through the bus.
    watch.storeNotifier = &notifier;
    watch.open();
    watch.answer("g", {op(5, "rust", {}), op(6, "rust too", {})});
    watch.answer("v", {op(7, "rust", {})});
    watch->addPattern("rust", {"g", "v"}, "Rusty");
    watch.scan();
    // Three threads match, No.5 and No.6 on g and No.7 on v, yet the scan makes a single call: the
    // summary has the total and the body names the first hit.
    QTRY_COMPARE(m_service.calls.size(), 1);
    QCOMPARE(m_service.calls.first().summary, QStringLiteral("3 saved search hits"));
    QCOMPARE(m_service.calls.first().body, QStringLiteral("Rusty matched No.5"));

    // Nothing new: no call.
    watch.scan();
    QTest::qWait(100);
    QCOMPARE(m_service.calls.size(), 1);

    // One new thread: one call about it.
    watch.answer("v", {op(8, "more rust", {}), op(7, "rust", {})});
    // The answer for v now has No.8 and No.7. No.7 was reported by the first scan, so one hit is
    // new and the summary names its board instead of a number.
    watch.scan();
    QTRY_COMPARE(m_service.calls.size(), 2);
    QCOMPARE(m_service.calls.last().summary, QStringLiteral("Saved search hit: /v/"));
    QCOMPARE(m_service.calls.last().body, QStringLiteral("Rusty matched No.8"));

    // The service gone: the scan goes on and nothing is sent.
    stopService();
    QTRY_VERIFY(!notifier.available());
    watch.answer("g", {op(9, "rust", {})});
    watch.scan();
    // Three matches from the first scan, one for No.8 and one for No.9. No.5 and No.6 are missing
    // from the latest answer for g but still count.
    QCOMPARE(watch->matchCount(), 5);
    QTest::qWait(100);
    QCOMPARE(m_service.calls.size(), 2);
}

QTEST_MAIN(TstHitNotifier)
#include "tst_hitnotifier.moc"
