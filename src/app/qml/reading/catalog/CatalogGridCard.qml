import QtQuick
import Ostrivane
import Ostrivane.Settings

// A grid cell: the 4:3 picture, the subject (two lines), the comment (three lines) and the counts.
CatalogCardFrame {
    id: card

    required property string gridSubject
    required property string gridExcerpt
    required property int replies
    required property int images
    required property bool sticky
    required property bool closed
    required property bool archived
    required property bool showPicture
    required property bool mediaHidden
    required property string thumbnailUrl
    required property string badge
    required property bool video
    required property string conceal

    GridView.onReused: picture.reset()

    CardPicture {
        id: picture
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 1
        height: width * 3 / 4
        url: card.thumbnailUrl
        showPicture: card.showPicture
        mediaHidden: card.mediaHidden
        conceal: card.conceal
        badge: card.badge
        video: card.video
        hovered: card.hovered
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: picture.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 0.6 * Theme.rootPixelSize
        spacing: 0.3 * Theme.rootPixelSize
        clip: true

        AppText {
            width: parent.width
            visible: text.length > 0
            text: card.gridSubject
            textFormat: Text.PlainText
            size: 0.85
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: card.gridExcerpt
            textFormat: Text.PlainText
            tone: "muted"
            size: 0.8
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        CardStats {
            replies: card.replies
            images: card.images
            sticky: card.sticky
            closed: card.closed
            archived: card.archived
        }
    }
}
