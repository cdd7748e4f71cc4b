import QtQuick
import Ostrivane
import Ostrivane.Core

// The body row of a post card: the media block (thumbnail and file line) beside the text block,
// on the right with "thumbnailOnRight"; in text-only mode an "Open media" button above the text
// instead.
Row {
    id: body

    required property PostView view
    property QtObject thread: null
    property bool blurNsfw: false
    property bool showingTranslation: false
    property var translation: null
    property var quotePreview: null
    signal quoteLinkPressed(var postNo)
    signal boardLinkPressed(string board, var threadNo, var postNo)

    readonly property bool showsMedia: view.hasMedia && !Settings.textOnlyMode

    spacing: 0.85 * Theme.rootPixelSize
    layoutDirection: Settings.thumbnailOnRight ? Qt.RightToLeft : Qt.LeftToRight

    // Built only for posts with a file shown: most posts have none.
    Loader {
        id: media
        active: body.showsMedia
        visible: active
        sourceComponent: Column {
            spacing: 0.3 * Theme.rootPixelSize

            PostThumbnail {
                view: body.view
                thread: body.thread
                blur: body.blurNsfw
            }

            AppText {
                objectName: "fileLine"
                width: 128 * Theme.fontScale
                text: body.view.fileLine
                size: 0.7
                tone: "muted"
                elide: Text.ElideRight

                // The whole line when it does not fit.
                HoverTitle {
                    objectName: "fileLineTitle"
                    text: parent.truncated ? parent.text : ""
                }
            }
        }
    }

    Column {
        width: body.width - (media.visible ? media.width + body.spacing : 0)
        spacing: 0.5 * Theme.rootPixelSize

        Loader {
            active: body.view.hasMedia && Settings.textOnlyMode
            visible: active
            sourceComponent: OpenMediaButton {
                view: body.view
                onPressed: PostCards.openMedia(body.view, body.thread, null)
            }
        }

        CommentView {
            objectName: "commentView"
            width: parent.width
            visible: body.view.hasComment && !body.showingTranslation
            view: body.view
            showLinkPreviews: Settings.showLinkPreviews
            quotePreview: body.quotePreview
            onQuoteLinkPressed: (postNo) => body.quoteLinkPressed(postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => body.boardLinkPressed(board, threadNo, postNo)
        }

        // The translated text goes here, in place of the comment while it is shown.
        TranslatedComment {
            id: translatedCommentSlot
            width: parent.width
            translation: body.translation
        }
    }
}
