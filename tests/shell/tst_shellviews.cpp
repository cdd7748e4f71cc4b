#include "app/appcontroller.h"
#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "ui/shell/appshell.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/router.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every visible text of an item tree, in tree order.
QStringList visibleTexts(QQuickItem* item) {
    QStringList texts;
    if (item == nullptr || !item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        texts += visibleTexts(child);
    return texts;
}

QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    if (item == nullptr)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace

class TstShellViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiRoot::registerQmlTypes(); }
    void unknownPathShowsTheRouteErrorPage();
    void laterViewsShowAPlaceholderNamingThem();
    void errorBoundaryReplacesTheBody();
    void idlePrefetchWarmsLazyViews();
    void oneWindowOfTheFixedSize();
    void reloadRebuildsTheUiLayerInTheSameWindow();

private:
    struct Ui {
        QTemporaryDir dir;
        Host host{EndpointConfig::buildDefaults(), dir.path()};
        QQuickWindow window;
        UiRoot root;
        explicit Ui(const QString& location)
            : root(host, &window, location) {
            window.resize(1200, 800);
            QVERIFY(root.start());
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

    ui.root.router()->navigate("/settings");
    QTRY_VERIFY(!visibleTexts(ui.root.rootItem()).contains("404 Not Found"));
    QTRY_VERIFY(findNamed(ui.root.rootItem(), "navigation") != nullptr);
}

void TstShellViews::laterViewsShowAPlaceholderNamingThem() {
    Ui ui("/bookmarks");
    QTRY_VERIFY(findNamed(ui.root.rootItem(), "viewPlaceholder") != nullptr);
    QTRY_VERIFY(visibleTexts(ui.root.rootItem()).contains("Bookmarks"));
    ui.root.router()->navigate("/board/g/thread/42");
    QTRY_VERIFY(visibleTexts(ui.root.rootItem()).contains("/board/g/thread/42"));
    QVERIFY(visibleTexts(ui.root.rootItem()).contains("Thread"));
}

void TstShellViews::errorBoundaryReplacesTheBody() {
    Ui ui("/");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*app-error-boundary.*"));
    ui.root.errorBoundary()->capture("TypeError", "x is undefined", "", "", "/");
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
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(reload.size(), 1);
}

void TstShellViews::idlePrefetchWarmsLazyViews() {
    Ui ui("/");
    QSignalSpy prefetch(ui.root.shell(), &AppShell::prefetchViews);
    QVERIFY(prefetch.wait(3000));
    QCOMPARE(prefetch.first().first().value<QList<QUrl>>().size(), 6);
}

void TstShellViews::oneWindowOfTheFixedSize() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    AppController controller(host, "/");
    QVERIFY(controller.start());
    QQuickWindow* window = controller.window();
    QCOMPARE(window->title(), QStringLiteral("Ostrivane"));
    QCOMPARE(window->size(), QSize(1200, 800));
    QCOMPARE(window->minimumSize(), QSize(800, 600));
    QCOMPARE(window->maximumSize(), QSize((1 << 24) - 1, (1 << 24) - 1)); // no maximum
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
    // The compiled-in application icon, drawn for small and large sizes alike.
    for (const QSize size : {QSize(16, 16), QSize(256, 256)})
        QCOMPARE(window->icon().pixmap(size).size(), size);
    QCOMPARE(QGuiApplication::windowIcon().cacheKey(), window->icon().cacheKey());
}

void TstShellViews::reloadRebuildsTheUiLayerInTheSameWindow() {
    QTemporaryDir dir;
    Host host(EndpointConfig::buildDefaults(), dir.path());
    AppController controller(host, "/bookmarks");
    QVERIFY(controller.start());
    QPointer<UiRoot> first = controller.uiRoot();
    first->router()->navigate("/history");
    controller.reload(first->router()->locationKey());
    QVERIFY(first.isNull());
    QVERIFY(controller.uiRoot() != nullptr);
    QCOMPARE(controller.uiRoot()->router()->path(), QStringLiteral("/history"));
    QCOMPARE(controller.uiRoot()->rootItem()->parentItem(), controller.window()->contentItem());
    QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
}

QTEST_MAIN(TstShellViews)
#include "tst_shellviews.moc"
