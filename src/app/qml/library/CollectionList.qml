pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The list mode of the collections view: the heading with the create field, then the tiles or the
// empty-state panel.
Column {
    id: list

    required property CollectionsBrowser browser

    readonly property int tileColumns: browser.tileColumnsFor(width / Theme.rootPixelSize)

    spacing: 1.25 * Theme.rootPixelSize

    function create() {
        list.browser.createCollection(nameField.text)
        nameField.text = ""
    }

    PageHeading {
        width: parent.width
        title: "Collections"

        AppTextField {
            id: nameField
            objectName: "newCollectionName"
            width: 16 * Theme.rootPixelSize
            placeholder: "New collection name..."
            onAccepted: list.create()
        }

        AppButton {
            objectName: "createCollection"
            text: "Create"
            accent: true
            onClicked: list.create()
        }
    }

    StatePanel {
        objectName: "emptyState"
        width: parent.width
        visible: !list.browser.hasCollections
        icon: "▦"
        title: "No collections"
        description: "Create a collection to organize your favorite media across threads."
    }

    Flow {
        width: parent.width
        visible: list.browser.hasCollections
        spacing: Theme.rootPixelSize

        Repeater {
            model: list.browser.tiles

            delegate: CollectionTile {
                width: (list.width - (list.tileColumns - 1) * Theme.rootPixelSize) / list.tileColumns
                onOpened: list.browser.openCollection(collectionId)
                onDeleted: list.browser.deleteCollection(collectionId)
            }
        }
    }
}
