import QtQuick
import Ostrivane
import Ostrivane.Settings

// The round mark in the corner of an item in selection mode: filled with a check when selected.
Rectangle {
    id: mark

    property bool selected: false
    signal toggled

    objectName: "selectionMark"
    width: 1.5 * Theme.rootPixelSize
    height: width
    radius: width / 2
    color: selected ? Theme.accent : Qt.rgba(0, 0, 0, 0.45)
    border.color: "white"
    border.width: 2

    Icon {
        anchors.centerIn: parent
        visible: mark.selected
        name: "check"
        tint: Theme.onAccent
        sizePx: 14
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: mark.toggled()
    }

    AppToolTip {
        text: mark.selected ? "Deselect" : "Select"
        shown: mouse.containsMouse
    }
}
