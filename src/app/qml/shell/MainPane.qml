import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// The routed view. Off board paths the pane scrolls and remembers its offset per location; a
// requested offset is applied once the new location's view is there.
Item {
    id: pane

    // The offset to restore once the view is there; -1 when none is pending.
    property real pendingOffset: -1

    function restore() {
        if (pendingOffset < 0 || scrolledView.loading)
            return
        scroller.contentY = Math.min(pendingOffset, Math.max(0, scroller.contentHeight - scroller.height))
        pendingOffset = -1
    }

    Flickable {
        id: scroller
        objectName: "mainScroller"
        anchors.fill: parent
        visible: !Router.boardPage
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, scrolledView.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        flickDeceleration: Theme.reduceMotion ? 100000 : 1500
        onContentYChanged: if (pane.pendingOffset < 0) ScrollMemory.record(contentY)

        // The scrolling keys of the scrolled pages (home, library, settings), and the place the
        // focus comes back to on them.
        ScrollKeys {
            target: scroller
            step: 3 * Theme.rootPixelSize
        }

        RouteOutlet {
            id: scrolledView
            objectName: "scrolledOutlet"
            width: scroller.width
            height: scroller.contentHeight
            source: Router.boardPage ? "" : AppShell.viewSource
            onItemChanged: if (item) Qt.callLater(pane.restore) // qmllint disable type
        }
    }

    RouteOutlet {
        id: boardView
        objectName: "boardOutlet"
        anchors.fill: parent
        source: Router.boardPage ? AppShell.viewSource : ""
    }

    ViewLoadingPlaceholder {
        anchors.fill: parent
        visible: scrolledView.loading || boardView.loading
    }

    Connections {
        target: ScrollMemory
        function onScrollRequested(offset) {
            pane.pendingOffset = offset
            Qt.callLater(pane.restore) // qmllint disable type
        }
    }
}
