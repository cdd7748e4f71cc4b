import QtQuick
import Ostrivane
import Ostrivane.Core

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

    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    height: implicitHeight

    Loader {
        id: loader
        width: parent.width
        sourceComponent: threadItem.kind === "divider" ? divider : threadItem.collapsed ? collapsedRow : card
    }

    Component {
        id: card
        PostCard {
            view: threadItem.view
            thread: ThreadCards
            isOp: threadItem.isOp
            replyCount: threadItem.replyCount
            firstBacklinkPostNo: threadItem.firstReply
            canJumpToBacklink: true
            highlighted: threadItem.highlighted
            isNewSinceLastVisit: threadItem.isNew
            blurNsfw: ThreadPage.blurNsfw
            filterReasons: threadItem.reasons
            // Jumps inside the thread leave a step to come back by ("↩ back to No.X").
            onQuoteLinkPressed: (postNo) => QuoteTrail.follow(threadItem.postNo, postNo)
            onBacklinkJumpPressed: (postNo) => QuoteTrail.follow(threadItem.postNo, postNo)
            onBoardLinkPressed: (board, threadNo, postNo) => ThreadPage.followLink(board, threadNo, postNo)

            TapHandler {
                onTapped: ThreadPage.focusPost(threadItem.postNo)
            }
        }
    }

    Component {
        id: collapsedRow
        ThreadCollapsedRow {
            postNo: threadItem.postNo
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
