import QtQuick
import Ostrivane
import Ostrivane.Settings

// A small outlined button of the quick controls: a label in a colour of its own, an optional icon
// before it, and a tooltip.
Rectangle {
    id: button

    property string text
    property string icon
    property string tooltip
    property color tint: Theme.text
    signal clicked

    implicitHeight: 2 * Theme.rootPixelSize
    radius: 0.45 * Theme.rootPixelSize
    color: Qt.rgba(tint.r, tint.g, tint.b, mouse.containsMouse ? 0.18 : 0.1)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)
    Accessible.role: Accessible.Button
    Accessible.name: text

    Row {
        anchors.centerIn: parent
        spacing: 0.3 * Theme.rootPixelSize

        Icon {
            visible: button.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            tint: button.tint
            sizePx: 13
        }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.tint
            size: 0.78
            font.weight: Font.DemiBold
        }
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
