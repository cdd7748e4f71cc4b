import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// A saved search in the Patterns tab: its name field (renames as the person types and keeps the text
// as typed), the pattern as "/pattern/i", its boards and match count, the Active/Paused switch and
// the remove button; a search whose expression was switched off for being too slow says so, with
// "Switch On".
Rectangle {
    id: row

    required property string ruleId
    required property string nameText
    required property string patternLabel
    required property string details
    required property bool ruleEnabled
    required property string statusText
    required property bool switchedOff
    property FilterWatcherEditor editor

    objectName: "watchRule"
    implicitHeight: column.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: actions.left
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.35 * Theme.rootPixelSize

        AppTextField {
            objectName: "ruleName"
            width: Math.min(parent.width, 24 * Theme.rootPixelSize)
            placeholder: "Untitled search"
            text: row.nameText
            onTextEdited: row.editor.editName(row.ruleId, text)
        }

        AppText {
            objectName: "rulePattern"
            width: parent.width
            text: row.patternLabel
            mono: true
            size: 0.9
            elide: Text.ElideRight
        }

        AppText {
            objectName: "ruleDetails"
            width: parent.width
            text: row.details
            tone: "muted"
            size: 0.8
            elide: Text.ElideRight
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(offText.implicitHeight, resume.implicitHeight)
            visible: row.switchedOff

            AppText {
                id: offText
                objectName: "ruleSwitchedOff"
                anchors.left: parent.left
                anchors.right: resume.left
                anchors.rightMargin: Theme.rootPixelSize
                anchors.verticalCenter: parent.verticalCenter
                text: "Switched off: too slow on a post. It matches nothing until switched on again."
                tone: "danger"
                size: 0.85
                wrapMode: Text.Wrap
            }

            TipButton {
                id: resume
                objectName: "resumeRule"
                anchors.right: parent.right
                text: "Switch On"
                tooltip: "Match threads with this search again"
                onClicked: FilterWatcherStore.resumePattern(row.ruleId)
            }
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.5 * Theme.rootPixelSize

        AppTag {
            objectName: "ruleStatus"
            anchors.verticalCenter: parent.verticalCenter
            text: row.statusText
            tone: row.ruleEnabled ? "success" : "muted"
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: row.statusText

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: FilterWatcherStore.togglePattern(row.ruleId)
            }

            Keys.onSpacePressed: FilterWatcherStore.togglePattern(row.ruleId)
            Keys.onReturnPressed: FilterWatcherStore.togglePattern(row.ruleId)
        }

        AppButton {
            objectName: "removeRule"
            text: "Remove"
            onClicked: FilterWatcherStore.removePattern(row.ruleId)
        }
    }
}
