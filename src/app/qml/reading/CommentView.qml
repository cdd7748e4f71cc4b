import QtQuick
import Ostrivane
import Ostrivane.Core

// A post's comment as drawn once in C++: runs of styled text, code blocks and video cards, in
// order. Quote links, cross-links and web links call out; spoilers toggle where they are.
Column {
    id: comment

    required property PostView view
    property bool showLinkPreviews: true
    // Returns the preview record of a quoted post, or null; null when no preview is wanted.
    property var quotePreview: null
    signal quoteLinkPressed(var postNo)
    signal boardLinkPressed(string board, var threadNo, var postNo)

    // The look the comment is drawn in; its blocks are built once per look.
    readonly property real fontSize: 0.95 * Theme.rootPixelSize
    readonly property int lineHeight: Math.round(Theme.lineHeight * fontSize)

    spacing: 0.5 * Theme.rootPixelSize

    Repeater {
        model: comment.view.commentBlocks(Theme.accent, comment.showLinkPreviews, comment.lineHeight)
        delegate: Loader {
            required property var modelData
            width: comment.width
            sourceComponent: modelData.kind === "code" ? codeBlock
                           : modelData.kind === "youtube" ? youTubeCard : textBlock
        }
    }

    Component {
        id: textBlock
        CommentTextBlock {
            view: comment.view
            block: parent.modelData
            showLinkPreviews: comment.showLinkPreviews
            lineHeight: comment.lineHeight
            font.pixelSize: comment.fontSize
            quotePreview: comment.quotePreview
            onQuoteLinkPressed: (postNo) => comment.quoteLinkPressed(postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => comment.boardLinkPressed(board, threadNo, postNo)
        }
    }

    Component {
        id: codeBlock
        CodeBlock {
            code: parent.modelData.text
        }
    }

    Component {
        id: youTubeCard
        YouTubeCard {
            url: parent.modelData.url
            label: parent.modelData.text
            thumbnailUrl: parent.modelData.thumbnailUrl
        }
    }
}
