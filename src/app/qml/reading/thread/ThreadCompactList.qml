pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The "compact" layout: one line per post of the ordered list.
ListView {
    id: list

    property real headerSpace
    readonly property real pad: Theme.rootPixelSize

    objectName: "threadCompactList"
    topMargin: headerSpace
    // The header grows or shrinks (title loaded, jump box): a list at its top stays at its top.
    property real shownMargin: headerSpace
    onTopMarginChanged: {
        if (contentY <= originY - shownMargin + 1)
            contentY = originY - topMargin
        shownMargin = topMargin
    }
    bottomMargin: 3 * Theme.rootPixelSize
    spacing: 2
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    model: ThreadPage.items
    delegate: ThreadCompactLine {
        x: list.pad
        width: list.width - 2 * list.pad
    }

    function scrollToRow(row, alignment) {
        positionViewAtIndex(row, alignment === "start" ? ListView.Beginning
                               : alignment === "end" ? ListView.End : ListView.Center)
        if (alignment === "start")
            contentY = Math.max(originY - topMargin, contentY - topMargin)
    }

    // The scrolling keys, and the place the focus comes back to after overlays and inputs.
    ScrollKeys {
        target: list
        step: 3 * Theme.rootPixelSize
        topInset: list.headerSpace
    }
}
