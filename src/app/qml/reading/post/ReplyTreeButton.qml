import QtQuick
import Ostrivane
import Ostrivane.Settings

// A text button of a reply tree with a dot in the level's colour.
Row {
    id: button

    property string text
    property color tint
    signal pressed

    spacing: 0.35 * Theme.rootPixelSize

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 0.45 * Theme.rootPixelSize
        height: width
        radius: width / 2
        color: button.tint
    }

    AppText {
        text: button.text
        size: 0.8
        mono: true
        color: button.tint

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.pressed()
        }
    }
}
