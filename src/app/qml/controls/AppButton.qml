import QtQuick
import Ostrivane
import Ostrivane.Settings

// A text button; the accent form is the primary action.
Rectangle {
    id: button

    property string text
    property bool accent: false
    signal clicked

    implicitWidth: label.implicitWidth + 2 * Theme.rootPixelSize
    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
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

    AppText {
        id: label
        anchors.centerIn: parent
        text: button.text
        tone: button.accent ? "onAccent" : "normal"
        size: 0.9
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
