import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Text-only mode's stand-in for a thumbnail: the file's name, size and dimensions; opens the viewer.
Rectangle {
    id: button

    required property PostView view
    signal pressed

    objectName: "openMedia"
    implicitWidth: row.implicitWidth + 1.2 * Theme.rootPixelSize
    implicitHeight: row.implicitHeight + 0.6 * Theme.rootPixelSize
    radius: 0.4 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : Theme.background
    border.color: Theme.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0.5 * Theme.rootPixelSize

        AppText { text: "⬇"; size: 0.85; tone: "accent" }
        AppText { text: button.view.fileName; size: 0.8; mono: true }
        AppText { visible: text.length > 0; text: button.view.fileSizeText; size: 0.8; tone: "muted" }
        AppText { visible: text.length > 0; text: button.view.dimensionsText; size: 0.8; tone: "muted" }
    }

    HoverTitle {
        text: "Open media"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.pressed()
    }
}
