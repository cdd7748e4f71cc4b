import QtQuick
import Ostrivane
import Ostrivane.Core

// One destination of the sidebar; the active one carries the accent.
Rectangle {
    id: item

    property string title
    property string path
    readonly property bool active: Router.path === path

    height: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: active ? Theme.accentTint : (mouse.containsMouse ? Theme.surfaceRaised : "transparent")

    Rectangle {
        visible: item.active
        width: 0.2 * Theme.rootPixelSize
        height: parent.height * 0.55
        radius: width / 2
        color: Theme.accent
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    AppText {
        anchors.left: parent.left
        anchors.leftMargin: 0.85 * Theme.rootPixelSize
        anchors.right: parent.right
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: item.title
        tone: item.active ? "accent" : "normal"
        size: 0.9
        elide: Text.ElideRight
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
