import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// One post: the header line, the highlight reason chips, the body row (thumbnail beside the
// comment, or the "Open media" button in text-only mode), the opening post's counts and the
// inline reply tree. A secondary click opens the post's context menu. The card's objectName is
// its anchor id, "p" + number, which the thread view scrolls to.
//
// Inputs:
//   view                 PostView of the post (ThreadCards.view(no), the "view" role of
//                        ThreadCards.model, or PostCards.viewOf(post, boardId) for a catalog entry)
//   thread               ThreadCards when the post is in the open thread (media list, quote
//                        previews, reply tree), else null
//   isOp                 draw the opening-post form (subject, "OP", counts footer)
//   replyCount           posts quoting this one
//   firstBacklinkPostNo  the first of them, or null
//   canJumpToBacklink    show the backlink pill (the caller handles backlinkJumpPressed)
//   hasReplyTree         offer the inline reply tree (needs thread)
//   highlighted, highlightedId, isNewSinceLastVisit, blurNsfw
//   filterReasons        highlight rules that matched: [{type, pattern}]
//   showingTranslation   hides the parsed comment while the translation slot shows the text
// Signals: quoteLinkPressed(postNo), boardLinkPressed(board, threadNo, postNo),
//   posterIdPressed(posterId), backlinkJumpPressed(postNo)
Rectangle {
    id: card

    required property PostView view
    property QtObject thread: null
    property bool isOp: view.isOpeningPost
    property int replyCount: 0
    property var firstBacklinkPostNo: null
    property bool canJumpToBacklink: false
    property bool hasReplyTree: thread !== null
    property bool highlighted: false
    property string highlightedId
    property bool isNewSinceLastVisit: false
    property bool blurNsfw: false
    property var filterReasons: []
    property bool showingTranslation: postTranslation.showingTranslation
    // Returns a quoted post's preview record or null (see ThreadCards.quotePreview).
    property var quotePreview: thread ? ((postNo) => thread.quotePreview(postNo)) : null
    property bool replyTreeShown: false
    signal quoteLinkPressed(var postNo)
    signal boardLinkPressed(string board, var threadNo, var postNo)
    signal posterIdPressed(string posterId)
    signal backlinkJumpPressed(var postNo)

    // The post's translation state; the control and the translated text bind to it.
    PostTranslation {
        id: postTranslation
        postNo: card.view.no // qmllint disable type
        comment: card.view.plainText
    }

    readonly property bool ringed: highlighted
                                   || (highlightedId.length > 0 && highlightedId === view.posterId)
    readonly property bool bookmarked: (BookmarksStore.count, BookmarksStore.isBookmarked(view.no, view.boardId)) // qmllint disable type
    readonly property real pad: 0.85 * Theme.rootPixelSize

    objectName: view.anchorId
    implicitHeight: column.implicitHeight + 2 * pad
    radius: 0.75 * Theme.rootPixelSize
    color: Theme.surface
    border.width: ringed ? 2 : 1
    border.color: ringed ? Theme.accent : Theme.border

    Rectangle {
        // A stronger shadow under a highlighted card.
        visible: card.ringed
        z: -1
        anchors.fill: parent
        anchors.margins: -3
        radius: card.radius + 3
        color: "transparent"
        border.width: 3
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            const at = card.mapToItem(null, point.position.x, point.position.y)
            PostCards.openContextMenu(card.view, at.x, at.y)
        }
    }

    Column {
        id: column
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        spacing: 0.55 * Theme.rootPixelSize

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, actions.implicitHeight)

            PostHeader {
                id: header
                width: parent.width - actions.width - 0.5 * Theme.rootPixelSize
                view: card.view
                isOp: card.isOp
                isNew: card.isNewSinceLastVisit
                highlightedId: card.highlightedId
                highlightGets: SettingsStore.highlightGets
                replyCount: card.replyCount
                firstBacklinkPostNo: card.firstBacklinkPostNo
                canJumpToBacklink: card.canJumpToBacklink
                canToggleReplyTree: card.hasReplyTree && card.thread !== null
                replyTreeShown: card.replyTreeShown
                onPosterIdPressed: (posterId) => card.posterIdPressed(posterId)
                onBacklinkJumpPressed: (postNo) => card.backlinkJumpPressed(postNo)
                onReplyTreeToggled: card.replyTreeShown = !card.replyTreeShown
            }

            Row {
                id: actions
                anchors.right: parent.right
                spacing: 0.4 * Theme.rootPixelSize

                // The translate control goes here (only for posts with text).
                TranslateControl {
                    id: translationControlSlot
                    translation: postTranslation
                }

                Loader {
                    active: hover.hovered || card.bookmarked
                    visible: active
                    sourceComponent: BookmarkToggle {
                        bookmarked: card.bookmarked // qmllint disable unqualified
                        onToggled: PostCards.toggleBookmark(card.view) // qmllint disable unqualified
                    }
                }
            }
        }

        Loader {
            width: parent.width
            active: card.filterReasons.length > 0
            visible: active
            sourceComponent: ReasonChips {
                reasons: card.filterReasons // qmllint disable unqualified
            }
        }

        PostBody {
            width: parent.width
            view: card.view
            thread: card.thread
            blurNsfw: card.blurNsfw
            showingTranslation: card.showingTranslation
            translation: postTranslation
            quotePreview: card.quotePreview
            onQuoteLinkPressed: (postNo) => card.quoteLinkPressed(postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => card.boardLinkPressed(board, threadNo, postNo)
        }

        AppText {
            objectName: "opCounts"
            visible: card.isOp && card.view.hasOpCounts
            text: card.view.repliesText + " · " + card.view.imagesText
            size: 0.8
            tone: "muted"
        }

        Loader {
            objectName: "inlineReplyTree"
            width: parent.width
            active: card.replyTreeShown && card.thread !== null
            visible: active
            onActiveChanged: {
                if (active)
                    setSource("ReplyTree.qml", {postNo: card.view.no, thread: card.thread, maxDepth: 6, // qmllint disable type
                                                blurNsfw: card.blurNsfw})
            }
            onLoaded: {
                item.quoteLinkPressed.connect(card.quoteLinkPressed) // qmllint disable type
                item.backlinkJumpPressed.connect(card.backlinkJumpPressed) // qmllint disable type
            }
        }
    }
}
