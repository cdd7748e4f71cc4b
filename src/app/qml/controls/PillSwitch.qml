import QtQuick
import Ostrivane.Settings

// An on/off pill, accent-coloured when on. It does not change itself: toggled(checked) asks for the
// new state.
Rectangle {
    id: pill

    property bool checked: false
    property string name
    signal toggled(bool checked)

    implicitWidth: 2.5 * Theme.rootPixelSize
    implicitHeight: 1.4 * Theme.rootPixelSize
    radius: height / 2
    color: checked ? Theme.accent : Theme.surfaceRaised
    border.color: checked ? Theme.accent : (activeFocus ? Theme.accent : Theme.border)
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checked: checked

    Rectangle {
        width: pill.height - 0.3 * Theme.rootPixelSize
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: pill.checked ? pill.width - width - 0.15 * Theme.rootPixelSize : 0.15 * Theme.rootPixelSize
        color: pill.checked ? Theme.onAccent : Theme.textMuted

        Behavior on x {
            NumberAnimation { duration: Theme.animationDuration(120) }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.toggled(!pill.checked)
    }

    Keys.onSpacePressed: pill.toggled(!pill.checked)
}
