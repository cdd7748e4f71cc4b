import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A site of the quick controls: its short badge and name, filled with the accent when current.
Rectangle {
    id: source
    objectName: "sourceButton"

    property string siteId
    property string name
    property string badge
    property string tooltip
    property bool current: false

    implicitHeight: 2 * Theme.rootPixelSize
    radius: 0.45 * Theme.rootPixelSize
    color: current ? Theme.accent : (mouse.containsMouse ? Theme.surfaceRaised : Theme.background)
    border.color: current ? Theme.accent : Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    Rectangle {
        id: badgeBox
        x: 0.3 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(1.3 * Theme.rootPixelSize, badgeText.implicitWidth + 0.3 * Theme.rootPixelSize)
        height: 1.3 * Theme.rootPixelSize
        radius: 0.3 * Theme.rootPixelSize
        color: source.current ? Qt.rgba(1, 1, 1, 0.22) : Theme.surfaceRaised

        AppText {
            id: badgeText
            anchors.centerIn: parent
            text: source.badge
            tone: source.current ? "onAccent" : "muted"
            size: 0.6
            font.weight: Font.Bold
        }
    }

    AppText {
        anchors.left: badgeBox.right
        anchors.leftMargin: 0.35 * Theme.rootPixelSize
        anchors.right: parent.right
        anchors.rightMargin: 0.3 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: source.name
        tone: source.current ? "onAccent" : "normal"
        size: 0.75
        font.weight: source.current ? Font.DemiBold : Font.Normal
        elide: Text.ElideRight
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: BoardNavigation.switchSource(source.siteId)
    }

    AppToolTip {
        text: source.tooltip
        shown: mouse.containsMouse
    }
}
