import QtQuick
import Ostrivane
import Ostrivane.Settings

// A round button over the viewer's backdrop: the previous and next arrows.
Rectangle {
    id: button

    property string icon
    property string tooltip
    signal clicked

    width: 3 * Theme.rootPixelSize
    height: width
    radius: width / 2
    color: mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(1, 1, 1, 0.1)
    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    Icon {
        anchors.centerIn: parent
        name: button.icon
        tint: "white"
        sizePx: 24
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
