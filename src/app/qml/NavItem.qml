import QtQuick
import Ostrivane.Core

// One destination of the sidebar; the active one carries the accent.
Rectangle {
    id: item

    property string title
    property string path
    readonly property bool active: Router.path === path

    height: Theme.rem(2.25)
    radius: Theme.rem(0.5)
    color: active ? Theme.accentTint : (mouse.containsMouse ? Theme.surfaceRaised : "transparent")

    Rectangle {
        visible: item.active
        width: Theme.rem(0.2)
        height: parent.height * 0.55
        radius: width / 2
        color: Theme.accent
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: Theme.rem(0.85)
        anchors.verticalCenter: parent.verticalCenter
        text: item.title
        color: item.active ? Theme.accent : Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.rem(0.9)
        font.weight: item.active ? Font.DemiBold : Font.Normal
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Router.navigate(item.path)
    }
}
