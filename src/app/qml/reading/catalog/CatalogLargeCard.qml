import QtQuick
import Ostrivane
import Ostrivane.Settings

// A large card: a tall picture, the subject (or poster name) with the posting time, five lines
// of the comment and the counts.
CatalogCardFrame {
    id: card

    required property string largeHeading
    required property string largeExcerpt
    required property string relativeTime
    required property int replies
    required property int images
    required property bool sticky
    required property bool closed
    required property bool showPicture
    required property bool mediaHidden
    required property string thumbnailUrl
    required property string badge
    required property bool video
    required property string conceal
    required property real aspectRatio

    ListView.onReused: picture.reset()

    implicitHeight: picture.height + textColumn.implicitHeight + 2.4 * Theme.rootPixelSize

    CardPicture {
        id: picture
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 1
        height: card.showPicture ? Math.max(250 * Theme.fontScale, Math.min(width / card.aspectRatio, 28 * Theme.rootPixelSize))
                                 : 220 * Theme.fontScale
        url: card.thumbnailUrl
        showPicture: card.showPicture
        mediaHidden: card.mediaHidden
        conceal: card.conceal
        badge: card.badge
        video: card.video
        hovered: card.hovered
        hoverZoom: 1.02
        retryText: "Retry image"
    }

    Column {
        id: textColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: picture.bottom
        anchors.margins: 1.2 * Theme.rootPixelSize
        spacing: 0.5 * Theme.rootPixelSize

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, time.implicitHeight)

            AppText {
                id: heading
                anchors.left: parent.left
                anchors.right: time.left
                anchors.rightMargin: 0.75 * Theme.rootPixelSize
                text: card.largeHeading
                textFormat: Text.PlainText
                size: 1.1
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            AppText {
                id: time
                anchors.right: parent.right
                text: card.relativeTime
                tone: "muted"
                size: 0.8
            }
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: card.largeExcerpt
            textFormat: Text.PlainText
            tone: "muted"
            size: 0.9
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }

        Row {
            spacing: 1 * Theme.rootPixelSize

            AppText {
                text: card.replies + " replies"
                tone: "muted"
                size: 0.8
            }
            AppText {
                text: card.images + " images"
                tone: "muted"
                size: 0.8
            }
            AppText {
                visible: card.sticky
                text: "📌 Sticky"
                tone: "accent"
                size: 0.8
            }
            AppText {
                visible: card.closed
                text: "🔒 Closed"
                tone: "muted"
                size: 0.8
            }
        }
    }
}
