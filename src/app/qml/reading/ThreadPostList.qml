import QtQuick
import Ostrivane
import Ostrivane.Core

// "/board/:boardId/thread/:threadNo" until the thread view exists: the thread's posts as post
// cards in a plain list.
Item {
    id: page

    readonly property string boardId: Router.boardId
    readonly property string threadNo: Router.threadNo

    function load() {
        if (Settings.hasHydrated && boardId.length > 0)
            ThreadStore.fetchThread(boardId, Number(threadNo), Settings.showNsfw, Settings.selectedSource)
    }

    onBoardIdChanged: load()
    onThreadNoChanged: load()
    Component.onCompleted: load()

    Connections {
        target: Settings
        function onHasHydratedChanged() { page.load() }
    }

    ListView {
        id: list
        objectName: "threadPostList"
        anchors.fill: parent
        anchors.margins: 1.25 * Theme.rootPixelSize
        visible: ThreadStore.error.length === 0
        spacing: 0.75 * Theme.rootPixelSize
        clip: true
        reuseItems: false
        boundsBehavior: Flickable.StopAtBounds
        model: ThreadCards.model
        delegate: PostCard {
            required replyCount
            required property var firstReplyNo
            width: ListView.view.width
            thread: ThreadCards
            firstBacklinkPostNo: firstReplyNo
            canJumpToBacklink: true
            highlighted: list.currentIndex >= 0 && ListView.isCurrentItem
            blurNsfw: false
            onQuoteLinkPressed: (postNo) => list.jumpTo(postNo)
            onBacklinkJumpPressed: (postNo) => list.jumpTo(postNo)
            onBoardLinkPressed: (board, threadNo, postNo) =>
                Router.navigate("/board/" + board + (threadNo ? "/thread/" + threadNo : ""))
        }

        function jumpTo(postNo) {
            const index = ThreadCards.rowOf(postNo)
            if (index < 0)
                return
            positionViewAtIndex(index, ListView.Center)
            currentIndex = index
        }
    }

    StatePanel {
        anchors.fill: parent
        visible: ThreadStore.error.length > 0
        error: true
        title: "Could not load this thread"
        description: ThreadStore.error
        actionText: "Retry"
        onAction: ThreadStore.refreshThread()
    }
}
