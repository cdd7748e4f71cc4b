import QtQuick
import Ostrivane.Core

// A text button; the accent form is the primary action.
Rectangle {
    id: button

    property string text
    property bool accent: false
    signal clicked

    implicitWidth: label.implicitWidth + Theme.rem(2)
    implicitHeight: Theme.rem(2.25)
    radius: Theme.rem(0.5)
    color: accent ? (mouse.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent)
                  : (mouse.containsMouse ? Theme.surfaceRaised : Theme.surface)
    border.color: accent ? "transparent" : Theme.border
    activeFocusOnTab: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: parent.radius + 3
        color: "transparent"
        border.color: Theme.accent
        border.width: 2
        visible: button.activeFocus
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: button.accent ? "#ffffff" : Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.rem(0.9)
        font.weight: Font.DemiBold
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
}
