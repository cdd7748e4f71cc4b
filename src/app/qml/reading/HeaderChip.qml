import QtQuick
import Ostrivane
import Ostrivane.Core

// A small rounded label of the post header with an optional title; tinted with its colour.
Rectangle {
    id: chip

    property string text
    property color tint: Theme.textMuted
    property color textColor: tint
    property color fill: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
    property string title
    property bool mono: false
    property bool ringed: false
    property bool pressable: false
    signal pressed

    implicitWidth: label.implicitWidth + 0.8 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.2 * Theme.rootPixelSize
    radius: height / 2
    color: fill
    border.width: ringed ? 2 : 0
    border.color: Theme.accent

    AppText {
        id: label
        anchors.centerIn: parent
        text: chip.text
        size: 0.72
        mono: chip.mono
        font.weight: Font.DemiBold
        color: chip.textColor
    }

    HoverTitle {
        text: chip.title
    }

    MouseArea {
        enabled: chip.pressable
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.pressed()
    }
}
