import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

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

    readonly property bool showsMedia: view.hasMedia && !SettingsStore.textOnlyMode

    spacing: 0.85 * Theme.rootPixelSize
    layoutDirection: SettingsStore.thumbnailOnRight ? Qt.RightToLeft : Qt.LeftToRight

    // Built only for posts with a file shown: most posts have none.
    Loader {
        id: media
        active: body.showsMedia
        visible: active
        sourceComponent: Column {
            spacing: 0.3 * Theme.rootPixelSize

            PostThumbnail {
                view: body.view // qmllint disable unqualified
                thread: body.thread // qmllint disable unqualified
                blur: body.blurNsfw // qmllint disable unqualified
            }

            AppText {
                objectName: "fileLine"
                width: 128 * Theme.fontScale
                text: body.view.fileLine // qmllint disable unqualified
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
            active: body.view.hasMedia && SettingsStore.textOnlyMode
            visible: active
            sourceComponent: OpenMediaButton {
                view: body.view // qmllint disable unqualified
                onPressed: PostCards.openMedia(body.view, body.thread, null) // qmllint disable unqualified
            }
        }

        CommentView {
            objectName: "commentView"
            width: parent.width
            visible: body.view.hasComment && !body.showingTranslation
            view: body.view
            showLinkPreviews: SettingsStore.showLinkPreviews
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
