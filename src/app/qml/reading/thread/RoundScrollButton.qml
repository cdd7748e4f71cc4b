import QtQuick
import Ostrivane
import Ostrivane.Settings

// A round button over the posts that scrolls them (to the top, to the end).
Rectangle {
    id: button

    property string icon
    property string title
    signal clicked

    implicitWidth: 2.5 * Theme.rootPixelSize
    implicitHeight: implicitWidth
    radius: width / 2
    color: hover.hovered ? Theme.surfaceRaised : Theme.surface
    border.color: Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: title

    Icon {
        anchors.centerIn: parent
        name: button.icon
        tint: hover.hovered ? Theme.accent : Theme.text
        sizePx: 18
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    HoverTitle {
        text: button.title
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
