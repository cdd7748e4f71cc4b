pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState

// The one context menu of the window (OverlayStore's request), drawn at the pointer position and
// kept 10 px inside the window. A press or a scroll outside the menu, a resize of the window, or
// Escape (taken by the window's keys first) closes it; choosing an item closes it and runs the
// item's action.
Item {
    id: layer

    readonly property var request: OverlayStore.contextMenu

    objectName: "contextMenuLayer"
    visible: request !== null && request !== undefined
    onWidthChanged: OverlayStore.closeContextMenu()
    onHeightChanged: OverlayStore.closeContextMenu()

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: OverlayStore.closeContextMenu()
        onWheel: (wheel) => {
            wheel.accepted = true
            OverlayStore.closeContextMenu()
        }
    }

    Rectangle {
        id: menu
        objectName: "contextMenu"
        x: layer.visible ? OverlayStore.placeInside(layer.request.x, width, layer.width) : 0
        y: layer.visible ? OverlayStore.placeInside(layer.request.y, height, layer.height) : 0
        // As wide as the widest label and its shortcut need (the rows themselves fill the menu, so
        // the column cannot tell), at least 220 px, and never wider than the window allows.
        readonly property real widestEntry: {
            let widest = 0
            for (let i = 0; i < entries.count; ++i) {
                const entry = entries.itemAt(i)
                if (entry)
                    widest = Math.max(widest, entry.implicitWidth)
            }
            return widest
        }
        width: Math.max(13.75 * Theme.rootPixelSize, Math.min(widestEntry + 0.8 * Theme.rootPixelSize,
                                                              layer.width - 20))
        height: column.implicitHeight + 0.8 * Theme.rootPixelSize
        radius: 0.6 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Theme.border
        // The menu holds the keys while open, so the view beneath does not read them.
        focus: layer.visible

        MouseArea {
            // Presses inside the menu do not close it.
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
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
                font.capitalization: Font.SmallCaps
                size: 0.75
                mono: true
                tone: "muted"
            }

            Repeater {
                id: entries
                model: layer.visible ? layer.request.items : []
                delegate: ContextMenuEntry {
                    width: column.width
                }
            }
        }
    }
}
