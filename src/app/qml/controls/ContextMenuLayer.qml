pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState

// The open context menu of OverlayStore, drawn over the whole window at the pointer position (kept
// inside the window). A press outside the menu or Escape closes it; choosing an item closes it and
// runs the item's action.
Item {
    id: layer

    readonly property var request: OverlayStore.contextMenu

    anchors.fill: parent
    visible: request !== null && request !== undefined

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: OverlayStore.closeContextMenu()
    }

    Rectangle {
        id: menu
        objectName: "contextMenu"
        x: layer.visible ? Math.max(0, Math.min(layer.request.x, layer.width - width)) : 0
        y: layer.visible ? Math.max(0, Math.min(layer.request.y, layer.height - height)) : 0
        width: Math.max(14 * Theme.rootPixelSize, column.implicitWidth + 0.8 * Theme.rootPixelSize)
        height: column.implicitHeight + 0.8 * Theme.rootPixelSize
        radius: 0.6 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Theme.border
        focus: layer.visible
        Keys.onEscapePressed: OverlayStore.closeContextMenu()

        MouseArea {
            // Presses inside the menu do not close it.
            anchors.fill: parent
        }

        Column {
            id: column
            x: 0.4 * Theme.rootPixelSize
            y: 0.4 * Theme.rootPixelSize
            width: menu.width - 0.8 * Theme.rootPixelSize

            AppText {
                objectName: "contextMenuTitle"
                visible: text.length > 0
                leftPadding: 0.5 * Theme.rootPixelSize
                bottomPadding: 0.3 * Theme.rootPixelSize
                text: layer.visible && layer.request.title ? layer.request.title : ""
                size: 0.75
                mono: true
                tone: "muted"
            }

            Repeater {
                model: layer.visible ? layer.request.items : []
                delegate: ContextMenuEntry {
                    width: column.width
                }
            }
        }
    }
}
