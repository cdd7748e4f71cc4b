import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The "normal" layout: the thread's items as post cards, collapsed rows and the "New posts"
// divider. Only the cards in view and a margin around it exist; the rows come and go as the
// model inserts and removes them, so a refresh never moves what the reader sees.
ListView {
    id: list

    property real headerSpace

    objectName: "threadPostList"
    topMargin: headerSpace
    // The header grows or shrinks (title loaded, jump box): a list at its top stays at its top.
    property real shownMargin: headerSpace
    onTopMarginChanged: {
        if (contentY <= originY - shownMargin + 1)
            contentY = originY - topMargin
        shownMargin = topMargin
    }
    bottomMargin: 3 * Theme.rootPixelSize
    spacing: 0.75 * Theme.rootPixelSize
    cacheBuffer: 320
    reuseItems: false
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    model: ThreadPage.items
    // The 6.4 list creates its header in a context of its own, where a bound component refuses to
    // be created, so header and rows find the list through ListView.view.
    header: ThreadBanners {
        x: Theme.rootPixelSize
        width: ListView.view.width - 2 * Theme.rootPixelSize
    }
    delegate: ThreadItemDelegate {
        x: Theme.rootPixelSize
        width: ListView.view.width - 2 * Theme.rootPixelSize
    }

    // Brings the row into view ("center", "start" below the header, or "end"), smoothly over
    // short distances unless motion is reduced.
    function scrollToRow(row, alignment) {
        const mode = alignment === "start" ? ListView.Beginning
                   : alignment === "end" ? ListView.End : ListView.Center
        const from = contentY
        scrollAnimation.stop()
        positionViewAtIndex(row, mode)
        if (alignment === "start")
            contentY = Math.max(originY - topMargin, contentY - topMargin)
        const to = contentY
        if (!Theme.reduceMotion && Math.abs(to - from) < 2 * height) {
            contentY = from
            scrollAnimation.to = to
            scrollAnimation.start()
        } else {
            // Cards made for the jump may differ from the estimate: settle once laid out.
            Qt.callLater(() => {
                positionViewAtIndex(row, mode)
                if (alignment === "start")
                    contentY = Math.max(originY - topMargin, contentY - topMargin)
            })
        }
    }

    // The scrolling keys, and the place the focus comes back to after overlays and inputs.
    ScrollKeys {
        target: list
        step: 3 * Theme.rootPixelSize
        topInset: list.headerSpace
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 220
        easing.type: Easing.OutCubic
    }
}
