import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The other collections as drop targets: an item dragged onto one is copied into it.
Rectangle {
    id: box

    required property CollectionsBrowser browser

    implicitHeight: content.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.75 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: content
        x: 0.75 * Theme.rootPixelSize
        y: 0.75 * Theme.rootPixelSize
        width: parent.width - 1.5 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        AppText {
            text: "Drag Items To Another Collection"
            size: 0.85
            tone: "muted"
            font.weight: Font.DemiBold
        }

        Flow {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            Repeater {
                model: box.browser.dropTargets

                delegate: CollectionDropTarget {
                    onDropped: payload => box.browser.dropPayload(modelData.collectionId, payload)
                }
            }
        }
    }
}
