import QtQuick
import Ostrivane
import Ostrivane.Core

// The window's context menu, drawn from the overlay store's open request: an optional title and
// the items at the pointer position, kept inside the window. A press outside or Escape closes it.
Item {
    id: layer

    readonly property var menu: OverlayStore.contextMenu

    objectName: "contextMenuLayer"
    visible: OverlayStore.isContextMenuOpen
    focus: visible
    Keys.onEscapePressed: OverlayStore.closeContextMenu()

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: OverlayStore.closeContextMenu()
    }

    Rectangle {
        id: panel
        objectName: "contextMenu"
        x: layer.menu ? Math.max(0, Math.min(layer.menu.x, layer.width - width - 4)) : 0
        y: layer.menu ? Math.max(0, Math.min(layer.menu.y, layer.height - height - 4)) : 0
        width: Math.max(14 * Theme.rootPixelSize, column.implicitWidth + 0.5 * Theme.rootPixelSize)
        height: column.implicitHeight + 0.5 * Theme.rootPixelSize
        radius: 0.5 * Theme.rootPixelSize
        color: Theme.surface
        border.color: Theme.border

        MouseArea {
            anchors.fill: parent // presses inside the menu do not close it
        }

        Column {
            id: column
            x: 0.25 * Theme.rootPixelSize
            y: 0.25 * Theme.rootPixelSize
            width: panel.width - 0.5 * Theme.rootPixelSize

            AppText {
                visible: text.length > 0
                width: parent.width
                leftPadding: 0.6 * Theme.rootPixelSize
                topPadding: 0.3 * Theme.rootPixelSize
                bottomPadding: 0.3 * Theme.rootPixelSize
                text: layer.menu ? layer.menu.title : ""
                textFormat: Text.PlainText
                tone: "muted"
                size: 0.75
                font.weight: Font.DemiBold
            }

            Repeater {
                model: layer.menu ? layer.menu.items : []

                Rectangle {
                    id: item
                    required property var modelData
                    required property int index
                    objectName: "contextMenuItem"
                    width: column.width
                    implicitWidth: label.implicitWidth + shortcut.implicitWidth + 2.5 * Theme.rootPixelSize
                    height: 2 * Theme.rootPixelSize
                    radius: 0.375 * Theme.rootPixelSize
                    color: itemMouse.containsMouse && !modelData.disabled ? Theme.surfaceRaised : "transparent"
                    opacity: modelData.disabled ? 0.45 : 1

                    AppText {
                        id: label
                        anchors.left: parent.left
                        anchors.leftMargin: 0.6 * Theme.rootPixelSize
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.label
                        textFormat: Text.PlainText
                        tone: item.modelData.destructive ? "danger" : "normal"
                        size: 0.85
                    }
                    AppText {
                        id: shortcut
                        anchors.right: parent.right
                        anchors.rightMargin: 0.6 * Theme.rootPixelSize
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.shortcut
                        tone: "muted"
                        mono: true
                        size: 0.75
                    }
                    MouseArea {
                        id: itemMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: !item.modelData.disabled
                        onClicked: OverlayStore.chooseContextMenuItem(item.index)
                    }
                }
            }
        }
    }
}
