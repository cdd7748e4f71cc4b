import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The one-column layouts ("Large", "List", "Compact"): the cards in a list, centred and at most
// maxWidth wide when one is given.
ListView {
    id: list

    property real headerSpace
    property real maxWidth: 0
    readonly property real itemWidth: maxWidth > 0 ? Math.min(maxWidth, width - 2 * Theme.rootPixelSize)
                                                   : width - 2 * Theme.rootPixelSize

    topMargin: headerSpace
    bottomMargin: Theme.rootPixelSize
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    clip: true
    reuseItems: true
    model: CatalogPage.cards

    // The scrolling keys, and the place the focus comes back to after overlays and inputs.
    ScrollKeys {
        target: list
        step: 3 * Theme.rootPixelSize
        topInset: list.headerSpace
    }
}
