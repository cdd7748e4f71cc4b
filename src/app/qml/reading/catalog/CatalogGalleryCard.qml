import QtQuick
import Ostrivane
import Ostrivane.Settings

// A gallery tile: only the picture at its own aspect ratio, the reply count at the bottom right
// and a pin on sticky threads.
CatalogCardFrame {
    id: card

    required property int replies
    required property bool sticky
    required property bool showPicture
    required property bool mediaHidden
    required property string thumbnailUrl
    required property string badge
    required property bool video
    required property string conceal

    CardPicture {
        anchors.fill: parent
        anchors.margins: 1
        url: card.thumbnailUrl
        showPicture: card.showPicture
        mediaHidden: card.mediaHidden
        conceal: card.conceal
        revealLine: false
        badge: card.badge
        video: card.video
        hovered: card.hovered
    }

    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 0.4 * Theme.rootPixelSize
        width: repliesText.implicitWidth + 0.8 * Theme.rootPixelSize
        height: repliesText.implicitHeight + 0.3 * Theme.rootPixelSize
        radius: 0.3 * Theme.rootPixelSize
        color: Qt.rgba(0, 0, 0, 0.7)

        AppText {
            id: repliesText
            anchors.centerIn: parent
            text: "R: " + card.replies
            color: "white"
            size: 0.7
            font.weight: Font.DemiBold
        }
    }

    Glyph {
        objectName: "stickyPin"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.4 * Theme.rootPixelSize
        visible: card.sticky
        glyph: "📌"
        size: 0.9
    }
}
