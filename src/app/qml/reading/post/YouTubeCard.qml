import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The card under a video link: its still, the red "YouTube" label and the link; opens the link in
// the system browser.
Rectangle {
    id: card

    property string url
    property string label
    property string thumbnailUrl

    objectName: "youTubeCard"
    width: Math.min(parent ? parent.width : implicitWidth, 28 * Theme.rootPixelSize)
    implicitHeight: 64 * Theme.fontScale + 1 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : Theme.surface
    border.color: Theme.border

    Row {
        anchors.fill: parent
        anchors.margins: 0.5 * Theme.rootPixelSize
        spacing: 0.75 * Theme.rootPixelSize

        Rectangle {
            width: 112 * Theme.fontScale
            height: 64 * Theme.fontScale
            radius: 0.25 * Theme.rootPixelSize
            color: Theme.surfaceRaised
            clip: true

            MediaSource {
                id: still
                url: card.thumbnailUrl
            }

            Image {
                anchors.fill: parent
                source: still.src
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }

        Column {
            width: parent.width - 112 * Theme.fontScale - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0.2 * Theme.rootPixelSize

            AppText {
                text: "▶ YouTube"
                size: 0.85
                font.weight: Font.Bold
                color: "#ff0033"
            }

            AppText {
                width: parent.width
                text: card.label
                size: 0.75
                tone: "muted"
                elide: Text.ElideRight
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: PostCards.openExternal(card.url)
    }
}
