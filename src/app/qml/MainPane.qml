import QtQuick
import Ostrivane.Core

// The routed view. Off board paths the pane scrolls and remembers its offset per location.
Item {
    id: pane

    Flickable {
        id: scroller
        objectName: "mainScroller"
        anchors.fill: parent
        visible: !Router.boardPage
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, scrolledView.item ? scrolledView.item.implicitHeight : 0)
        boundsBehavior: Flickable.StopAtBounds
        flickDeceleration: Theme.reduceMotion ? 100000 : 1500
        onContentYChanged: ScrollMemory.record(contentY)

        Loader {
            id: scrolledView
            width: scroller.width
            active: !Router.boardPage
            source: Shell.viewSource
            asynchronous: Shell.viewIsLazy
            onStatusChanged: if (status === Loader.Error) Shell.reportViewFailure(source.toString(), "")
        }
    }

    Loader {
        id: boardView
        anchors.fill: parent
        active: Router.boardPage
        source: Shell.viewSource
        asynchronous: Shell.viewIsLazy
        onStatusChanged: if (status === Loader.Error) Shell.reportViewFailure(source.toString(), "")
    }

    ViewLoadingPlaceholder {
        anchors.fill: parent
        visible: scrolledView.status === Loader.Loading || boardView.status === Loader.Loading
    }

    Connections {
        target: ScrollMemory
        function onScrollRequested(offset) {
            Qt.callLater(() => scroller.contentY = offset)
        }
    }
}
