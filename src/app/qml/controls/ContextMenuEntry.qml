import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState

// One item of the context menu: its label (red when destructive), its shortcut at the right.
Rectangle {
    id: entry

    required property var modelData
    required property int index

    objectName: "contextMenuItem"
    implicitWidth: label.implicitWidth + shortcut.implicitWidth + 2.5 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.6 * Theme.rootPixelSize
    radius: 0.35 * Theme.rootPixelSize
    color: mouse.containsMouse && !modelData.disabled ? Theme.accentTint : "transparent"
    opacity: modelData.disabled ? 0.45 : 1

    AppText {
        id: label
        x: 0.5 * Theme.rootPixelSize
        width: Math.min(implicitWidth, entry.width - shortcut.implicitWidth - 2 * Theme.rootPixelSize)
        elide: Text.ElideRight
        anchors.verticalCenter: parent.verticalCenter
        text: entry.modelData.label
        size: 0.85
        tone: entry.modelData.destructive ? "danger" : "normal"
    }

    AppText {
        id: shortcut
        anchors.right: parent.right
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: entry.modelData.shortcut || ""
        size: 0.75
        mono: true
        tone: "muted"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: !entry.modelData.disabled
        cursorShape: Qt.PointingHandCursor
        onClicked: OverlayStore.chooseContextMenuItem(entry.index)
    }
}
