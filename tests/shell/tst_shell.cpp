/*
 * Exercises the shell's logic without a window: paths are matched to chains of views, and a router
 * moves through a history that keys, mouse buttons and direct calls drive. Scroll memory listens
 * to that router and asks for offsets by signal, while the error boundary passes captured errors
 * on to a signal, a stored log and the clipboard. Results are read from return values, signal
 * spies and stored entries. The tests build their routers, hosts and stores locally, so none
 * relies on what another left behind.
 */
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

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row and reads the columns with
// QFETCH.
class TstShell : public QObject {
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void routerHistory();
    void routerBackAndForward_data();
    void routerBackAndForward();
    void navigationKeys_data();
    void navigationKeys();
    void locationFromArgument_data();
    void locationFromArgument();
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
    // The matched views from parent to child, joined by '>'. An empty string means that no route
    // may match.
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
    // One slash at the end makes no difference to the match, unlike letter case, which the last
    // row covers.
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
    // The whole path has to be used up. A known prefix followed by an extra segment is no match,
    // and the ids read on the way stay empty.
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

// Follows one history through its moves. An unknown path becomes an entry like others, so back and
// forward pass through it, and notFound() merely describes the current location.
void TstShell::routerHistory() {
    Router router("/board/g?x=1");
    // path() leaves out the query, while locationKey() keeps it. The key is what tells two
    // locations apart.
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
    // With an entry behind the current one this equals back(). The second router has a single
    // entry, so there the index is the way out of an unknown page.
    router.backOrHome();
    QCOMPARE(router.path(), QStringLiteral("/board/g"));
    Router fresh("/nowhere");
    fresh.backOrHome(); // no history: the index
    QCOMPARE(fresh.path(), QStringLiteral("/"));
}

void TstShell::routerBackAndForward_data() {
    // Steps from "/": "push LOCATION", "back" or "forward"; then where the router is and what it
    // can still do.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<bool>("canGoForward");
    QTest::newRow("start") << QStringList{} << "/" << false << false;
    QTest::newRow("push") << QStringList{"push /board/g"} << "/board/g" << true << false;
    QTest::newRow("push twice") << QStringList{"push /board/g", "push /board/g/thread/1"}
                                << "/board/g/thread/1" << true << false;
    // The history is /, /board/g, /board/g/thread/1 with the last one current. One step back lands
    // on the middle entry, which has neighbours on both sides, so both flags are true.
    QTest::newRow("back") << QStringList{"push /board/g", "push /board/g/thread/1", "back"} << "/board/g"
                          << true << true;
    QTest::newRow("back twice") << QStringList{"push /board/g", "push /board/g/thread/1", "back", "back"}
                                << "/" << false << true;
    QTest::newRow("back then forward")
        << QStringList{"push /board/g", "push /board/g/thread/1", "back", "back", "forward"} << "/board/g"
        << true << true;
    QTest::newRow("forward to the end")
        << QStringList{"push /board/g", "push /board/g/thread/1", "back", "back", "forward", "forward"}
        << "/board/g/thread/1" << true << false;
    // After the step back, /board/g is current and the thread lies ahead. The push cuts the thread
    // off, which leaves /, /board/g, /settings with nothing ahead. The next two rows confirm it:
    // forward has no effect, and back reaches /board/g.
    QTest::newRow("push after back drops the forward entries")
        << QStringList{"push /board/g", "push /board/g/thread/1", "back", "push /settings"} << "/settings"
        << true << false;
    QTest::newRow("forward after that does nothing")
        << QStringList{"push /board/g", "push /board/g/thread/1", "back", "push /settings", "forward"}
        << "/settings" << true << false;
    QTest::newRow("back after that skips the dropped entry")
        << QStringList{"push /board/g", "push /board/g/thread/1", "back", "push /settings", "back"}
        << "/board/g" << true << true;
    QTest::newRow("back at the start does nothing") << QStringList{"back"} << "/" << false << false;
    QTest::newRow("forward at the end does nothing")
        << QStringList{"push /board/g", "forward"} << "/board/g" << true << false;
    // The surplus back steps must not be counted anywhere: the position stays at the first entry,
    // and /board/g is still one step ahead.
    QTest::newRow("back past the start stays there")
        << QStringList{"push /board/g", "back", "back", "back"} << "/" << false << true;
    // If the second push added an entry, one back would land on /board/g and not on "/".
    QTest::newRow("pushing the same location adds nothing")
        << QStringList{"push /board/g", "push /board/g", "back"} << "/" << false << true;
    // The fragment belongs to the location key, so a jump to a post gets its own entry and back
    // returns to the thread without the anchor.
    QTest::newRow("anchors are locations of their own")
        << QStringList{"push /board/g/thread/1", "push /board/g/thread/1#p5", "back"} << "/board/g/thread/1"
        << true << true;
}

void TstShell::routerBackAndForward() {
    QFETCH(QStringList, steps);
    QFETCH(QString, location);
    QFETCH(bool, canGoBack);
    QFETCH(bool, canGoForward);
    Router router("/");
    for (const QString& step : std::as_const(steps)) {
        // "push " has five characters, so mid(5) leaves the location. A misspelt step fails the
        // row, because skipping it could let a wrong table pass.
        if (step.startsWith("push "))
            router.navigate(step.mid(5));
        else if (step == "back")
            router.back();
        else if (step == "forward")
            router.forward();
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(router.locationKey(), location);
    QCOMPARE(router.canGoBack(), canGoBack);
    QCOMPARE(router.canGoForward(), canGoForward);
}

void TstShell::navigationKeys_data() {
    // From /board/g/thread/1 with /board/g behind it and /settings ahead: a key press (or a
    // mouse button, key 0), whether it is taken, and where the router is after it.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("location");
    const QString here = "/board/g/thread/1";
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << alt << false << 0 << true << "/board/g";
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << alt << false << 0 << true << "/settings";
    // Alt+Left has no meaning as text editing here, so it navigates even while typing. Backspace
    // does edit text and is left to the field in that case.
    QTest::newRow("Alt+Left while typing") << int(Qt::Key_Left) << alt << true << 0 << true << "/board/g";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << false << 0 << true << "/board/g";
    QTest::newRow("Backspace while typing edits the text")
        << int(Qt::Key_Backspace) << 0 << true << 0 << false << here;
    QTest::newRow("Shift+Backspace") << int(Qt::Key_Backspace) << int(Qt::ShiftModifier) << false << 0
                                     << false << here;
    QTest::newRow("Left alone moves nothing") << int(Qt::Key_Left) << 0 << false << 0 << false << here;
    // The modifiers must match exactly: Alt with Ctrl added is a different shortcut and stays
    // untaken, as does Backspace with Shift.
    QTest::newRow("Ctrl+Alt+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::AltModifier) << false
                                   << 0 << false << here;
    QTest::newRow("Back key") << int(Qt::Key_Back) << 0 << false << 0 << true << "/board/g";
    QTest::newRow("Forward key") << int(Qt::Key_Forward) << 0 << false << 0 << true << "/settings";
    QTest::newRow("mouse back button") << 0 << 0 << false << int(Qt::BackButton) << true << "/board/g";
    QTest::newRow("mouse forward button") << 0 << 0 << false << int(Qt::ForwardButton) << true << "/settings";
    QTest::newRow("left button") << 0 << 0 << false << int(Qt::LeftButton) << false << here;
}

void TstShell::navigationKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, typing);
    QFETCH(int, button);
    QFETCH(bool, taken);
    QFETCH(QString, location);
    // Builds the history /board/g, /board/g/thread/1, /settings and steps back to the middle, so
    // that a move in either direction shows up as a different location.
    Router router("/board/g");
    router.navigate("/board/g/thread/1");
    router.navigate("/settings");
    router.back();
    QCOMPARE(router.locationKey(), QStringLiteral("/board/g/thread/1"));
    // A non-zero button marks a mouse row, in which the key columns are unused. The return value
    // says whether the input was consumed, and untaken input must also leave the location alone.
    const bool handled = button != 0 ? router.handleNavigationButton(button)
                                     : router.handleNavigationKey(key, modifiers, typing);
    QCOMPARE(handled, taken);
    QCOMPARE(router.locationKey(), location);
}

// An argument is either a route path, taken as it is, or a web link to a thread, rewritten to a
// route. An empty result means that it names no location.
void TstShell::locationFromArgument_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("location");
    QTest::newRow("route path") << "/board/g/thread/123"
                                << "/board/g/thread/123";
    // Only a post anchor, "p" and a number, survives the rewriting. The next row's #bottom is cut
    // off.
    QTest::newRow("thread link keeps its post anchor") << "https://boards.4chan.org/g/thread/123#p456"
                                                       << "/board/g/thread/123#p456";
    QTest::newRow("other fragments are dropped") << "https://boards.4chan.org/g/thread/123#bottom"
                                                 << "/board/g/thread/123";
    QTest::newRow("thread link with slug") << "https://boards.4chan.org/g/thread/7/some-title"
                                           << "/board/g/thread/7";
    QTest::newRow("not a thread") << "https://example.com/about"
                                  << "";
    // The path alone would look like a thread, so this row shows that the scheme is checked too.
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

void TstShell::eventAcceptance_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("accepted");
    // Gives nine rows, three for each view: an event is accepted when it has no target, when the
    // target is "global" and when it equals the view's own name. The rows after the loop cover
    // foreign targets.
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
    // "home" isn't bound to its own name and accepts an event meant for another view.
    QTest::newRow("home takes any") << "home"
                                    << "thread" << true;
}

void TstShell::eventAcceptance() {
    QFETCH(QString, view);
    QFETCH(QString, target);
    QFETCH(bool, accepted);
    QCOMPARE(AppEvents::accepts(view, target), accepted);
}

// Runs the same walk twice, with restoring off and on. Offsets are kept per location: 420 for
// /bookmarks and 80 for /history. With restoring on, a return asks for the stored offset,
// otherwise for 0.
void TstShell::scrollMemory() {
    for (bool restore : {false, true}) {
        Router router("/bookmarks");
        ScrollMemory memory(router, [restore] { return restore; });
        QSignalSpy scroll(&memory, &ScrollMemory::scrollRequested);
        memory.record(420);
        router.navigate("/history");
        // A location without a stored offset starts at the top in both passes. takeFirst() also
        // removes the signal from the spy, so the later isEmpty() checks concern new requests
        // alone.
        QCOMPARE(scroll.takeFirst().first().toReal(), 0.0);
        memory.record(80);
        router.navigate("/board/g"); // the board page scrolls its own panes
        // An offset reported on the board page must neither cause a request nor replace the 420
        // stored for /bookmarks.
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
    // The lambda below holds a reference to this pointer, because it must be connected before the
    // memory exists. It has to be set before the first navigation, as the lambda dereferences it
    // without a check.
    ScrollMemory* memory = nullptr;
    // Connected before the memory, as the pane's view swap may be: the old content shrinks while the
    // location changes and the pane reports the clamped offset.
    QObject::connect(&router, &Router::locationChanged, [&memory] { memory->record(0); });
    // Directly connected slots run in the order of connection, so on each change record(0) arrives
    // before the memory's own handler. At that moment the router already has the new location.
    ScrollMemory own(router, [] { return true; });
    memory = &own;
    own.record(420);
    QSignalSpy scroll(&own, &ScrollMemory::scrollRequested);
    router.navigate("/history");
    // The late 0 must not overwrite the offset of the page being left. If it did, going back would
    // scroll to the top.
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
    // ignoreMessage() covers a single message, and an expected message that doesn't come fails the
    // test. One call here and one in each later round of the loop make 25, one per capture.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[app-error-boundary\\].*"));
    for (int i = 1; i <= 25; ++i) {
        if (i > 1)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[app-error-boundary\\].*"));
        boundary.capture("TypeError", QStringLiteral("failure %1").arg(i), "stack", "", "/board/g");
    }
    // The limit of twenty applies to the stored log. Listeners still hear of all 25 errors, and
    // the boundary shows the latest.
    QCOMPARE(dispatched.size(), 25);
    QVERIFY(boundary.hasError());
    QCOMPARE(boundary.errorText(), QStringLiteral("TypeError: failure 25"));

    const auto stored = host.localStorage().getItem("ostrivane-runtime-errors-v1");
    QVERIFY(stored);
    const auto log = json::parse(stored->toStdString());
    // The entry must parse and be an array before as_array() is used on it below.
    QVERIFY(log && log->is_array());
    QCOMPARE(log->as_array().size(), size_t(20));
    const auto& newest = log->as_array().front().as_object();
    QCOMPARE(json::stringAt(newest, "message"), QStringLiteral("failure 25"));
    // The log runs from newest to oldest. With 25 errors and room for 20, numbers 1 to 5 have
    // dropped out, so the last entry is 25 - 20 + 1 = 6.
    QCOMPARE(json::stringAt(log->as_array().back().as_object(), "message"), QStringLiteral("failure 6"));
    QCOMPARE(json::stringAt(newest, "version"), QStringLiteral("0.1.46"));
    QCOMPARE(json::stringAt(newest, "pathname"), QStringLiteral("/board/g"));
    QCOMPARE(newest.begin()->key(), "version"); // fields in report order
}

void TstShell::errorLogSurvivesAGarbledEntry() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    // Puts unreadable text under the log's key before the log is used. Recording must then start a
    // new array with the one report in it, because a failure here would lose the very error being
    // reported.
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
    // The writer captures both variables by reference, so changing clipboardWorks later turns a
    // refusing clipboard into a working one without registering it again.
    host.setClipboardWriter([&](const QString& text) {
        if (clipboardWorks)
            clipboard = text;
        return clipboardWorks;
    });
    HostBridge bridge(host);
    AppEvents events;
    ErrorBoundary boundary(bridge, events);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
    // The call stack is empty and the component stack is not. The copied text therefore has a
    // component section, and the path "/" doesn't appear in it.
    boundary.capture("RangeError", "bad index", "", "AppLayout.qml", "/");

    boundary.copyError(); // a failed copy leaves the button as it is
    QVERIFY(!boundary.copied());
    clipboardWorks = true;
    boundary.copyError();
    QVERIFY(boundary.copied());
    QCOMPARE(clipboard, QStringLiteral("Ostrivane Desktop 0.1.46\nError: RangeError: bad index\n"
                                       "Component stack:\nAppLayout.qml"));
    // The copied state is temporary and ends by itself. The macro keeps the event loop running
    // while it waits, so a timer can fire.
    QTRY_VERIFY_WITH_TIMEOUT(!boundary.copied(), 3000);

    // With no component stack its heading is left out as well, and the text ends without a line
    // break.
    RuntimeErrorReport withoutComponents{"E", "m", "", "", "/", "", ""};
    QCOMPARE(withoutComponents.clipboardText(), QStringLiteral("Ostrivane Desktop 0.1.46\nError: E: m"));
}

// A flag in the session storage limits reloading: the first failure sets it and returns an address
// to load, and the next one finds it, clears it and returns nothing. This stops an endless loop
// when reloading doesn't help.
void TstShell::reloadOnce() {
    SessionStorage session;
    ReloadOnce recovery(session);
    // The old reload parameter is removed, x=1 is kept, and a new stamp is added at the end. The
    // number is written in base 36, so 36 becomes "10". A changed stamp makes the address differ
    // from the one that failed.
    const QString first = recovery.handleLoadFailure("/board/g?__os_reload=abc&x=1", 36);
    QCOMPARE(first, QStringLiteral("/board/g?x=1&__os_reload=10"));
    QCOMPARE(session.getItem(ReloadOnce::flagKey), std::optional<QString>("1"));
    QVERIFY(recovery.handleLoadFailure("/board/g", 37).isEmpty()); // second in a row: flag cleared only
    QVERIFY(!session.getItem(ReloadOnce::flagKey));
    QVERIFY(!recovery.handleLoadFailure("/board/g", 38).isEmpty()); // third reloads again
}

// No GUI application is created. Keys and buttons are passed to the router as plain numbers, so no
// window or display is needed.
QTEST_GUILESS_MAIN(TstShell)
#include "tst_shell.moc"
