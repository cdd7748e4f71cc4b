#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/json.h"
#include "host/localstorage.h"
#include "ui/shell/appevents.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/reloadonce.h"
#include "ui/shell/router.h"
#include "ui/shell/routetable.h"
#include "ui/shell/scrollmemory.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TstShell : public QObject {
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void routerHistory();
    void locationFromArgument_data();
    void locationFromArgument();
    void eventTargets_data();
    void eventTargets();
    void eventAcceptance_data();
    void eventAcceptance();
    void scrollMemory();
    void scrollMemoryKeepsTheOffsetWhileViewsSwap();
    void errorLogKeepsTheNewestTwenty();
    void errorLogSurvivesAGarbledEntry();
    void errorBoundaryCopiesDiagnostics();
    void reloadOnce();
};

void TstShell::routes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("boardId");
    QTest::addColumn<QString>("threadNo");
    QTest::newRow("index") << "/"
                           << "HomeView"
                           << ""
                           << "";
    QTest::newRow("board") << "/board/g"
                           << "BoardPage>CatalogView"
                           << "g"
                           << "";
    QTest::newRow("thread") << "/board/g/thread/123"
                            << "BoardPage>ThreadView"
                            << "g"
                            << "123";
    QTest::newRow("trailing slash") << "/settings/"
                                    << "SettingsView"
                                    << ""
                                    << "";
    QTest::newRow("filter watcher") << "/filter-watcher"
                                    << "FilterWatcherView"
                                    << ""
                                    << "";
    QTest::newRow("blocked") << "/blocked"
                             << "BlockedUsersView"
                             << ""
                             << "";
    QTest::newRow("unknown") << "/nowhere"
                             << ""
                             << ""
                             << "";
    QTest::newRow("board without id") << "/board"
                                      << ""
                                      << ""
                                      << "";
    QTest::newRow("too deep") << "/board/g/thread/1/extra"
                              << ""
                              << ""
                              << "";
    QTest::newRow("case matters") << "/Settings"
                                  << ""
                                  << ""
                                  << "";
}

void TstShell::routes() {
    QFETCH(QString, path);
    QFETCH(QString, view);
    QFETCH(QString, boardId);
    QFETCH(QString, threadNo);
    const RouteMatch match = matchRoute(routeTable(), path);
    QCOMPARE(match.found, !view.isEmpty());
    QStringList chain;
    for (const Route& route : match.chain)
        chain << route.viewName;
    QCOMPARE(chain.join('>'), view); // the thread is the board page's child
    QCOMPARE(match.boardId, boardId);
    QCOMPARE(match.threadNo, threadNo);
}

void TstShell::routerHistory() {
    Router router("/board/g?x=1");
    QCOMPARE(router.path(), QStringLiteral("/board/g"));
    QCOMPARE(router.locationKey(), QStringLiteral("/board/g?x=1"));
    QVERIFY(router.boardPage());
    QSignalSpy changed(&router, &Router::locationChanged);
    router.navigate("/nowhere");
    QVERIFY(router.notFound());
    router.navigate("/nowhere"); // same location: nothing happens
    QCOMPARE(changed.size(), 1);
    router.back();
    QCOMPARE(router.locationKey(), QStringLiteral("/board/g?x=1"));
    QVERIFY(router.canGoForward());
    router.forward();
    QCOMPARE(router.path(), QStringLiteral("/nowhere"));
    router.backOrHome();
    QCOMPARE(router.path(), QStringLiteral("/board/g"));
    Router fresh("/nowhere");
    fresh.backOrHome(); // no history: the index
    QCOMPARE(fresh.path(), QStringLiteral("/"));
}

void TstShell::locationFromArgument_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("location");
    QTest::newRow("route path") << "/board/g/thread/123"
                                << "/board/g/thread/123";
    QTest::newRow("thread link keeps its post anchor") << "https://boards.4chan.org/g/thread/123#p456"
                                                       << "/board/g/thread/123#p456";
    QTest::newRow("other fragments are dropped") << "https://boards.4chan.org/g/thread/123#bottom"
                                                 << "/board/g/thread/123";
    QTest::newRow("thread link with slug") << "https://boards.4chan.org/g/thread/7/some-title"
                                           << "/board/g/thread/7";
    QTest::newRow("not a thread") << "https://example.com/about"
                                  << "";
    QTest::newRow("other scheme") << "file:///g/thread/1"
                                  << "";
    QTest::newRow("words") << "hello"
                           << "";
}

void TstShell::locationFromArgument() {
    QFETCH(QString, argument);
    QFETCH(QString, location);
    QCOMPARE(Router::locationFromArgument(argument), location);
}

void TstShell::eventTargets_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target");
    QTest::newRow("thread") << "/board/g/thread/1"
                            << "thread";
    QTest::newRow("board") << "/board/g"
                           << "catalog";
    QTest::newRow("for you") << "/foryou"
                             << "global";
    QTest::newRow("home") << "/"
                          << "global";
}

void TstShell::eventTargets() {
    QFETCH(QString, path);
    QFETCH(QString, target);
    QCOMPARE(AppEvents::targetForPath(path), target);
}

void TstShell::eventAcceptance_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("accepted");
    for (const char* view : {"catalog", "thread", "foryou"}) {
        QTest::addRow("%s, no target", view) << view << "" << true;
        QTest::addRow("%s, global", view) << view << "global" << true;
        QTest::addRow("%s, own", view) << view << view << true;
    }
    QTest::newRow("thread ignores catalog") << "thread"
                                            << "catalog" << false;
    QTest::newRow("catalog ignores thread") << "catalog"
                                            << "thread" << false;
    QTest::newRow("foryou ignores catalog") << "foryou"
                                            << "catalog" << false;
    QTest::newRow("home takes any") << "home"
                                    << "thread" << true;
}

void TstShell::eventAcceptance() {
    QFETCH(QString, view);
    QFETCH(QString, target);
    QFETCH(bool, accepted);
    QCOMPARE(AppEvents::accepts(view, target), accepted);
}

void TstShell::scrollMemory() {
    for (bool restore : {false, true}) {
        Router router("/bookmarks");
        ScrollMemory memory(router, [restore] { return restore; });
        QSignalSpy scroll(&memory, &ScrollMemory::scrollRequested);
        memory.record(420);
        router.navigate("/history");
        QCOMPARE(scroll.takeFirst().first().toReal(), 0.0);
        memory.record(80);
        router.navigate("/board/g"); // the board page scrolls its own panes
        memory.record(999);
        QVERIFY(scroll.isEmpty());
        router.navigate("/bookmarks");
        QCOMPARE(scroll.takeFirst().first().toReal(), restore ? 420.0 : 0.0);
        router.back(); // to the board page: nothing to scroll
        QVERIFY(scroll.isEmpty());
        router.back();
        QCOMPARE(scroll.takeFirst().first().toReal(), restore ? 80.0 : 0.0);
        router.replace("/history"); // same key: nothing happens
        QVERIFY(scroll.isEmpty());
    }
}

void TstShell::scrollMemoryKeepsTheOffsetWhileViewsSwap() {
    Router router("/bookmarks");
    ScrollMemory* memory = nullptr;
    // Connected before the memory, as the pane's view swap may be: the old content shrinks while the
    // location changes and the pane reports the clamped offset.
    QObject::connect(&router, &Router::locationChanged, [&memory] { memory->record(0); });
    ScrollMemory own(router, [] { return true; });
    memory = &own;
    own.record(420);
    QSignalSpy scroll(&own, &ScrollMemory::scrollRequested);
    router.navigate("/history");
    QCOMPARE(own.offsetOf("/bookmarks"), 420.0);
    router.back();
    QCOMPARE(scroll.last().first().toReal(), 420.0);
}

void TstShell::errorLogKeepsTheNewestTwenty() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    HostBridge bridge(host);
    AppEvents events;
    ErrorBoundary boundary(bridge, events);
    QSignalSpy dispatched(&events, &AppEvents::runtimeError);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[app-error-boundary\\].*"));
    for (int i = 1; i <= 25; ++i) {
        if (i > 1)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[app-error-boundary\\].*"));
        boundary.capture("TypeError", QStringLiteral("failure %1").arg(i), "stack", "", "/board/g");
    }
    QCOMPARE(dispatched.size(), 25);
    QVERIFY(boundary.hasError());
    QCOMPARE(boundary.errorText(), QStringLiteral("TypeError: failure 25"));

    const auto stored = host.localStorage().getItem("ostrivane-runtime-errors-v1");
    QVERIFY(stored);
    const auto log = json::parse(stored->toStdString());
    QVERIFY(log && log->is_array());
    QCOMPARE(log->as_array().size(), size_t(20));
    const auto& newest = log->as_array().front().as_object();
    QCOMPARE(json::stringAt(newest, "message"), QStringLiteral("failure 25"));
    QCOMPARE(json::stringAt(log->as_array().back().as_object(), "message"), QStringLiteral("failure 6"));
    QCOMPARE(json::stringAt(newest, "version"), QStringLiteral("0.1.46"));
    QCOMPARE(json::stringAt(newest, "pathname"), QStringLiteral("/board/g"));
    QCOMPARE(newest.begin()->key(), "version"); // fields in report order
}

void TstShell::errorLogSurvivesAGarbledEntry() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    host.localStorage().setItem("ostrivane-runtime-errors-v1", "{not json");
    RuntimeErrorLog log(host.localStorage());
    log.record({"Error", "boom", "", "", "/", "", "2026-01-01T00:00:00Z"});
    const auto stored =
        json::parse(host.localStorage().getItem("ostrivane-runtime-errors-v1")->toStdString());
    QCOMPARE(stored->as_array().size(), size_t(1));
}

void TstShell::errorBoundaryCopiesDiagnostics() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    QString clipboard;
    bool clipboardWorks = false;
    host.setClipboardWriter([&](const QString& text) {
        if (clipboardWorks)
            clipboard = text;
        return clipboardWorks;
    });
    HostBridge bridge(host);
    AppEvents events;
    ErrorBoundary boundary(bridge, events);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
    boundary.capture("RangeError", "bad index", "", "AppLayout.qml", "/");

    boundary.copyError(); // a failed copy leaves the button as it is
    QVERIFY(!boundary.copied());
    clipboardWorks = true;
    boundary.copyError();
    QVERIFY(boundary.copied());
    QCOMPARE(clipboard, QStringLiteral("Ostrivane Desktop 0.1.46\nError: RangeError: bad index\n"
                                       "Component stack:\nAppLayout.qml"));
    QTRY_VERIFY_WITH_TIMEOUT(!boundary.copied(), 3000);

    RuntimeErrorReport withoutComponents{"E", "m", "", "", "/", "", ""};
    QCOMPARE(withoutComponents.clipboardText(), QStringLiteral("Ostrivane Desktop 0.1.46\nError: E: m"));
}

void TstShell::reloadOnce() {
    SessionStorage session;
    ReloadOnce recovery(session);
    const QString first = recovery.handleLoadFailure("/board/g?__os_reload=abc&x=1", 36);
    QCOMPARE(first, QStringLiteral("/board/g?x=1&__os_reload=10"));
    QCOMPARE(session.getItem(ReloadOnce::flagKey), std::optional<QString>("1"));
    QVERIFY(recovery.handleLoadFailure("/board/g", 37).isEmpty()); // second in a row: flag cleared only
    QVERIFY(!session.getItem(ReloadOnce::flagKey));
    QVERIFY(!recovery.handleLoadFailure("/board/g", 38).isEmpty()); // third reloads again
}

QTEST_GUILESS_MAIN(TstShell)
#include "tst_shell.moc"
