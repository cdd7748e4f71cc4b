/*
 * Runs the QML shell in a real window against offline endpoints and checks what the user would
 * see. Most tests build a private Ui fixture, steer it through the stores that the root hands out
 * (router, error boundary, scroll memory) and then search the item tree for visible texts or named
 * items. The last two tests go through AppController instead, which creates the window and can
 * rebuild the UI layer inside it. Since views appear and disappear through the event loop, a
 * change is awaited with a QTRY macro before plain checks read the same state.
 */
#include "app/appcontroller.h"
#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/appshell.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/router.h"
#include "ui/shell/scrollmemory.h"

#include "support/offlineendpoints.h"
#include "support/viewtesthelpers.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace viewtest;

namespace {

// A view file of a test route; QML resolves it like the program's own views.
QUrl writeView(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    // The file is closed, and so flushed, when this object leaves scope on return, before the
    // caller can load the URL. The directory has to outlive the UI, because a lazy route reads its
    // file only when it is opened.
    QFile file(dir.filePath(name));
    // Ends the whole run, because a QVERIFY in a helper that returns a value cannot stop the
    // calling test.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write a test view");
    // With the imports put in front, a body is just one root object and may use shell names such
    // as AppShell directly.
    file.write("import QtQuick\nimport Ostrivane.Shell\n" + body + "\n");
    return QUrl::fromLocalFile(file.fileName());
}

} // namespace

class TstShellViews : public QObject {
    Q_OBJECT

private slots:
    // Has to run before any view is loaded, since each written view imports the shell module. Qt
    // Test calls this slot once, ahead of the first test.
    void initTestCase() { UiRoot::registerQmlTypes(); }
    void unknownPathShowsTheRouteErrorPage();
    void laterViewsShowAPlaceholderNamingThem();
    void errorBoundaryReplacesTheBody();
    void idlePrefetchWarmsLazyViews();
    void scrollMemoryThroughThePane();
    void viewFailures_data();
    void viewFailures();
    void oneWindowOfTheFixedSize();
    void reloadRebuildsTheUiLayerInTheSameWindow();

private:
    // Member order matters: host takes its path from dir, and root takes host and window.
    // Destruction runs in reverse, so root goes while its host and window still exist, and the
    // temporary directory goes last.
    struct Ui {
        QTemporaryDir dir;
        Host host{offlineEndpoints(), dir.path()};
        QQuickWindow window;
        UiRoot root;
        // Without a second argument the program's own route table is used; tests that need special
        // views pass their own table.
        explicit Ui(const QString& location, QList<Route> routes = routeTable())
            : root(host, &window, location, std::move(routes)) {
            window.resize(1200, 800);
            QVERIFY(root.start());
            // Sized by hand to the window's 1200 by 800, so that scrolling and mouse clicks work
            // on real geometry.
            root.rootItem()->setSize(window.size());
            window.show();
        }
    };
};

void TstShellViews::unknownPathShowsTheRouteErrorPage() {
    Ui ui("/nope");
    QTRY_VERIFY(visibleTexts(ui.root.rootItem()).contains("Unexpected Application Error!"));
    QVERIFY(visibleTexts(ui.root.rootItem()).contains("404 Not Found"));
    QVERIFY(findNamed(ui.root.rootItem(), "navigation") == nullptr); // the layout is replaced

    // Leaving for a known path must both remove the error page and bring the navigation back,
    // without a new root.
    ui.root.store<Router>()->navigate("/settings");
    QTRY_VERIFY(!visibleTexts(ui.root.rootItem()).contains("404 Not Found"));
    QTRY_VERIFY(findNamed(ui.root.rootItem(), "navigation") != nullptr);
}

void TstShellViews::laterViewsShowAPlaceholderNamingThem() {
    Ui ui("/video");
    QTRY_VERIFY(findNamed(ui.root.rootItem(), "viewPlaceholder") != nullptr);
    QTRY_VERIFY(visibleTexts(ui.root.rootItem()).contains("Video Feed"));
    // The list is searched for a whole string, so heading and path must sit in one text item,
    // separated by the line break.
    QVERIFY(visibleTexts(ui.root.rootItem()).contains("Not built yet\n/video"));
    // A second route shows that the placeholder follows the location and does not keep the texts
    // of the first one.
    ui.root.store<Router>()->navigate("/foryou");
    QTRY_VERIFY(visibleTexts(ui.root.rootItem()).contains("Not built yet\n/foryou"));
    QVERIFY(visibleTexts(ui.root.rootItem()).contains("For You"));
}

void TstShellViews::errorBoundaryReplacesTheBody() {
    Ui ui("/");
    // Must precede capture(), which logs the message. It also acts as a check: Qt Test fails the
    // test if no matching critical message arrives.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*app-error-boundary.*"));
    // Feeds the boundary directly, without a real script error. Name and message come back joined,
    // as "TypeError: x is undefined".
    ui.root.store<ErrorBoundary>()->capture("TypeError", "x is undefined", "", "", "/");
    QTRY_VERIFY(findNamed(ui.root.rootItem(), "errorBoundaryCard") != nullptr);
    const QStringList texts = visibleTexts(ui.root.rootItem());
    QVERIFY(texts.contains("Unexpected Application Error"));
    QVERIFY(
        texts.contains("The app hit a runtime error. You can reload now, or copy diagnostics for support."));
    QVERIFY(texts.contains("TypeError: x is undefined"));
    QVERIFY(texts.contains("Reload"));
    QVERIFY(texts.contains("Copy Error"));
    QVERIFY(findNamed(ui.root.rootItem(), "navigation") == nullptr);

    QSignalSpy reload(&ui.root, &UiRoot::reloadRequested);
    QQuickItem* button = findNamed(ui.root.rootItem(), "reloadButton");
    QVERIFY(button);
    // The click is sent to the window, so the button's centre is converted from its own
    // coordinates to the scene's. A 100 by 40 button placed at (500, 400) would be hit at (550,
    // 420).
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(reload.size(), 1);
}

void TstShellViews::idlePrefetchWarmsLazyViews() {
    QTemporaryDir views;
    const QUrl settings = writeView(views, "Settings.qml", "Item {}");
    // A local copy of the table, so the edits below reach only this test's UI.
    QList<Route> routes = routeTable();
    // Of the views the prefetch names, only the settings view is built here (child routes too).
    const std::function<void(QList<Route>&)> keepOnlySettings = [&](QList<Route>& level) {
        for (Route& route : level) {
            // An empty component marks a view as not built. Routes that the prefetch does not name
            // keep their component.
            if (idlePrefetchViews().contains(route.viewName))
                route.component = route.viewName == "SettingsView" ? settings.toString() : QString();
            // Children are passed by reference, so nested routes are changed in place. The
            // explicit std::function type is what lets the lambda call itself by name.
            keepOnlySettings(route.children);
        }
    };
    keepOnlySettings(routes);
    Ui ui("/", routes);
    QSignalSpy prefetch(ui.root.store<AppShell>(), &AppShell::prefetchViews);
    // Fails if the signal has not come within three seconds, so the idle delay has to stay below
    // that.
    QVERIFY(prefetch.wait(3000));
    // Only built views are warmed.
    QCOMPARE(prefetch.first().first().value<QList<QUrl>>(), QList<QUrl>{settings});
}

// Walks the history with a separate offset per location: 1200 on the first view, 0 on arrival at
// the second, then 300 there; back must give 1200 again and forward 300.
void TstShellViews::scrollMemoryThroughThePane() {
    QTemporaryDir views;
    // Both views are far taller than the 800 pixel window, so the offsets 1200 and 300 lie within
    // the scroll range.
    const QList<Route> routes = {
        {"tall-a", "TallA", "Tall A",
         writeView(views, "TallA.qml", "Item { implicitHeight: 5000 }").toString()},
        // Lazy: not compiled until the pane asks for it.
        {"tall-b", "TallB", "Tall B",
         writeView(views, "TallB.qml", "Item { objectName: \"tallB\"; implicitHeight: 4000 }").toString(),
         true},
    };
    Ui ui("/tall-a", routes);
    ui.root.store<SettingsStore>()->setRestoreNavigation(true);
    auto* scroller = findNamed(ui.root.rootItem(), "mainScroller");
    QVERIFY(scroller);
    // The content must have its full height before the offset is set, or 1200 would lie outside
    // the range.
    QTRY_VERIFY(scroller->property("contentHeight").toReal() >= 5000);
    scroller->setProperty("contentY", 1200);
    auto* memory = ui.root.store<ScrollMemory>();
    // Compared without waiting: the offset has to be recorded as soon as contentY changes.
    QCOMPARE(memory->offsetOf("/tall-a"), 1200.0);

    ui.root.store<Router>()->navigate("/tall-b");
    QTRY_VERIFY(findNamed(ui.root.rootItem(), "tallB") != nullptr);
    QCOMPARE(memory->offsetOf("/tall-a"), 1200.0); // not overwritten while the views swapped
    QTRY_COMPARE(scroller->property("contentY").toReal(), 0.0);
    scroller->setProperty("contentY", 300);

    ui.root.store<Router>()->back();
    QTRY_COMPARE(scroller->property("contentY").toReal(), 1200.0);
    ui.root.store<Router>()->forward();
    QTRY_COMPARE(scroller->property("contentY").toReal(), 300.0);
}

// Separates failures by stage. Only a view that cannot be loaded asks for a reload; one that loads
// but fails later gets the error page, and a mere binding warning leaves it in place.
void TstShellViews::viewFailures_data() {
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<bool>("reloads");
    QTest::addColumn<QString>("shown"); // text on the route error page; empty: the view stays
    // The binding has no expression, so the file does not compile.
    QTest::newRow("fails to load") << QByteArray("Item { property int x: }") << true << "";
    // Compiles, but nobody supplies the required property, so creating the object fails with a
    // message naming it.
    QTest::newRow("cannot be created")
        << QByteArray("Item { required property int needed }") << false << "needed";
    QTest::newRow("reports an error")
        << QByteArray(
               "Item { Component.onCompleted: AppShell.reportViewError(\"boom\", \"at Broken.qml:1\") }")
        << false << "boom";
    // The unknown name only makes the width binding fail with a warning; the item itself is
    // created and can be found by its name.
    QTest::newRow("binding warning") << QByteArray("Item { objectName: \"survivor\"; width: missing.width }")
                                     << false << "";
}

void TstShellViews::viewFailures() {
    QFETCH(QByteArray, view);
    QFETCH(bool, reloads);
    QFETCH(QString, shown);
    QTemporaryDir views;
    // The broken route is lazy, so its failure comes with the navigation and not while the home
    // view starts.
    const QList<Route> routes = {
        {"", "Home", "Home", writeView(views, "Home.qml", "Item {}").toString()},
        {"broken", "Broken", "Broken", writeView(views, "Broken.qml", view).toString(), true},
    };
    Ui ui("/", routes);
    QSignalSpy reload(&ui.root, &UiRoot::reloadRequested);
    ui.root.store<Router>()->navigate("/broken");
    if (reloads) {
        QTRY_COMPARE(reload.size(), 1);
        // The reload must return to the failed path, marked by a query parameter. Only the prefix
        // is compared, which leaves the parameter's value open.
        QVERIFY(reload.first().first().toString().startsWith("/broken?__os_reload="));
        return;
    }
    if (shown.isEmpty()) {
        QTRY_VERIFY(findNamed(ui.root.rootItem(), "survivor") != nullptr);
        QVERIFY(!ui.root.store<AppShell>()->routeError());
    } else {
        QTRY_VERIFY(visibleTexts(ui.root.rootItem()).contains("Unexpected Application Error!"));
        QVERIFY(ui.root.store<AppShell>()->routeErrorMessage().contains(shown));
    }
    // An absent signal cannot be awaited, so a late reload gets 200 ms to show up before the count
    // is checked.
    QTest::qWait(200);
    QCOMPARE(reload.size(), 0);
}

void TstShellViews::oneWindowOfTheFixedSize() {
    QTemporaryDir dir;
    Host host(offlineEndpoints(), dir.path());
    AppController controller(host, "/");
    QVERIFY(controller.start());
    QQuickWindow* window = controller.window();
    QCOMPARE(window->title(), QStringLiteral("Ostrivane"));
    QCOMPARE(window->size(), QSize(1200, 800));
    QCOMPARE(window->minimumSize(), QSize(800, 600));
    QCOMPARE(window->maximumSize(), QSize((1 << 24) - 1, (1 << 24) - 1)); // no maximum
    // Counts the windows of the whole process, so it also depends on earlier tests having
    // destroyed theirs, as Ui does at the end of its scope.
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
    // The compiled-in application icon, drawn for small and large sizes alike.
    for (const QSize size : {QSize(16, 16), QSize(256, 256)})
        QCOMPARE(window->icon().pixmap(size).size(), size);
    // Equal cache keys mean that both icons share the same data, not just a similar picture.
    QCOMPARE(QGuiApplication::windowIcon().cacheKey(), window->icon().cacheKey());
}

void TstShellViews::reloadRebuildsTheUiLayerInTheSameWindow() {
    QTemporaryDir dir;
    Host host(offlineEndpoints(), dir.path());
    AppController controller(host, "/bookmarks");
    QVERIFY(controller.start());
    // A QPointer becomes null when its object is destroyed, which is how the test sees that the
    // old root is gone once reload() returns.
    QPointer<UiRoot> first = controller.uiRoot();
    first->store<Router>()->navigate("/history");
    // The key is read from the old root before reload() destroys it. The new root must open at
    // /history, not at the /bookmarks the controller started with.
    controller.reload(first->store<Router>()->locationKey());
    QVERIFY(first.isNull());
    QVERIFY(controller.uiRoot() != nullptr);
    QCOMPARE(controller.uiRoot()->store<Router>()->path(), QStringLiteral("/history"));
    QCOMPARE(controller.uiRoot()->rootItem()->parentItem(), controller.window()->contentItem());
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
}

// Creates the GUI application that windows need. The moc include after it is required because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstShellViews)
#include "tst_shellviews.moc"
