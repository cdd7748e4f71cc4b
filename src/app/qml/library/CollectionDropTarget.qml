import QtQuick
import Ostrivane
import Ostrivane.Settings

// One other collection taking dropped items; highlighted while an item is dragged over it.
Rectangle {
    id: target

    required property var modelData
    signal dropped(string payload)

    objectName: "dropTarget"
    implicitWidth: label.implicitWidth + 2 * Theme.rootPixelSize
    implicitHeight: 2.5 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: drop.containsDrag ? Theme.accentTint : Theme.background
    border.color: drop.containsDrag ? Theme.accent : Theme.border
    border.width: drop.containsDrag ? 2 : 1

    AppText {
        id: label
        anchors.centerIn: parent
        text: target.modelData.label
        size: 0.85
        tone: drop.containsDrag ? "accent" : "normal"
    }

    DropArea {
        id: drop
        anchors.fill: parent
        keys: ["application/x-ostrivane-media-item"]
        onDropped: event => {
            event.accept(Qt.CopyAction)
            target.dropped(event.source ? event.source.dragPayload : "")
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    AppToolTip {
        text: target.modelData.title
        shown: hover.containsMouse
    }
}
