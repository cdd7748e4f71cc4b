import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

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
            width: comment.width // qmllint disable unqualified
            sourceComponent: modelData.kind === "code" ? codeBlock
                           : modelData.kind === "youtube" ? youTubeCard : textBlock
        }
    }

    Component {
        id: textBlock
        CommentTextBlock {
            view: comment.view // qmllint disable unqualified
            block: parent.modelData // qmllint disable type
            showLinkPreviews: comment.showLinkPreviews // qmllint disable unqualified
            lineHeight: comment.lineHeight // qmllint disable unqualified
            font.pixelSize: comment.fontSize // qmllint disable unqualified
            quotePreview: comment.quotePreview // qmllint disable unqualified
            onQuoteLinkPressed: (postNo) => comment.quoteLinkPressed(postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => comment.boardLinkPressed(board, threadNo, postNo)
        }
    }

    Component {
        id: codeBlock
        CodeBlock {
            code: parent.modelData.text // qmllint disable type
        }
    }

    Component {
        id: youTubeCard
        YouTubeCard {
            url: parent.modelData.url // qmllint disable type
            label: parent.modelData.text // qmllint disable type
            thumbnailUrl: parent.modelData.thumbnailUrl // qmllint disable type
        }
    }
}
