// DesktopColorScheme: the portal value decoding, and the live portal protocol against a fake
// org.freedesktop.portal.Desktop on a private bus started by the test (dbus-daemon).
#include "ui/settings/desktopcolorscheme.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using Preference = DesktopColorScheme::Preference;

// The portal's Settings interface as far as the colour scheme goes.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The number Read hands out. It is unsigned, so it crosses the bus as D-Bus type u, and 1 must
    // arrive at the client as Dark.
    uint colorScheme = 1;
    // Set to false, this makes Read give its empty-text answer even for the right namespace and
    // key.
    bool knowsNamespace = true;

public slots:
    // The slot is called by the bus, not by the test: registerObject exports it, and its name and
    // two string arguments form the D-Bus method the client asks for.
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        // Counted before the arguments are looked at, so a request for another key would show up
        // in the total too.
        ++reads;
        if (!knowsNamespace || nameSpace != QLatin1String("org.freedesktop.appearance") ||
            key != QLatin1String("color-scheme")) {
            // An unknown setting is answered with empty text and not with a D-Bus error. The
            // client gets a reply of the wrong type, which fromPortalValue maps to NoPreference.
            return QDBusVariant(QVariant(QString()));
        }
        // The legacy Read answer: the value wrapped in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(colorScheme))));
    }

public:
    int reads = 0;
};

// QTest runs initTestCase first, the other slots in the order they are declared and
// cleanupTestCase last, so one private bus serves the whole run.
class TestDesktopColorScheme : public QObject {
    Q_OBJECT

private:
    QProcess m_daemon;
    // Stays empty when the bus could not be started; the tests that need a live bus check it and
    // skip.
    QString m_address;

    // Sends on the connection that followsTheFakePortal opens under the name portal-side, so it
    // works only after that connection exists. False means the message could not be sent.
    bool emitSettingChanged(const QString& nameSpace, const QString& key, uint value) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        // The value goes inside a QDBusVariant, giving the signal two strings and a variant. That
        // is one wrapping, where the answer of Read has two.
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(QVariant(value)));
        return QDBusConnection(QStringLiteral("portal-side")).send(signal);
    }

private slots:
    // A missing program or a timeout just returns here. m_address then stays empty and the bus
    // tests are skipped, while the tests of plain decoding still run.
    void initTestCase() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // With --nofork the daemon remains the direct child of m_daemon, so terminate() reaches it
        // later. With --print-address it writes its address to standard output, where readLine
        // picks it up.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    // The named connections live in a process-wide list and outlast the test functions that opened
    // them, so they are closed by name here before the daemon behind them is stopped.
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("bare-bus"));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    // The enum travels through the table as int, and fromPortalValue casts its result the same way
    // before comparing.
    void fromPortalValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("preference");
        QTest::newRow("1 is dark") << QVariant(1u) << int(Preference::Dark);
        QTest::newRow("2 is light") << QVariant(2u) << int(Preference::Light);
        QTest::newRow("0 is no preference") << QVariant(0u) << int(Preference::NoPreference);
        QTest::newRow("7 is no preference") << QVariant(7u) << int(Preference::NoPreference);
        QTest::newRow("wrapped once")
            << QVariant::fromValue(QDBusVariant(QVariant(1u))) << int(Preference::Dark);
        // Two layers around 2u, the shape of a Read answer. The decoder has to peel off both
        // before it sees the number and yields Light.
        QTest::newRow("wrapped twice")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(2u)))))
            << int(Preference::Light);
        QTest::newRow("text") << QVariant(QStringLiteral("dark")) << int(Preference::NoPreference);
        QTest::newRow("nothing") << QVariant() << int(Preference::NoPreference);
    }

    void fromPortalValue() {
        QFETCH(QVariant, value);
        QFETCH(int, preference);
        QCOMPARE(int(DesktopColorScheme::fromPortalValue(value)), preference);
    }

    void setPreferenceNotifiesOnChange() {
        DesktopColorScheme scheme;
        QCOMPARE(scheme.preference(), Preference::NoPreference);
        QSignalSpy changed(&scheme, &DesktopColorScheme::preferenceChanged);
        scheme.setPreference(Preference::Dark);
        // The second call repeats the value, so the spy must still count one signal.
        scheme.setPreference(Preference::Dark);
        QCOMPARE(changed.count(), 1);
        QVERIFY(scheme.prefersDark());
    }

    void noBusMeansNoPreference() {
        DesktopColorScheme scheme;
        // No socket exists at this path, so connectToBus returns a connection that is not
        // connected, and connectToPortal must refuse it at once.
        QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("no-bus"));
        QVERIFY(!scheme.connectToPortal(none));
        QCOMPARE(scheme.preference(), Preference::NoPreference);
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    }

    void noPortalOnTheBusMeansNoPreference() {
        if (m_address.isEmpty())
            QSKIP("dbus-daemon is not available");
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("bare-bus"));
        QVERIFY(bus.isConnected());
        DesktopColorScheme scheme;
        QSignalSpy answered(&scheme, &DesktopColorScheme::portalAnsweredChanged);
        // The bus works but nobody owns the portal's name. True therefore means only that the
        // request was started; the failure arrives later.
        QVERIFY(scheme.connectToPortal(bus));
        // An error reply counts as an answer as well. Without this wait the next check would
        // merely see the initial value.
        QVERIFY(answered.wait(10000));
        QCOMPARE(scheme.preference(), Preference::NoPreference);
    }

    void followsTheFakePortal() {
        if (m_address.isEmpty())
            QSKIP("dbus-daemon is not available");
        QDBusConnection portalBus = QDBusConnection::connectToBus(m_address, QStringLiteral("portal-side"));
        QVERIFY(portalBus.isConnected());
        FakePortal portal;
        portal.colorScheme = 1;
        // The object is registered before the service name, so a caller that finds the name also
        // finds the object.
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        // A second connection to the same daemon makes calls and signals pass through the bus, as
        // they would between two processes.
        QDBusConnection clientBus = QDBusConnection::connectToBus(m_address, QStringLiteral("client-side"));
        QVERIFY(clientBus.isConnected());
        DesktopColorScheme scheme;
        SettingsStore settings(nullptr);
        Theme theme(&settings, &scheme);
        // The theme is set after hydration, so that the loading of the settings cannot interfere
        // with the choice of "system".
        QVERIFY(QTest::qWaitFor([&] { return settings.hasHydrated(); }, 5000));
        settings.setTheme(QStringLiteral("system"));
        QCOMPARE(theme.dark(), false); // nothing known yet: light

        QSignalSpy answered(&scheme, &DesktopColorScheme::portalAnsweredChanged);
        QVERIFY(scheme.connectToPortal(clientBus));
        // Portal and client share this thread. The wait runs the event loop, which lets the fake
        // portal serve the call and then delivers the reply.
        QVERIFY(answered.wait(10000));
        QCOMPARE(portal.reads, 1);
        QCOMPARE(scheme.preference(), Preference::Dark); // 1, wrapped twice
        QCOMPARE(theme.dark(), true);

        // The desktop switches to light: the SettingChanged signal alone changes the palette.
        QSignalSpy changed(&scheme, &DesktopColorScheme::preferenceChanged);
        QVERIFY(emitSettingChanged(QStringLiteral("org.freedesktop.appearance"),
                                   QStringLiteral("color-scheme"), 2));
        QVERIFY(changed.wait(10000));
        QCOMPARE(scheme.preference(), Preference::Light);
        QCOMPARE(theme.dark(), false);

        // Other settings of the portal are ignored.
        QVERIFY(emitSettingChanged(QStringLiteral("org.gnome.desktop.interface"),
                                   QStringLiteral("color-scheme"), 1));
        QVERIFY(emitSettingChanged(QStringLiteral("org.freedesktop.appearance"),
                                   QStringLiteral("accent-color"), 1));
        QVERIFY(emitSettingChanged(QStringLiteral("org.freedesktop.appearance"),
                                   QStringLiteral("color-scheme"), 1));
        QVERIFY(changed.wait(10000));
        // The spy has been counting since before the switch to light: one signal for that switch
        // and one for the return to dark.
        QCOMPARE(changed.count(), 2); // only the last one changed it
        QCOMPARE(theme.dark(), true);

        // While the theme is not "system" the palette ignores the desktop.
        settings.setTheme(QStringLiteral("light"));
        QVERIFY(emitSettingChanged(QStringLiteral("org.freedesktop.appearance"),
                                   QStringLiteral("color-scheme"), 1));
        // The preference is already Dark, so the 1 sent just before is no change. This 0 is what
        // raises the signal awaited below.
        QVERIFY(emitSettingChanged(QStringLiteral("org.freedesktop.appearance"),
                                   QStringLiteral("color-scheme"), 0));
        QVERIFY(changed.wait(10000));
        QCOMPARE(scheme.preference(), Preference::NoPreference);
        QCOMPARE(theme.dark(), false);

        // Undone in the reverse order of registration, while portal still exists. The connections
        // themselves stay open until cleanupTestCase.
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }
};

// The application object created here provides the event loop that the D-Bus replies and the
// spies' waits depend on.
QTEST_MAIN(TestDesktopColorScheme)
#include "tst_desktopcolorscheme.moc"
