import QtQuick
import Ostrivane
import Ostrivane.Settings

// A check box with its label. It does not change itself: toggled(checked) asks for the new state.
Item {
    id: box

    property string text
    property bool checked: false
    signal toggled(bool checked)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 2.25 * Theme.rootPixelSize)
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: checked

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.5 * Theme.rootPixelSize

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1.1 * Theme.rootPixelSize
            height: width
            radius: 0.25 * Theme.rootPixelSize
            color: box.checked ? Theme.accent : Theme.background
            border.color: box.checked ? Theme.accent : (box.activeFocus ? Theme.accent : Theme.border)

            AppText {
                anchors.centerIn: parent
                visible: box.checked
                text: "✓"
                tone: "onAccent"
                size: 0.75
                font.weight: Font.Bold
            }
        }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: box.text
            size: 0.9
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: box.toggled(!box.checked)
    }

    Keys.onSpacePressed: box.toggled(!box.checked)
}
