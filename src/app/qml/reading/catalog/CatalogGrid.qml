pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The "Grid" layout: 2 to 6 columns of grid cards after the catalog area's width.
GridView {
    id: grid

    property real headerSpace
    readonly property real gap: 0.75 * Theme.rootPixelSize
    readonly property int columns: CatalogPage.columnCount(width)
    // Subject (two lines), comment (three lines), counts and the paddings.
    readonly property real textBlock: 9.6 * Theme.rootPixelSize

    objectName: "catalogGrid"
    topMargin: headerSpace
    bottomMargin: Theme.rootPixelSize
    leftMargin: Theme.rootPixelSize
    rightMargin: Theme.rootPixelSize - gap
    cellWidth: Math.floor((width - leftMargin - rightMargin) / columns)
    cellHeight: (cellWidth - gap) * 3 / 4 + textBlock + gap
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    clip: true
    reuseItems: true
    model: CatalogPage.cards

    delegate: CatalogGridCard {
        width: grid.cellWidth - grid.gap
        height: grid.cellHeight - grid.gap
    }

    // The scrolling keys, and the place the focus comes back to after overlays and inputs.
    ScrollKeys {
        target: grid
        step: 3 * Theme.rootPixelSize
        topInset: grid.headerSpace
    }
}
