#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One entry of a context menu: what it shows and the action it runs when chosen.
struct ContextMenuItem {
    QString id;
    QString label;
    std::function<void()> onSelect;
    bool disabled = false;
    bool destructive = false; // drawn red
    QString shortcut;         // shown at the right in a monospace face
};

// A context menu to show at a pointer position (window coordinates).
struct ContextMenuRequest {
    QPointF position;
    QString title; // optional
    QList<ContextMenuItem> items;
};

// The window-wide overlays: the command palette, the shortcut help and the open
// context-menu request. Not persisted; it lives as long as the UI layer. The overlays themselves
// are drawn by the shell.
class OverlayStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCommandPaletteOpen READ isCommandPaletteOpen NOTIFY commandPaletteChanged)
    Q_PROPERTY(bool isShortcutHelpOpen READ isShortcutHelpOpen NOTIFY shortcutHelpChanged)
    Q_PROPERTY(bool isContextMenuOpen READ isContextMenuOpen NOTIFY contextMenuChanged)
    Q_PROPERTY(QVariant contextMenu READ contextMenuValue NOTIFY contextMenuChanged)
public:
    explicit OverlayStore(QObject* parent = nullptr);

    [[nodiscard]] bool isCommandPaletteOpen() const { return m_commandPaletteOpen; }
    [[nodiscard]] bool isShortcutHelpOpen() const { return m_shortcutHelpOpen; }
    [[nodiscard]] bool isContextMenuOpen() const { return m_contextMenu.has_value(); }
    [[nodiscard]] const std::optional<ContextMenuRequest>& contextMenu() const { return m_contextMenu; }
    // The open request for the menu view: {x, y, title, items: [{id, label, disabled, destructive,
    // shortcut}]}, or null. Actions run through chooseContextMenuItem.
    [[nodiscard]] QVariant contextMenuValue() const;

    // Opens the palette and closes any context menu.
    Q_INVOKABLE void openCommandPalette();
    Q_INVOKABLE void closeCommandPalette();
    Q_INVOKABLE void toggleCommandPalette();
    Q_INVOKABLE void openShortcutHelp();
    Q_INVOKABLE void closeShortcutHelp();
    Q_INVOKABLE void toggleShortcutHelp();
    // Shows the request's menu, replacing any other; the palette stays as it is.
    void openContextMenu(ContextMenuRequest request);
    // From QML: {x, y, title?, items: [{id, label, onSelect, disabled?, destructive?, shortcut?}]}
    // with onSelect a function.
    Q_INVOKABLE void openContextMenu(const QJSValue& request);
    Q_INVOKABLE void closeContextMenu();
    // The user chose the item at `index` of the open menu: the menu closes first, then the item's
    // action runs. Disabled items, and indexes outside the menu, do nothing.
    Q_INVOKABLE void chooseContextMenuItem(int index);

    [[nodiscard]] static ContextMenuRequest requestOf(const QJSValue& request);
    // Where a menu box of `size` starts when asked at `position` in a window `available` wide (or
    // high): where asked, unless that would leave less than 10 px at the far edge; then 10 px from
    // it, but never closer than 10 px to the near edge.
    [[nodiscard]] Q_INVOKABLE static qreal placeInside(qreal position, qreal size, qreal available);

signals:
    void commandPaletteChanged();
    void shortcutHelpChanged();
    void contextMenuChanged();

private:
    void setCommandPaletteOpen(bool open);
    void setShortcutHelpOpen(bool open);

    bool m_commandPaletteOpen = false;
    bool m_shortcutHelpOpen = false;
    std::optional<ContextMenuRequest> m_contextMenu;
};
