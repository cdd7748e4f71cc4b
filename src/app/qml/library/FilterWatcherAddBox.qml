pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// "Add Saved Search": an optional name, the pattern (Enter adds like the button) with the engine's
// message when it refuses the pattern, the hint, and the boards to watch as toggle chips
// (accent-coloured while chosen, at most 10).
Rectangle {
    id: box

    property FilterWatcherEditor editor

    objectName: "addSavedSearch"
    implicitHeight: column.implicitHeight + 2 * Theme.rootPixelSize
    radius: 0.75 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        x: Theme.rootPixelSize
        y: Theme.rootPixelSize
        width: box.width - 2 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        AppText {
            text: "Add Saved Search"
            size: 1.05
            font.weight: Font.DemiBold
        }

        AppTextField {
            objectName: "watchName"
            width: parent.width
            placeholder: "Name (optional)"
            text: box.editor.draftName
            onTextEdited: box.editor.draftName = text
        }

        Item {
            width: parent.width
            implicitHeight: add.implicitHeight

            AppTextField {
                objectName: "watchPattern"
                anchors.left: parent.left
                anchors.right: add.left
                anchors.rightMargin: 0.5 * Theme.rootPixelSize
                mono: true
                placeholder: "Regex pattern (e.g. react|nextjs)"
                text: box.editor.draftPattern
                onTextEdited: box.editor.draftPattern = text
                onAccepted: box.editor.add()
            }

            TipButton {
                id: add
                objectName: "addWatch"
                anchors.right: parent.right
                text: "Add"
                accent: true
                available: box.editor.canAdd
                onClicked: box.editor.add()
            }
        }

        AppText {
            objectName: "watchPatternError"
            width: parent.width
            visible: text.length > 0
            text: box.editor.patternError
            tone: "danger"
            size: 0.85
            wrapMode: Text.Wrap
        }

        AppText {
            width: parent.width
            text: "Matches trigger live alerts and appear in the inbox below."
            tone: "muted"
            size: 0.85
            wrapMode: Text.Wrap
        }

        AppText {
            objectName: "boardsLabel"
            text: box.editor.boardsLabel
            size: 0.9
            font.weight: Font.DemiBold
        }

        Flow {
            width: parent.width
            spacing: 0.4 * Theme.rootPixelSize

            Repeater {
                model: box.editor.boardChips
                delegate: Rectangle {
                    id: chip
                    required property var modelData

                    objectName: "boardChip"
                    implicitWidth: chipLabel.implicitWidth + 1.2 * Theme.rootPixelSize
                    implicitHeight: chipLabel.implicitHeight + 0.5 * Theme.rootPixelSize
                    radius: height / 2
                    color: modelData.chosen ? Theme.accent : (chipMouse.containsMouse ? Theme.surfaceRaised : Theme.background)
                    border.color: modelData.chosen ? Theme.accent : Theme.border
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: modelData.label
                    Accessible.checked: modelData.chosen

                    AppText {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: chip.modelData.label
                        tone: chip.modelData.chosen ? "onAccent" : "normal"
                        mono: true
                        size: 0.8
                    }

                    MouseArea {
                        id: chipMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: box.editor.toggleBoard(chip.modelData.boardId)
                    }
                }
            }
        }
    }
}
