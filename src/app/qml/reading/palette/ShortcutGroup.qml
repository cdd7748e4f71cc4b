pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// One group of the shortcut table: its title in capitals, then a key chip and the action per row.
Column {
    id: group

    required property var modelData

    objectName: "shortcutGroup"
    spacing: 0.5 * Theme.rootPixelSize

    AppText {
        text: group.modelData.title
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.05 * Theme.rootPixelSize
        tone: "muted"
        size: 0.75
        font.bold: true
    }

    Repeater {
        model: group.modelData.rows
        delegate: Item {
            id: shortcutRow

            required property var modelData

            width: group.width
            implicitHeight: Math.max(keys.y + keys.implicitHeight, action.implicitHeight)

            // Level with the first line of an action that wraps.
            KeyHint {
                id: keys
                y: Math.max(0, (action.implicitHeight / Math.max(1, action.lineCount) - implicitHeight) / 2)
                text: shortcutRow.modelData.keys
                size: 0.75
            }
            AppText {
                id: action
                anchors.left: keys.right
                anchors.right: parent.right
                anchors.leftMargin: 0.6 * Theme.rootPixelSize
                anchors.top: parent.top
                text: shortcutRow.modelData.action
                size: 0.85
                wrapMode: Text.WordWrap
            }
        }
    }
}
