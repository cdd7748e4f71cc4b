pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The shown items of the open collection: 3 to 6 columns by width, square tiles.
Grid {
    id: grid

    required property CollectionsBrowser browser
    readonly property real gap: 0.75 * Theme.rootPixelSize
    readonly property real cellSize: (width - (columns - 1) * gap) / columns

    columns: browser.columnsFor(width / Theme.rootPixelSize)
    spacing: gap

    Repeater {
        model: grid.browser.items

        delegate: CollectionItemTile {
            width: grid.cellSize
            height: grid.cellSize
            selectionMode: grid.browser.selectionMode
            onActivated: grid.browser.activateItem(itemId)
            onRemoved: grid.browser.removeItem(itemId)
        }
    }
}
