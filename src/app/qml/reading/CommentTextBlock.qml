import QtQuick
import Ostrivane
import Ostrivane.Core

// One run of a comment's styled text. Its anchors were written by the comment builder; a press
// asks the post's view what the anchor does. Spoilers shown stay shown while the block lives.
AppText {
    id: textBlock

    required property PostView view
    required property var block
    property bool showLinkPreviews: true
    property var quotePreview: null
    // Spoilers revealed in this block.
    property var revealed: []
    signal quoteLinkPressed(var postNo)
    signal boardLinkPressed(string board, var threadNo, var postNo)

    objectName: "commentText"
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    size: 0.95
    linkColor: Theme.accent
    text: revealed.length === 0 ? textBlock.block.text
                                : view.blockText(Theme.accent, showLinkPreviews, block.index, revealed)

    // Presses an anchor as a person would: quote, cross-link, web link or spoiler.
    function activate(target) {
        const action = view.linkAction(Theme.accent, showLinkPreviews, target)
        if (action.kind === "quote")
            quoteLinkPressed(action.postNo)
        else if (action.kind === "crosslink")
            boardLinkPressed(action.board, action.threadNo, action.postNo)
        else if (action.kind === "url")
            PostCards.openExternal(action.url)
        else if (action.kind === "spoiler")
            revealed = view.toggledSpoilers(revealed, action.spoiler)
    }

    onLinkActivated: (link) => activate(link)

    HoverHandler {
        id: hover
        cursorShape: textBlock.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }

    // The preview exists only while the pointer is over a quote link.
    Loader {
        active: textBlock.quotePreview !== null && textBlock.hoveredLink.startsWith("q:")
        sourceComponent: QuotePreviewBox {
            anchorItem: textBlock
            pointer: hover.point.position
            record: textBlock.quotePreview(textBlock.view.linkAction(Theme.accent, textBlock.showLinkPreviews,
                                                             textBlock.hoveredLink).postNo)
        }
    }
}
