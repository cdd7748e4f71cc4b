import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// One run of a comment's styled text, selectable with the mouse and keys (Ctrl+A, Ctrl+C copies
// plain text). Its anchors were written by the comment builder; a press asks the post's view what
// the anchor does. Spoilers shown stay shown while the block lives. Paragraphs carry their own
// direction, so the block's alignment stays leading rather than following its first letter.
TextEdit {
    id: textBlock

    required property PostView view
    required property var block
    property bool showLinkPreviews: true
    property int lineHeight: 0
    property var quotePreview: null
    // Spoilers revealed in this block.
    property var revealed: []
    // The anchor under the pointer, "" when none.
    property string pointedLink
    signal quoteLinkPressed(var postNo)
    signal boardLinkPressed(string board, var threadNo, var postNo)

    objectName: "commentText"
    readOnly: true
    selectByMouse: true
    persistentSelection: false
    activeFocusOnTab: false
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    horizontalAlignment: TextEdit.AlignLeft
    font.family: Theme.fontFamily
    color: Theme.text
    selectionColor: Theme.accent
    selectedTextColor: Theme.onAccent
    // The renderer's markup as given; `text` reads back the document's own markup.
    readonly property string drawnText: revealed.length === 0
        ? block.text : view.blockText(Theme.accent, showLinkPreviews, lineHeight, block.index, revealed)

    text: drawnText

    // Presses an anchor as a person would: quote, cross-link, web link or spoiler.
    function activate(target) {
        // qmllint disable type
        const action = view.linkAction(Theme.accent, showLinkPreviews, lineHeight, target)
        if (action.kind === "quote")
            quoteLinkPressed(action.postNo)
        else if (action.kind === "crosslink")
            boardLinkPressed(action.board, action.threadNo, action.postNo)
        else if (action.kind === "url")
            PostCards.openExternal(action.url)
        else if (action.kind === "spoiler")
            revealed = view.toggledSpoilers(revealed, action.spoiler)
        // qmllint enable type
    }

    onLinkActivated: (link) => activate(link)
    onLinkHovered: (link) => pointedLink = link
    // The clipboard gets plain text, without the direction marks of the drawn text.
    Keys.onPressed: (event) => {
        if (event.matches(StandardKey.Copy) && selectedText.length > 0) {
            PostCards.copySelection(selectedText)
            event.accepted = true
        }
    }

    HoverHandler {
        id: hover
        cursorShape: textBlock.pointedLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }

    // The preview exists only while the pointer is over a quote link.
    Loader {
        active: textBlock.quotePreview !== null && textBlock.pointedLink.startsWith("q:")
        sourceComponent: QuotePreviewBox {
            anchorItem: textBlock // qmllint disable unqualified
            pointer: hover.point.position // qmllint disable unqualified
            record: textBlock.quotePreview(textBlock.view.linkAction(Theme.accent, textBlock.showLinkPreviews, // qmllint disable unqualified
                                                             textBlock.lineHeight, textBlock.pointedLink).postNo) // qmllint disable type
        }
    }
}
