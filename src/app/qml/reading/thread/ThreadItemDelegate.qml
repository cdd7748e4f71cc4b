import QtQuick
import Ostrivane
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// One item of the "normal" layout: a post card, a collapsed low-signal row, or the divider.
Item {
    id: threadItem

    required property int index
    required property string kind
    required property var postNo
    required property PostView view
    required property bool isOp
    required property bool collapsed
    required property bool isNew
    required property bool highlighted
    required property var reasons
    required property int replyCount
    required property var firstReply

    implicitHeight: loader.item ? (loader.item as Item).implicitHeight : 0
    height: implicitHeight

    Loader {
        id: loader
        width: parent.width
        sourceComponent: threadItem.kind === "divider" ? divider : threadItem.collapsed ? collapsedRow : card
    }

    Component {
        id: card
        PostCard {
            view: threadItem.view // qmllint disable unqualified
            thread: ThreadCards
            isOp: threadItem.isOp // qmllint disable unqualified
            replyCount: threadItem.replyCount // qmllint disable unqualified
            firstBacklinkPostNo: threadItem.firstReply // qmllint disable unqualified
            canJumpToBacklink: true
            highlighted: threadItem.highlighted // qmllint disable unqualified
            highlightedId: ThreadAids.highlightedId
            isNewSinceLastVisit: threadItem.isNew // qmllint disable unqualified
            blurNsfw: ThreadPage.blurNsfw
            filterReasons: threadItem.reasons // qmllint disable unqualified
            // Jumps inside the thread leave a step to come back by ("↩ back to No.X").
            onQuoteLinkPressed: (postNo) => QuoteTrail.follow(threadItem.postNo, postNo)
            onBacklinkJumpPressed: (postNo) => QuoteTrail.follow(threadItem.postNo, postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => ThreadPage.followLink(board, threadNo, postNo)
            onPosterIdPressed: (posterId) => ThreadAids.togglePosterId(posterId)

            TapHandler {
                onTapped: ThreadPage.focusPost(threadItem.postNo) // qmllint disable unqualified
            }
        }
    }

    Component {
        id: collapsedRow
        ThreadCollapsedRow {
            postNo: threadItem.postNo // qmllint disable unqualified
        }
    }

    Component {
        id: divider
        ThreadNewPostsDivider {}
    }

    CardEndSensor {
        visible: threadItem.kind === "post"
        postNo: threadItem.postNo
    }
}
