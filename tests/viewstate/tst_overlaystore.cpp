// The overlay store: the palette, the shortcut help and context-menu requests, their interplay,
// and items whose actions run once the menu is closed, from C++ and from script.
#include "ui/viewstate/overlaystore.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a request at the fixed point (40, 50), which theRequestAsTheMenuViewReadsIt expects back
// as x and y. The item list is taken by value and moved into the request.
ContextMenuRequest menu(const QString& title, QList<ContextMenuItem> items = {}) {
    return {QPointF(40, 50), title, std::move(items)};
}

} // namespace

// Checks one store that holds two independent flags, for the palette and the shortcut help, and at
// most one context-menu request. Opening the palette drops the menu, but opening a menu leaves the
// palette alone. A chosen item travels by its index: the store looks it up, closes the menu and
// then runs the action. The last test drives the same path with script functions as actions.
class TestOverlayStore : public QObject {
    Q_OBJECT

private slots:
    void startsWithNothingOpen() {
        OverlayStore store;
        QVERIFY(!store.isCommandPaletteOpen());
        QVERIFY(!store.isShortcutHelpOpen());
        QVERIFY(!store.isContextMenuOpen());
        QVERIFY(store.contextMenuValue().isNull());
    }

    void paletteAndShortcutHelpFlags() {
        OverlayStore store;
        store.toggleCommandPalette();
        QVERIFY(store.isCommandPaletteOpen());
        store.toggleCommandPalette();
        QVERIFY(!store.isCommandPaletteOpen());
        store.openCommandPalette();
        store.openShortcutHelp();
        QVERIFY(store.isCommandPaletteOpen() && store.isShortcutHelpOpen()); // independent flags
        // Closing one overlay must leave the other as it was, so both flags are checked again.
        store.closeCommandPalette();
        QVERIFY(!store.isCommandPaletteOpen() && store.isShortcutHelpOpen());
        store.toggleShortcutHelp();
        QVERIFY(!store.isShortcutHelpOpen());
        store.toggleShortcutHelp();
        store.closeShortcutHelp();
        QVERIFY(!store.isShortcutHelpOpen());
    }

    void openingThePaletteClosesTheContextMenu() {
        OverlayStore store;
        store.openContextMenu(menu("menu"));
        // Starts counting after the menu is open, so the single signal expected below is the one
        // for its removal by the palette.
        QSignalSpy menuChanges(&store, &OverlayStore::contextMenuChanged);
        store.openCommandPalette();
        QVERIFY(store.isCommandPaletteOpen());
        QVERIFY(!store.isContextMenuOpen());
        QCOMPARE(menuChanges.size(), 1);
    }

    void openingAContextMenuKeepsThePalette() {
        OverlayStore store;
        store.openCommandPalette();
        store.openContextMenu(menu("menu"));
        QVERIFY(store.isCommandPaletteOpen());
        QVERIFY(store.isContextMenuOpen());
    }

    // There is no stack of menus: the second request overwrites the first, and closing it does not
    // bring the first one back.
    void aNewRequestReplacesTheOpenOne() {
        OverlayStore store;
        store.openContextMenu(menu("first"));
        QSignalSpy menuChanges(&store, &OverlayStore::contextMenuChanged);
        store.openContextMenu(menu("second"));
        QCOMPARE(store.contextMenu()->title, QStringLiteral("second"));
        // Replacing counts as one change, not as a close followed by an open, so a view sees no
        // moment without a menu.
        QCOMPARE(menuChanges.size(), 1);
        store.closeContextMenu();
        QVERIFY(!store.isContextMenuOpen());
        store.closeContextMenu(); // nothing open: no change
        QCOMPARE(menuChanges.size(), 2);
    }

    void theRequestAsTheMenuViewReadsIt() {
        OverlayStore store;
        // The item fields are given in order as id, label, action, disabled, destructive and
        // shortcut; the two flags sit side by side and are easily swapped.
        store.openContextMenu(menu("/g/ Thread No.1", {{"copy", "Copy Link", {}, false, false, "Ctrl+C"},
                                                       {"hide", "Hide Thread", {}, false, true, {}},
                                                       {"none", "Unavailable", {}, true, false, {}}}));
        const QVariantMap value = store.contextMenuValue().toMap();
        QCOMPARE(value.value("x").toDouble(), 40.0);
        QCOMPARE(value.value("y").toDouble(), 50.0);
        QCOMPARE(value.value("title").toString(), QStringLiteral("/g/ Thread No.1"));
        const QVariantList items = value.value("items").toList();
        QCOMPARE(items.size(), 3);
        // The exact comparison shows that the map carries no action. A view therefore cannot run
        // an item itself and has to report the chosen index back to the store.
        QCOMPARE(items.at(0).toMap(), (QVariantMap{{"id", "copy"},
                                                   {"label", "Copy Link"},
                                                   {"disabled", false},
                                                   {"destructive", false},
                                                   {"shortcut", "Ctrl+C"}}));
        QVERIFY(items.at(1).toMap().value("destructive").toBool());
        QVERIFY(items.at(2).toMap().value("disabled").toBool());
    }

    // Choosing an item closes the menu first, then runs its action; disabled items are inert.
    void choosingAnItem() {
        OverlayStore store;
        QStringList log;
        // Makes an action that logs its name and whether the menu is still open at the moment it
        // runs. The name is captured by value because the parameter is gone by then; the store and
        // the log are captured by reference and outlive the menu.
        auto action = [&](const QString& name) {
            return
                [&, name] { log << name + (store.isContextMenuOpen() ? " (menu open)" : " (menu closed)"); };
        };
        store.openContextMenu(menu("m", {{"a", "A", action("a"), false, false, {}},
                                         {"b", "B", action("b"), true, false, {}},
                                         {"c", "C", {}, false, false, {}}}));
        // A disabled item neither runs nor closes the menu, and the same holds for an index past
        // the end or below zero. The menu must still be open after all three calls.
        store.chooseContextMenuItem(1); // disabled
        store.chooseContextMenuItem(5); // no such item
        store.chooseContextMenuItem(-1);
        QVERIFY(log.isEmpty());
        QVERIFY(store.isContextMenuOpen());
        store.chooseContextMenuItem(0);
        // The logged text proves the order: an action run before the close would have written
        // "(menu open)".
        QCOMPARE(log, QStringList{"a (menu closed)"});
        QVERIFY(!store.isContextMenuOpen());
        // Index 0 was valid a moment ago, but the request went with the close, so a repeated
        // choice cannot run the action twice.
        store.chooseContextMenuItem(0); // the menu is gone
        QCOMPARE(log.size(), 1);

        // An item without an action just closes the menu.
        store.openContextMenu(menu("m", {{"c", "C", {}, false, false, {}}}));
        store.chooseContextMenuItem(0);
        QVERIFY(!store.isContextMenuOpen());
    }

    // An action may open another menu: it stays open.
    void anActionOpeningAnotherMenu() {
        OverlayStore store;
        store.openContextMenu(
            menu("first", {{"more", "More…", [&] { store.openContextMenu(menu("second")); }}}));
        // This works because the close comes before the action; closing afterwards would take away
        // the second menu that the action has just opened. The action must also survive the
        // removal of the request that held it.
        store.chooseContextMenuItem(0);
        QVERIFY(store.isContextMenuOpen());
        QCOMPARE(store.contextMenu()->title, QStringLiteral("second"));
    }

    // Views build requests in script, with functions as actions.
    void requestsFromScript() {
        // Local variables are destroyed in reverse order, so declaring the engine first keeps it
        // alive until the store has let go of its script functions.
        QJSEngine engine; // goes after the store, which holds its functions
        OverlayStore store;
        // Keeps the engine from taking ownership of the parentless store, which lives on the
        // stack.
        QJSEngine::setObjectOwnership(&store, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("overlays", engine.newQObject(&store));
        // The request leaves out the title, and the items leave out some of their shortcut,
        // destructive and disabled fields; the checks below show that these become empty text or
        // false. The copy action records isContextMenuOpen, so the order of close and action is
        // seen from script as well.
        const QJSValue result = engine.evaluate(R"(
            var chosen = [];
            overlays.openContextMenu({x: 12, y: 34, items: [
                {id: "copy", label: "Copy", onSelect: function() { chosen.push("copy:" + overlays.isContextMenuOpen) },
                 shortcut: "C"},
                {id: "block", label: "Block", onSelect: function() { chosen.push("block") }, destructive: true,
                 disabled: true},
                {id: "broken", label: "Broken", onSelect: function() { throw new Error("boom") }}
            ]});
        )");
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QVERIFY(store.isContextMenuOpen());
        // Refers to the request held by the store, so it must not be used once an item has been
        // chosen, since that removes the request.
        const ContextMenuRequest& request = *store.contextMenu();
        QCOMPARE(request.position, QPointF(12, 34));
        QVERIFY(request.title.isEmpty());
        QCOMPARE(request.items.size(), 3);
        QCOMPARE(request.items.at(0).shortcut, QStringLiteral("C"));
        QVERIFY(request.items.at(1).disabled && request.items.at(1).destructive);
        QVERIFY(request.items.at(2).shortcut.isEmpty());

        // Item 1 is disabled, so "block" must be absent from the joined list, and the menu has to
        // stay open for the choice of item 0 on the next line.
        store.chooseContextMenuItem(1);
        store.chooseContextMenuItem(0);
        QCOMPARE(engine.evaluate("chosen.join(',')").toString(), QStringLiteral("copy:false"));

        // Choosing the copy item closed the menu, so the throwing item needs a new request before
        // it can be chosen.
        engine.evaluate(R"(overlays.openContextMenu({x: 0, y: 0, title: "T", items: [
            {id: "broken", label: "Broken", onSelect: function() { throw new Error("boom") }}]}))");
        QCOMPARE(store.contextMenu()->title, QStringLiteral("T"));
        // Has to stand before the choice, as it announces a coming message. QtTest fails the test
        // if no such warning arrives, so this also checks that the error is reported with the
        // item's id and the script's message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*context menu item broken failed.*boom.*"));
        store.chooseContextMenuItem(0);
        // A throwing action leaves the menu closed, because the close has already happened by the
        // time it runs.
        QVERIFY(!store.isContextMenuOpen());
    }
};

QTEST_GUILESS_MAIN(TestOverlayStore)
#include "tst_overlaystore.moc"
