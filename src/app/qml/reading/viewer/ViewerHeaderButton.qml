import QtQuick
import Ostrivane
import Ostrivane.Settings

// An icon button of the viewer's header, light on the dark bar; tinted while its state is on.
Rectangle {
    id: button

    property string icon
    property string tooltip
    property bool active: false
    property color tint: active ? Theme.accent : "white"
    signal clicked

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    width: 2.25 * Theme.rootPixelSize
    height: width
    radius: 0.5 * Theme.rootPixelSize
    color: mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.16) : active ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    Icon {
        anchors.centerIn: parent
        name: button.icon
        tint: button.tint
        sizePx: 18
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
