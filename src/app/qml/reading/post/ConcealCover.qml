import QtQuick
import Ostrivane
import Ostrivane.Settings

// The cover over a concealed picture: an eye glyph, "SPOILER" or "NSFW" and, optionally, "Click
// to reveal". A click reveals the picture and does not reach the card under it.
Rectangle {
    id: cover

    property string label
    property bool revealLine: true
    signal revealed

    objectName: "concealCover"
    color: Qt.rgba(0, 0, 0, 0.55)

    Column {
        anchors.centerIn: parent
        spacing: 0.25 * Theme.rootPixelSize

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "◉"
            color: "white"
            size: 1.4
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: cover.label
            color: "white"
            size: 0.8
            font.weight: Font.Bold
            font.letterSpacing: 1
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: cover.revealLine
            text: "Click to reveal"
            color: "#e0e0e0"
            size: 0.7
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: cover.revealed()
    }
}
