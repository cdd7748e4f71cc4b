// The window-wide keys, the command palette, the shortcut help and the context menu offscreen in a
// whole UI layer over a loopback proxy, driven by keys and the mouse as a person would.
#include "../sitesnet/proxyfixture.h"

#include "app/uiroot.h"
#include "support/viewtesthelpers.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/appevents.h"
#include "ui/shell/router.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/overlaystore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// The board list that the loopback proxy serves to each Ui. The palette tests lean on its entries:
// typing "science" has to reach sci by its title, while zz9 is left out of the list on purpose.
const QByteArray kBoards =
    R"({"boards":[{"board":"g","title":"Technology"},{"board":"sci","title":"Science & Math"},)"
    R"({"board":"a","title":"Anime & Manga"}]})";

} // namespace

// Each test builds its own Ui on the stack, so no overlay, route or setting carries over from one
// data row to the next.
class TestPaletteView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the QML types are registered before any Ui
    // loads its scene.
    void initTestCase() { UiRoot::registerQmlTypes(); }

    void windowKeys_data();
    void windowKeys();
    void refreshAndSearchTargetThePath_data();
    void refreshAndSearchTargetThePath();
    void escapeClosesTheTopmostOnly_data();
    void escapeClosesTheTopmostOnly();
    void paletteByKeys_data();
    void paletteByKeys();
    void paletteByMouse();
    void shortcutHelpGroups_data();
    void shortcutHelpGroups();
    void contextMenuStaysInsideTheWindow_data();
    void contextMenuStaysInsideTheWindow();
    void contextMenuClosesOnPressScrollAndResize_data();
    void contextMenuClosesOnPressScrollAndResize();

private:
    // A running UI layer with the helpers that drive it. The member order matters: members are
    // destroyed in reverse, so root goes first, while the window and the proxy it was built on
    // still exist.
    struct Ui {
        ProxyFixture proxy;
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;

        // The order of steps counts. The board answer is in place before the UI layer that may ask
        // for it exists, the settings are loaded before one is changed, and the window is exposed
        // before any test sends input to it.
        explicit Ui(const QString& location = QStringLiteral("/"), QSize size = {1100, 800}) {
            proxy.setAnswer("/api/boards.json", {200, kBoards});
            root = std::make_unique<UiRoot>(proxy.host(), &window, location);
            QVERIFY(QTest::qWaitFor([this] { return settings()->hasHydrated(); }, 5000));
            // Set after hydration and before start(), so the scene comes up with reduced motion
            // already on.
            settings()->setReduceMotion(true);
            window.resize(size);
            QVERIFY(root->start());
            // A QQuickWindow does not resize the items inside it, so the root item gets its size
            // by hand here and again on every later change.
            root->rootItem()->setSize(window.size());
            // Width and height are announced separately, so both are followed. The root item is
            // the context object, which ends the connection when the item is destroyed.
            QObject::connect(&window, &QQuickWindow::widthChanged, root->rootItem(),
                             [this] { root->rootItem()->setSize(window.size()); });
            QObject::connect(&window, &QQuickWindow::heightChanged, root->rootItem(),
                             [this] { root->rootItem()->setSize(window.size()); });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        [[nodiscard]] SettingsStore* settings() const { return root->store<SettingsStore>(); }
        [[nodiscard]] OverlayStore* overlays() const { return root->store<OverlayStore>(); }
        [[nodiscard]] MediaViewerStore* viewer() const { return root->store<MediaViewerStore>(); }
        // Gives the first visible match or null. The tests use null both ways: they wait for an
        // item to stop being null after opening it, and expect null once it has closed.
        [[nodiscard]] QQuickItem* one(const QString& name) const {
            const auto found = visibleNamed(root->rootItem(), name);
            return found.isEmpty() ? nullptr : found.first();
        }
        [[nodiscard]] QStringList texts(const QString& name) const { return visibleTexts(one(name)); }
        [[nodiscard]] QQuickItem* focused() const { return window.activeFocusItem(); }
        bool settle() { return settleLayout(window); }
        // Layout is settled before the centre is computed; otherwise the click could land where
        // the item was before it moved.
        void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
            QVERIFY(item != nullptr);
            QVERIFY(settle());
            clickAt(centreOf(item), button);
        }
        // Takes window coordinates and does not wait for layout, so callers settle first where the
        // target may still be moving. The pointer is moved there before the press, as a real mouse
        // would be.
        void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
            QTest::mouseMove(&window, at);
            QTest::mouseClick(&window, button, {}, at);
        }
        // Takes an int so that both Qt::Key values and plain characters fit: '?' has the same
        // value as Qt::Key_Question.
        void key(int key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(&window, Qt::Key(key), modifiers);
        }
        // Sends one key click per character to whatever has the focus. The text has to be Latin-1,
        // since toLatin1() turns any other character into 0.
        void type(const QString& text) {
            for (const QChar c : text)
                QTest::keyClick(&window, c.toLatin1());
        }
        // The sidebar's board filter: a text field of the home view.
        [[nodiscard]] QQuickItem* field() const { return one("searchInput"); }
        // Opens the viewer through its store with a single image, then waits until it is visible.
        // The media URLs point at the proxy's own origin, so the requests stay on the loopback.
        void openViewer() {
            const QVariantMap item{{"url", proxy.origin() + "/media/1.jpg"},
                                   {"thumbnailUrl", proxy.origin() + "/media/1s.jpg"},
                                   {"type", "image"},
                                   {"filename", "1"},
                                   {"boardId", "g"}};
            viewer()->openMedia(QVariantList{item});
            QTRY_VERIFY(one("mediaViewer") != nullptr);
        }
        // Entries are numbered from 0, so the default three are labelled "Item 0" to "Item 2". The
        // position is in window coordinates and is where the menu is asked for, not necessarily
        // where it ends up.
        void openMenu(QPointF at, int items = 3) {
            ContextMenuRequest request;
            request.position = at;
            request.title = QStringLiteral("Post No.1");
            for (int i = 0; i < items; ++i)
                request.items.append({QStringLiteral("item%1").arg(i), QStringLiteral("Item %1").arg(i), {}});
            overlays()->openContextMenu(std::move(request));
            QTRY_VERIFY(one("contextMenu") != nullptr);
        }
        // What is open, from the top.
        [[nodiscard]] QStringList openOverlays() const {
            // Reads the stores, not the scene, and lists names in the fixed order menu, palette,
            // help, viewer. Expected lists in the data rows have to keep that order, because
            // QStringList comparison is ordered; mid(1) is then what remains once the topmost has
            // closed.
            QStringList open;
            if (overlays()->isContextMenuOpen())
                open << "menu";
            if (overlays()->isCommandPaletteOpen())
                open << "palette";
            if (overlays()->isShortcutHelpOpen())
                open << "help";
            if (viewer()->isOpen())
                open << "viewer";
            return open;
        }
    };
};

void TestPaletteView::windowKeys_data() {
    // The modifiers travel as an int and are turned back into Qt::KeyboardModifiers in the test.
    // The typed column is what the board filter holds afterwards, so it also shows whether a
    // shortcut leaked into the field as text.
    QTest::addColumn<bool>("inField");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QString>("typed");

    const int ctrl = Qt::ControlModifier;
    QTest::newRow("? opens the help") << false << int('?') << 0 << QStringList{"help"} << "";
    // A plain character belongs to the field that has the focus, while the Ctrl combinations below
    // work from inside it as well.
    QTest::newRow("? in a field is typed") << true << int('?') << 0 << QStringList{} << "?";
    QTest::newRow("Ctrl+K opens the palette")
        << false << int(Qt::Key_K) << ctrl << QStringList{"palette"} << "";
    QTest::newRow("Ctrl+K in a field too") << true << int(Qt::Key_K) << ctrl << QStringList{"palette"} << "";
    QTest::newRow("Meta+K as Ctrl+K")
        << false << int(Qt::Key_K) << int(Qt::MetaModifier) << QStringList{"palette"} << "";
    QTest::newRow("Ctrl+/ in a field opens the help")
        << true << int(Qt::Key_Slash) << ctrl << QStringList{"help"} << "";
    QTest::newRow("k alone is nothing of ours") << false << int(Qt::Key_K) << 0 << QStringList{} << "";
}

void TestPaletteView::windowKeys() {
    QFETCH(bool, inField);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, open);
    QFETCH(QString, typed);
    Ui ui;
    QTRY_VERIFY(ui.field() != nullptr);
    // Clicking gives the filter the focus; the key must not be sent before that has happened, or
    // the row would test the window without a field.
    if (inField) {
        ui.click(ui.field());
        QTRY_COMPARE(ui.focused(), ui.field());
    }
    ui.key(key, Qt::KeyboardModifiers(modifiers));
    // Compared at once, without a retry: the key handler has to change the stores before the key
    // click returns.
    QCOMPARE(ui.openOverlays(), open);
    QCOMPARE(ui.field()->property("text").toString(), typed);
    if (open.contains("palette")) {
        // The palette's input takes the keys from here on.
        QTRY_COMPARE(ui.focused(), ui.one("paletteInput"));
    }
}

// The target depends on the current path: a thread page gives "thread", a board page "catalog",
// and a path that is neither, here the settings, "global".
void TestPaletteView::refreshAndSearchTargetThePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target");
    QTest::newRow("thread") << "/board/g/thread/1"
                            << "thread";
    QTest::newRow("board") << "/board/g"
                           << "catalog";
    QTest::newRow("settings") << "/settings"
                              << "global";
}

void TestPaletteView::refreshAndSearchTargetThePath() {
    QFETCH(QString, path);
    QFETCH(QString, target);
    Ui ui(path);
    // The spies are made after the Ui is up, so signals sent during startup are not counted and
    // each shortcut has to account for exactly one.
    QSignalSpy refresh(ui.root->store<AppEvents>(), &AppEvents::refresh);
    QSignalSpy search(ui.root->store<AppEvents>(), &AppEvents::search);
    ui.key(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(refresh.size(), 1);
    QCOMPARE(refresh.at(0).at(0).toString(), target);
    ui.key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(search.size(), 1);
    QCOMPARE(search.at(0).at(0).toString(), target);
}

void TestPaletteView::escapeClosesTheTopmostOnly_data() {
    // Each row lists the overlays from the top down, in the order openOverlays() reports them.
    QTest::addColumn<QStringList>("open");
    QTest::newRow("menu over the viewer") << QStringList{"menu", "viewer"};
    QTest::newRow("all four") << QStringList{"menu", "palette", "help", "viewer"};
    QTest::newRow("palette over the help") << QStringList{"palette", "help"};
}

// Opens the overlays from the bottom up, whatever the row's order. The menu comes last because
// opening the palette closes an open menu, as contextMenuClosesOnPressScrollAndResize checks for
// Ctrl+K.
void TestPaletteView::escapeClosesTheTopmostOnly() {
    QFETCH(QStringList, open);
    Ui ui;
    if (open.contains("viewer"))
        ui.openViewer();
    if (open.contains("help"))
        ui.overlays()->openShortcutHelp();
    if (open.contains("palette"))
        ui.overlays()->openCommandPalette();
    if (open.contains("menu"))
        ui.openMenu({100, 100});
    // Makes sure that opening one overlay has not closed another before Escape is tested.
    QCOMPARE(ui.openOverlays(), open);
    QVERIFY(ui.settle());
    ui.key(Qt::Key_Escape);
    QCOMPARE(ui.openOverlays(), open.mid(1));
    // A held Escape repeats: the repeats close nothing more.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&ui.window, &repeat);
    QCOMPARE(ui.openOverlays(), open.mid(1));
    // The first Escape already left mid(1), so counting starts at 2. With all four open, the three
    // further presses leave help and viewer, then viewer, then nothing.
    for (qsizetype closed = 2; closed <= open.size(); ++closed) {
        ui.key(Qt::Key_Escape);
        QCOMPARE(ui.openOverlays(), open.mid(closed));
    }
}

void TestPaletteView::paletteByKeys_data() {
    QTest::addColumn<QString>("typed");
    // One letter per key press, played after the text is typed and before Enter. The location
    // column is the router's key once the chosen entry has run.
    QTest::addColumn<QString>("moves"); // d: Down, u: Up
    QTest::addColumn<QString>("location");

    QTest::newRow("a board by its title") << "science"
                                          << ""
                                          << "/board/sci";
    // With nothing typed the first entry is selected, so two Downs reach the third, which leads to
    // the settings.
    QTest::newRow("arrows, then Enter") << ""
                                        << "dd"
                                        << "/settings";
    // One Down goes to the second entry, the first Up returns to the first, and the other two must
    // stay there. A selection that wrapped round would end elsewhere.
    QTest::newRow("up stops at the first") << ""
                                           << "duuu"
                                           << "/";
    // More Downs than there are entries, so the selection has to rest on the last one instead of
    // starting over.
    QTest::newRow("down stops at the last") << "/g/"
                                            << "dddddd"
                                            << "/board/a";
    QTest::newRow("a short form") << "g 123"
                                  << ""
                                  << "/board/g/thread/123";
    // The fragment has to survive the conversion from link to route, since it names the post to
    // open at.
    QTest::newRow("a pasted link opens at its post") << "https://boards.4chan.org/g/thread/123#p125"
                                                     << ""
                                                     << "/board/g/thread/123#p125";
    // The board is not in the served list, yet a well-formed name still has to offer an entry that
    // opens it.
    QTest::newRow("an unknown board") << "zz9"
                                      << ""
                                      << "/board/zz9";
}

void TestPaletteView::paletteByKeys() {
    QFETCH(QString, typed);
    QFETCH(QString, moves);
    QFETCH(QString, location);
    Ui ui;
    QTRY_VERIFY(ui.root->store<Router>() != nullptr);
    ui.key(Qt::Key_K, Qt::ControlModifier);
    QTRY_COMPARE(ui.focused(), ui.one("paletteInput"));
    ui.type(typed);
    // Confirms that every character arrived in the input, so a wrong result below comes from the
    // matching and not from lost keys.
    QCOMPARE(ui.one("paletteInput")->property("text").toString(), typed);
    QVERIFY(ui.settle());
    const QList<QQuickItem*> rows = visibleNamed(ui.one("paletteList"), "paletteRow");
    QVERIFY(!rows.isEmpty());
    // The "Enter" hint serves as the mark of the selected row.
    QVERIFY(visibleText(rows.first(), "Enter") != nullptr); // the first is selected
    for (const QChar move : moves)
        ui.key(move == u'd' ? Qt::Key_Down : Qt::Key_Up);
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.root->store<Router>()->locationKey(), location);
    // Needed beside the location check: in the row that ends at "/", the router is there from the
    // start, and only the closed palette shows that Enter ran the entry.
    QVERIFY(!ui.overlays()->isCommandPaletteOpen());
    QVERIFY(ui.one("commandPalette") == nullptr);
}

void TestPaletteView::paletteByMouse() {
    Ui ui;
    ui.click(ui.one("sidebarSearch"));
    QTRY_VERIFY(ui.one("commandPalette") != nullptr);
    QVERIFY(ui.settle());
    const QStringList texts = ui.texts("commandPalette");
    for (const char* text :
         {"Search boards, paste a thread URL, or type a command...", "Esc", "Home", "Boards overview",
          "Enable NSFW Content", "↑", "↓", "to navigate", "Ctrl+K", "command palette"})
        QVERIFY2(texts.contains(text), text);
    // The panel is measured in scene coordinates: 96 from the top and 720 wide in the 1100 by 800
    // window. The list may take at most 0.6 of the height, 480 here.
    const QRectF panel = ui.one("palettePanel")->mapRectToScene(ui.one("palettePanel")->boundingRect());
    QCOMPARE(panel.top(), 96.0);
    QCOMPARE(panel.width(), 720.0);
    QVERIFY(ui.one("paletteList")->height() <= 0.6 * ui.window.height());

    // Text that matches no entry. It has five characters, which is why five Backspaces below empty
    // the input before "sci" is typed.
    ui.type("zz 9!");
    QTRY_VERIFY(ui.texts("commandPalette").contains("No results."));
    for (int i = 0; i < 5; ++i)
        ui.key(Qt::Key_Backspace);
    ui.type("sci");
    QVERIFY(ui.settle());
    QTRY_VERIFY(visibleText(ui.one("paletteList"), "/sci/") != nullptr);
    QVERIFY(ui.texts("paletteList").contains("Science & Math"));
    QVERIFY(ui.texts("paletteList").contains("Open board"));
    QVERIFY(ui.texts("paletteList").contains("SC"));
    // The click lands on the label inside the row, so the label must not keep the press from
    // reaching the entry.
    ui.click(visibleText(ui.one("paletteList"), "/sci/"));
    QTRY_COMPARE(ui.root->store<Router>()->path(), QStringLiteral("/board/sci"));
    QVERIFY(!ui.overlays()->isCommandPaletteOpen());

    // A press on the backdrop closes it; a press on the panel (off the entries) does not.
    ui.overlays()->openCommandPalette();
    QTRY_VERIFY(ui.one("palettePanel") != nullptr);
    QVERIFY(ui.settle());
    ui.clickAt(centreOf(visibleText(ui.one("palettePanel"), "to navigate")));
    QVERIFY(ui.overlays()->isCommandPaletteOpen());
    // In the default window this is (20, 780), near the bottom left corner and off the panel.
    ui.clickAt({20, ui.window.height() - 20});
    QVERIFY(!ui.overlays()->isCommandPaletteOpen());
}

// The same three groups are laid out by width: in one line at 1100, and at 700 with the later ones
// on a different line from the first.
void TestPaletteView::shortcutHelpGroups_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("wide") << 1100 << true;
    QTest::newRow("narrow") << 700 << false;
}

void TestPaletteView::shortcutHelpGroups() {
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    Ui ui(QStringLiteral("/"), {width, 900});
    ui.key('?');
    QTRY_VERIFY(ui.one("shortcutHelp") != nullptr);
    QVERIFY(ui.settle());
    const QStringList texts = ui.texts("shortcutPanel");
    for (const char* text :
         {"Keyboard Shortcuts", "Tip: use ", "Ctrl/Cmd + /", " to reopen this anytime.", "Close", "Global",
          "Thread Reader", "Media Viewer", "Ctrl/Cmd + K", "Open command palette", "J / K",
          "Next / previous post", "C", "Cycle compare target"})
        QVERIFY2(texts.contains(text), text);
    const QList<QQuickItem*> groups = visibleNamed(ui.one("shortcutPanel"), "shortcutGroup");
    QCOMPARE(groups.size(), 3);
    const qreal firstTop = groups.at(0)->mapToScene({0, 0}).y();
    // Groups in one line share a top edge. Each later group is compared with the first, so the
    // wide row needs all tops equal and the narrow row needs each to differ from the first.
    for (QQuickItem* group : groups.mid(1))
        QCOMPARE(qFuzzyCompare(group->mapToScene({0, 0}).y(), firstTop), sideBySide);
    // Ctrl+/ closes it again, as does "Close".
    ui.key(Qt::Key_Slash, Qt::ControlModifier);
    QVERIFY(!ui.overlays()->isShortcutHelpOpen());
    // Opened a second time so that the Close button has something to close.
    ui.key(Qt::Key_Slash, Qt::ControlModifier);
    QTRY_VERIFY(ui.one("shortcutClose") != nullptr);
    ui.click(ui.one("shortcutClose"));
    QVERIFY(!ui.overlays()->isShortcutHelpOpen());
}

void TestPaletteView::contextMenuStaysInsideTheWindow_data() {
    QTest::addColumn<QPointF>("at");
    // True when the menu keeps the requested coordinate on that axis, false when it has to be
    // pushed back to 10 from the far edge. The two axes are decided separately.
    QTest::addColumn<bool>("keptAtX");
    QTest::addColumn<bool>("keptAtY");
    QTest::newRow("room to spare") << QPointF(100, 120) << true << true;
    QTest::newRow("bottom right corner") << QPointF(1095, 795) << false << false;
    // The menu is at least 220 wide, so from x 1000 it would reach 1220 or more in a window of
    // 1100. Its right edge is expected at 1090, while y stays at 120.
    QTest::newRow("right edge") << QPointF(1000, 120) << false << true;
    // The margin of 10 applies to the right and bottom edges only; a menu asked for at (2, 3)
    // stays there.
    QTest::newRow("near edges are kept") << QPointF(2, 3) << true << true;
}

void TestPaletteView::contextMenuStaysInsideTheWindow() {
    QFETCH(QPointF, at);
    QFETCH(bool, keptAtX);
    QFETCH(bool, keptAtY);
    Ui ui;
    ui.openMenu(at);
    QVERIFY(ui.settle());
    QQuickItem* menu = ui.one("contextMenu");
    const QRectF box = menu->mapRectToScene(menu->boundingRect());
    QVERIFY(box.width() >= 220);
    if (keptAtX)
        QCOMPARE(box.left(), at.x());
    else
        QCOMPARE(box.right(), ui.window.width() - 10.0);
    if (keptAtY)
        QCOMPARE(box.top(), at.y());
    else
        QCOMPARE(box.bottom(), ui.window.height() - 10.0);
    // The last of the three entries, so the menu is shown whole after being moved.
    QVERIFY(ui.texts("contextMenu").contains("Item 2"));
}

void TestPaletteView::contextMenuClosesOnPressScrollAndResize_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("press outside") << "press" << false;
    QTest::newRow("secondary press outside") << "right" << false;
    QTest::newRow("scroll") << "wheel" << false;
    QTest::newRow("resize") << "resize" << false;
    QTest::newRow("press inside") << "inside" << true;
    QTest::newRow("opening the palette") << "palette" << false;
}

void TestPaletteView::contextMenuClosesOnPressScrollAndResize() {
    QFETCH(QString, action);
    QFETCH(bool, staysOpen);
    Ui ui;
    ui.openMenu({300, 200});
    QVERIFY(ui.settle());
    // Well away from the menu's corner at (300, 200), and shared by the press and scroll rows so
    // that they differ only in the kind of input.
    const QPoint outside(700, 600);
    if (action == u"press")
        ui.clickAt(outside);
    else if (action == u"right")
        ui.clickAt(outside, Qt::RightButton);
    else if (action == u"wheel") {
        // Qt Test's mouse helpers send no wheel events, so one is built by hand: an angle delta of
        // -120 is one notch downwards, with no pixel delta, button or scroll phase.
        QWheelEvent wheel(outside, ui.window.mapToGlobal(outside), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&ui.window, &wheel);
    } else if (action == u"resize")
        ui.window.resize(1000, 700);
    else if (action == u"inside")
        ui.clickAt(ui.one("contextMenu")->mapToScene({5, 5}).toPoint());
    else if (action == u"palette")
        ui.key(Qt::Key_K, Qt::ControlModifier);
    // Retried, because an action such as the resize may reach the menu only after the event loop
    // has run.
    QTRY_COMPARE(ui.overlays()->isContextMenuOpen(), staysOpen);
}

// Supplies main() with an application object and runs the private slots above. The moc output has
// to be included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestPaletteView)
#include "tst_paletteview.moc"
