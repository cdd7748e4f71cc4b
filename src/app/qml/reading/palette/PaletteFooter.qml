import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The palette's key hints: moving through the entries, and the key that opens it.
Item {
    implicitHeight: 2.5 * Theme.rootPixelSize

    Row {
        x: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.3 * Theme.rootPixelSize

        KeyHint { text: "↑" }
        KeyHint { text: "↓" }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "to navigate"
            tone: "muted"
            size: 0.75
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.3 * Theme.rootPixelSize

        KeyHint { text: ShortcutTable.paletteHint }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "command palette"
            tone: "muted"
            size: 0.75
        }
    }
}
