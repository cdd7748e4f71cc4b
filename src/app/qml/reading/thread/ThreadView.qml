import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.ViewState
import Ostrivane.Reading

// "/board/:boardId/thread/:threadNo": the floating, auto-hiding header over the thread's posts in
// the shown view mode, with the new-posts pill and the refreshing pill on top. ThreadPage holds
// the state; this view binds to it, forwards keys and carries out its scroll requests.
Item {
    id: view

    objectName: "threadView"
    clip: true

    // Board and thread are read together once the location has changed: following each on its
    // own would open the new board with the old thread number.
    function openRoute() {
        ThreadPage.open(Router.boardId, Router.threadNo)
        ThreadPage.revealAnchor(Router.hash)
    }

    Component.onCompleted: {
        ThreadPage.attachView()
        openRoute()
    }
    Component.onDestruction: ThreadPage.detachView()

    AutoHideHeader {
        id: autoHide
        profile: "thread"
    }

    ThreadContent {
        id: content
        anchors.fill: parent
        headerSpace: header.height + 0.75 * Theme.rootPixelSize + 12 * Theme.fontScale
        onScrollTopChanged: autoHide.handleScrollTop(scrollTop)
    }

    ThreadHeader {
        id: header
        objectName: "threadHeader"
        compact: view.height < 760 * Theme.fontScale
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 0.75 * Theme.rootPixelSize
        y: autoHide.headerVisible ? 0.75 * Theme.rootPixelSize : -1.08 * height
        opacity: autoHide.headerVisible ? 1 : 0.95

        Behavior on y {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
    }

    ThreadPill {
        objectName: "newPostsPill"
        anchors.horizontalCenter: parent.horizontalCenter
        // 88 px into the content, which starts below the floating header while it shows.
        y: Math.max(header.y + header.height, 0) + 88 * Theme.fontScale
        z: 10
        visible: ThreadPage.newPostsPillText.length > 0 && ThreadPage.viewState === ThreadPage.ViewState.Normal
        accent: true
        text: ThreadPage.newPostsPillText
        onClicked: ThreadPage.pressNewPostsPill()
    }

    // The way back after following quotes: "↩ back to No.X", floating at the bottom of the posts.
    ThreadPill {
        objectName: "quoteBackPill"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1.25 * Theme.rootPixelSize
        z: 10
        visible: QuoteTrail.canGoBack
                 && (ThreadPage.viewState === ThreadPage.ViewState.Normal
                     || ThreadPage.viewState === ThreadPage.ViewState.Compact)
        pressable: true
        text: QuoteTrail.backText
        onClicked: QuoteTrail.back()
    }

    ThreadPill {
        objectName: "threadRefreshingPill"
        anchors.right: scrollButtons.visible ? scrollButtons.left : parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.rootPixelSize
        visible: ThreadPage.refreshingShown
        text: "Refreshing thread..."
    }

    readonly property bool listShown: ThreadPage.viewState === ThreadPage.ViewState.Normal
                                      || ThreadPage.viewState === ThreadPage.ViewState.Compact

    ThreadMapRail {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        z: 10
        visible: ThreadAids.mapAvailable && view.listShown && view.Window.width >= 768
        progress: ThreadAids.scrollProgress(content.scrollOffset, content.scrollHeight, content.visibleHeight)
        onPressedAt: (y, railHeight) => content.scrollToOffset(
                         ThreadAids.offsetAtRail(y, railHeight, content.scrollHeight, content.visibleHeight),
                         ThreadAids.smoothScrolling)
    }

    Column {
        id: scrollButtons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.rootPixelSize
        anchors.rightMargin: 1.75 * Theme.rootPixelSize
        z: 10
        spacing: 0.5 * Theme.rootPixelSize
        visible: ThreadAids.scrollButtonsShown && view.listShown

        RoundScrollButton {
            objectName: "scrollToTop"
            icon: "chevronUp"
            title: "Scroll to top"
            onClicked: content.scrollToStart(ThreadAids.smoothScrolling)
        }
        RoundScrollButton {
            objectName: "scrollToBottom"
            icon: "chevronDown"
            title: "Scroll to bottom"
            onClicked: content.scrollToEnd(ThreadAids.smoothScrolling)
        }
    }

    Loader {
        anchors.fill: parent
        z: 20
        active: ThreadAids.timelineOpen
        sourceComponent: PosterTimeline {}
    }

    WindowKeySensor {
        id: keys
        onKeyPressed: (key, text, modifiers, typing) => {
            if (ThreadKeys.handleKey(key, text, modifiers, typing))
                keys.accept()
        }
    }

    Connections {
        target: ThreadPage
        function onThreadOpened() {
            autoHide.resetHeader()
            content.scrollToTop()
        }
        function onScrollRequested(row, alignment) {
            content.scrollToRow(row, alignment)
        }
    }

    Connections {
        target: Router
        function onLocationChanged() {
            view.openRoute()
        }
    }

    Connections {
        target: AppEvents
        function onRefresh(target) {
            if (AppEvents.accepts("thread", target))
                ThreadPage.refresh()
        }
        function onSearch(target) {
            if (!AppEvents.accepts("thread", target))
                return
            autoHide.resetHeader()
            header.focusSearch()
        }
    }
}
