import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// One palette entry: a pasted thread, a board, an action or a remembered thread; tinted with the
// accent and showing "Enter" when selected. Hovering selects it, a press runs it.
Rectangle {
    id: row

    required property int index
    required property string kind
    required property string label
    required property string detail
    required property string icon
    required property string badge
    required property string boardLabel
    required property string threadLabel
    required property bool selected

    objectName: "paletteRow"
    implicitHeight: 3.25 * Theme.rootPixelSize
    color: selected ? Theme.accentTint : "transparent"

    Rectangle {
        id: lead
        x: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: 2 * Theme.rootPixelSize
        height: width
        radius: 0.4 * Theme.rootPixelSize
        color: Theme.surface
        border.color: Theme.border

        AppText {
            anchors.centerIn: parent
            visible: row.kind === "board"
            text: row.badge
            size: 0.75
            font.bold: true
        }
        Icon {
            anchors.centerIn: parent
            visible: row.kind !== "board"
            name: row.icon
            tint: row.selected ? Theme.accent : Theme.textMuted
            sizePx: 16
        }
    }

    Column {
        anchors.left: lead.right
        anchors.right: enterHint.visible ? enterHint.left : parent.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.rightMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.1 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.35 * Theme.rootPixelSize

            AppText {
                objectName: "paletteRowLabel"
                visible: row.kind !== "board"
                width: Math.min(implicitWidth, parent.width)
                text: row.label
                size: 0.9
                elide: Text.ElideRight
            }
            AppText {
                visible: row.kind === "thread" || row.kind === "board"
                text: row.boardLabel
                tone: "accent"
                size: 0.9
            }
            AppText {
                visible: row.kind === "thread"
                text: row.threadLabel
                size: 0.9
            }
            AppText {
                visible: row.kind === "board"
                text: row.label
                tone: "muted"
                size: 0.9
                elide: Text.ElideRight
            }
        }

        Row {
            width: parent.width
            spacing: 0.35 * Theme.rootPixelSize

            AppText {
                visible: row.kind === "thread"
                text: "Paste a 4chan thread link or type"
                tone: "muted"
                size: 0.75
            }
            AppText {
                visible: row.kind === "thread"
                text: "g 123456"
                tone: "muted"
                size: 0.75
                mono: true
            }
            AppText {
                visible: row.kind === "board"
                text: "Open board"
                tone: "muted"
                size: 0.75
            }
            AppText {
                visible: (row.kind === "action" || row.kind === "recentThread") && row.detail.length > 0
                width: Math.min(implicitWidth, parent.width)
                text: row.detail
                tone: "muted"
                size: 0.75
                elide: Text.ElideRight
            }
        }
    }

    KeyHint {
        id: enterHint
        visible: row.selected
        anchors.right: parent.right
        anchors.rightMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: "Enter"
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        // A moving pointer selects; a list scrolled under a still one does not.
        onPositionChanged: CommandPalette.select(row.index)
        onClicked: CommandPalette.run(row.index)
    }
}
