import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.ViewState
import Ostrivane.Reading

// A board's threads: the floating header over the catalog in the shown view mode. The header
// hides while the reader scrolls down and comes back on a scroll up.
Item {
    id: view

    objectName: "catalogView"
    clip: true

    readonly property string routeBoard: Router.boardId

    onRouteBoardChanged: CatalogPage.open(routeBoard)
    Component.onCompleted: CatalogPage.open(routeBoard)

    AutoHideHeader {
        id: autoHide
        profile: "catalog"
    }

    CatalogContent {
        id: content
        anchors.fill: parent
        headerSpace: header.height + 0.75 * Theme.rootPixelSize + 16 * Theme.fontScale
        onScrollTopChanged: autoHide.handleScrollTop(scrollTop)
    }

    CatalogHeader {
        id: header
        objectName: "catalogHeader"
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

    Connections {
        target: CatalogPage
        function onBoardIdChanged() {
            autoHide.resetHeader()
            autoHide.handleScrollTop(content.scrollTop)
        }
    }

    Connections {
        target: AppEvents
        function onRefresh(target) {
            if (AppEvents.accepts("catalog", target))
                CatalogPage.refresh()
        }
        function onSearch(target) {
            if (!AppEvents.accepts("catalog", target))
                return
            // The field is in the header: bring a hidden header back first.
            if (!autoHide.headerVisible) {
                autoHide.resetHeader()
                autoHide.handleScrollTop(content.scrollTop)
            }
            header.focusSearch()
        }
    }
}
