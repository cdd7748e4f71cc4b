import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// One collection open: back control, heading with the duplicates and selection controls, the drop
// targets of the other collections, then the grid of items or an empty-state panel.
Column {
    id: detail

    required property CollectionsBrowser browser

    spacing: 1.25 * Theme.rootPixelSize

    AppButton {
        objectName: "backToCollections"
        text: "Back to Collections"
        onClicked: detail.browser.back()
    }

    PageHeading {
        width: parent.width
        title: detail.browser.openName
        subtitle: detail.browser.openCountText

        CollectionChip {
            objectName: "duplicatesChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: detail.browser.duplicateHashCount > 0
            text: detail.browser.duplicatesChipText
            tint: Theme.danger
            on: detail.browser.duplicatesOnly
            onPressed: detail.browser.toggleDuplicatesOnly()
        }

        CollectionChip {
            objectName: "selectChip"
            anchors.verticalCenter: parent.verticalCenter
            text: detail.browser.selectChipText
            on: detail.browser.selectionMode
            onPressed: detail.browser.toggleSelectionMode()
        }
    }

    CollectionSelectionBar {
        width: parent.width
        visible: detail.browser.selectionMode
        browser: detail.browser
    }

    CollectionDropTargets {
        width: parent.width
        visible: detail.browser.dropTargets.length > 0
        browser: detail.browser
    }

    StatePanel {
        objectName: "detailEmptyState"
        width: parent.width
        visible: detail.browser.emptyTitle.length > 0
        icon: "▦"
        title: detail.browser.emptyTitle
        description: detail.browser.emptyDescription
    }

    CollectionItemGrid {
        width: parent.width
        visible: detail.browser.emptyTitle.length === 0
        browser: detail.browser
    }
}
