import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// One post of the poster timeline: its place among the poster's posts, number, time and "OP",
// then the small thumbnail beside the comment.
Column {
    id: entry

    required property int position
    required property var postNo
    required property string timeText
    required property bool isOp
    required property PostView view

    spacing: 0.35 * Theme.rootPixelSize

    Row {
        spacing: 0.6 * Theme.rootPixelSize

        AppText {
            text: "#" + entry.position
            tone: "accent"
            mono: true
            size: 0.8
            font.weight: Font.Bold
        }
        AppText {
            text: "No." + entry.postNo
            mono: true
            size: 0.8
        }
        AppText {
            text: entry.timeText
            textFormat: Text.PlainText
            tone: "muted"
            size: 0.8
        }
        HeaderChip {
            visible: entry.isOp
            text: "OP"
            tint: Theme.accent
        }
    }

    Row {
        width: parent.width
        spacing: 0.75 * Theme.rootPixelSize
        layoutDirection: SettingsStore.thumbnailOnRight ? Qt.RightToLeft : Qt.LeftToRight

        PostThumbnail {
            id: thumbnail
            view: entry.view
            size: "sm"
            blur: ThreadPage.blurNsfw
            opener: (origin) => ThreadAids.openTimelineMedia(entry.postNo, origin)
        }

        CommentView {
            width: parent.width - (thumbnail.visible ? thumbnail.width + parent.spacing : 0)
            view: entry.view
            showLinkPreviews: SettingsStore.showLinkPreviews
            quotePreview: (postNo) => ThreadCards.quotePreview(postNo)
            onQuoteLinkPressed: (postNo) => ThreadPage.scrollToPost(postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => ThreadPage.followLink(board, threadNo, postNo)
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }
}
