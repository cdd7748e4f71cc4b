import QtQuick
import Ostrivane
import Ostrivane.Settings

// A rounded toggle of the open collection's heading, tinted with its colour and filled while on.
Rectangle {
    id: chip

    property string text
    property color tint: Theme.accent
    property bool on: false
    signal pressed

    implicitWidth: label.implicitWidth + 1.5 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.7 * Theme.rootPixelSize
    radius: height / 2
    color: on ? tint : Qt.rgba(tint.r, tint.g, tint.b, mouse.containsMouse ? 0.24 : 0.14)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: pressed()
    Keys.onSpacePressed: pressed()

    AppText {
        id: label
        anchors.centerIn: parent
        text: chip.text
        size: 0.85
        font.weight: Font.DemiBold
        color: chip.on ? "white" : chip.tint
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.pressed()
    }
}
