/*
 * Keeps the state of window overlays: two independent open flags and at most one context-menu
 * request. Requests arrive as structs from C++ or as script objects that requestOf turns into the
 * same struct. contextMenuValue hands the menu to the view without its actions; the view answers
 * with an index, and chooseContextMenuItem finds and runs the stored action.
 */
#include "ui/viewstate/overlaystore.h"

#include "host/logging.h"

#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

OverlayStore::OverlayStore(QObject* parent)
    : QObject(parent) {}

QVariant OverlayStore::contextMenuValue() const {
    if (!m_contextMenu)
        return QVariant::fromValue(nullptr);
    QVariantList items;
    items.reserve(m_contextMenu->items.size());
    // Disabled items are listed too, so positions here match the indexes chooseContextMenuItem
    // takes.
    for (const ContextMenuItem& item : m_contextMenu->items)
        items.append(QVariantMap{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("label"), item.label},
                                 {QStringLiteral("disabled"), item.disabled},
                                 {QStringLiteral("destructive"), item.destructive},
                                 {QStringLiteral("shortcut"), item.shortcut}});
    return QVariantMap{{QStringLiteral("x"), m_contextMenu->position.x()},
                       {QStringLiteral("y"), m_contextMenu->position.y()},
                       {QStringLiteral("title"), m_contextMenu->title},
                       {QStringLiteral("items"), items}};
}

void OverlayStore::openCommandPalette() {
    // The menu goes first, so handlers of commandPaletteChanged already find it closed.
    closeContextMenu();
    setCommandPaletteOpen(true);
}

void OverlayStore::closeCommandPalette() {
    setCommandPaletteOpen(false);
}

void OverlayStore::toggleCommandPalette() {
    setCommandPaletteOpen(!m_commandPaletteOpen);
}

void OverlayStore::openShortcutHelp() {
    setShortcutHelpOpen(true);
}

void OverlayStore::closeShortcutHelp() {
    setShortcutHelpOpen(false);
}

void OverlayStore::toggleShortcutHelp() {
    setShortcutHelpOpen(!m_shortcutHelpOpen);
}

// A new request replaces the old one in a single step with one signal; isContextMenuOpen does not
// turn false in between.
void OverlayStore::openContextMenu(ContextMenuRequest request) {
    m_contextMenu = std::move(request);
    emit contextMenuChanged();
}

void OverlayStore::openContextMenu(const QJSValue& request) {
    openContextMenu(requestOf(request));
}

void OverlayStore::closeContextMenu() {
    // openCommandPalette calls this whether or not a menu is open; without the return it would
    // signal a change that did not happen.
    if (!m_contextMenu)
        return;
    m_contextMenu.reset();
    emit contextMenuChanged();
}

void OverlayStore::chooseContextMenuItem(int index) {
    if (!m_contextMenu || index < 0 || index >= m_contextMenu->items.size())
        return;
    // This reference points into the stored request, which closing destroys. The action is
    // therefore copied out first, and item must not be read after the close.
    const ContextMenuItem& item = m_contextMenu->items.at(index);
    if (item.disabled)
        return;
    // The action may open another menu: it runs once this one is closed.
    const std::function<void()> action = item.onSelect;
    closeContextMenu();
    // An entry whose onSelect was not callable has an empty function; choosing it just closes the
    // menu.
    if (action)
        action();
}

ContextMenuRequest OverlayStore::requestOf(const QJSValue& request) {
    ContextMenuRequest parsed;
    parsed.position = QPointF(request.property(QStringLiteral("x")).toNumber(),
                              request.property(QStringLiteral("y")).toNumber());
    // A missing title is undefined, which toString would turn into the visible text "undefined".
    if (const QJSValue title = request.property(QStringLiteral("title"));
        !title.isUndefined() && !title.isNull())
        parsed.title = title.toString();
    const QJSValue items = request.property(QStringLiteral("items"));
    // Anything but an array counts as length 0 and gives a menu without items.
    const int length = items.isArray() ? items.property(QStringLiteral("length")).toInt() : 0;
    for (int i = 0; i < length; ++i) {
        const QJSValue entry = items.property(quint32(i));
        ContextMenuItem item;
        item.id = entry.property(QStringLiteral("id")).toString();
        item.label = entry.property(QStringLiteral("label")).toString();
        item.disabled = entry.property(QStringLiteral("disabled")).toBool();
        item.destructive = entry.property(QStringLiteral("destructive")).toBool();
        if (const QJSValue shortcut = entry.property(QStringLiteral("shortcut")); shortcut.isString())
            item.shortcut = shortcut.toString();
        if (QJSValue action = entry.property(QStringLiteral("onSelect")); action.isCallable()) {
            // The lambda keeps its own copies of the script function and the id, as entry is gone
            // when it runs. An exception thrown by the script comes back as an error value, so it
            // is logged here.
            item.onSelect = [action, id = item.id]() mutable {
                const QJSValue result = action.call();
                if (result.isError())
                    qCWarning(lcShell).noquote()
                        << "context menu item" << id << "failed:" << result.toString();
            };
        }
        parsed.items.append(std::move(item));
    }
    return parsed;
}

qreal OverlayStore::placeInside(qreal position, qreal size, qreal available) {
    constexpr qreal margin = 10;
    // In a window 800 wide, a box of 200 asked at 700 would end at 900, beyond 790, so it starts
    // at 800 - 10 - 200 = 590. A box of 795 would start at -5, which max raises to 10.
    if (position + size > available - margin)
        return std::max(margin, available - margin - size);
    return position;
}

void OverlayStore::setCommandPaletteOpen(bool open) {
    if (open == m_commandPaletteOpen)
        return;
    m_commandPaletteOpen = open;
    emit commandPaletteChanged();
}

void OverlayStore::setShortcutHelpOpen(bool open) {
    if (open == m_shortcutHelpOpen)
        return;
    m_shortcutHelpOpen = open;
    emit shortcutHelpChanged();
}
