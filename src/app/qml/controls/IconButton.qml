import QtQuick
import Ostrivane
import Ostrivane.Settings

// A square button showing one icon, with its title as a tooltip.
Rectangle {
    id: button

    property string icon
    property string tooltip
    property color tint: Theme.textMuted
    property bool filled: false
    property real iconSizePx: 16
    signal clicked

    implicitWidth: 2 * Theme.rootPixelSize
    implicitHeight: implicitWidth
    radius: 0.5 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Keys.onReturnPressed: clicked()
    Keys.onSpacePressed: clicked()

    Icon {
        anchors.centerIn: parent
        name: button.icon
        tint: mouse.containsMouse ? Theme.text : button.tint
        filled: button.filled
        sizePx: button.iconSizePx
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    AppToolTip {
        text: button.tooltip
        shown: mouse.containsMouse
    }
}
