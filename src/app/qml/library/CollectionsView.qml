import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Export
import Ostrivane.ViewState
import Ostrivane.Library

// "/collections": the user's collections of saved media as tiles, or one collection open as a
// grid. The browser's mode, open collection and selection end with the view.
Item {
    id: view

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    CollectionsBrowser {
        id: collectionsBrowser
        store: CollectionsStore
        viewer: MediaViewerStore
        files: TextFileSaver
    }

    Column {
        id: column
        x: 2 * Theme.rootPixelSize
        y: 2 * Theme.rootPixelSize
        width: Math.min(view.width - 4 * Theme.rootPixelSize, 72 * Theme.rootPixelSize)
        spacing: 1.25 * Theme.rootPixelSize

        CollectionList {
            width: parent.width
            visible: !collectionsBrowser.detailOpen
            browser: collectionsBrowser
        }

        CollectionDetail {
            width: parent.width
            visible: collectionsBrowser.detailOpen
            browser: collectionsBrowser
        }
    }
}
