import QtQuick
import Ostrivane
import Ostrivane.Core

// The catalog below the header: the skeleton, the error panel, the empty panel or the layout of
// the shown view mode. scrollTop is the offset the auto-hiding header follows.
Item {
    id: content

    property real headerSpace
    readonly property real scrollTop: layout.item && layout.item.contentY !== undefined
                                      ? layout.item.contentY + layout.item.topMargin : 0
    readonly property Item flickable: layout.item

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: {
            switch (CatalogPage.viewState) {
            case "skeleton": return skeleton
            case "error": return errorPanel
            case "empty": return emptyPanel
            }
            switch (CatalogPage.effectiveViewMode) {
            case "gallery": return galleryMode
            case "large": return largeMode
            case "list": return listMode
            case "compact": return compactMode
            }
            return gridMode
        }
    }

    Component {
        id: skeleton
        CatalogSkeleton {
            headerSpace: content.headerSpace
        }
    }

    Component {
        id: errorPanel
        Item {
            StatePanel {
                objectName: "catalogError"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace
                error: true
                icon: "!"
                title: "Could not load this catalog"
                description: CatalogPage.errorText
                actionText: "Retry"
                onAction: CatalogPage.refresh()
            }
        }
    }

    Component {
        id: emptyPanel
        Item {
            StatePanel {
                objectName: "catalogEmpty"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace
                title: "No threads found"
                description: CatalogPage.emptyDescription
            }
        }
    }

    Component {
        id: gridMode
        CatalogGrid {
            headerSpace: content.headerSpace
        }
    }

    Component {
        id: galleryMode
        CatalogGallery {
            headerSpace: content.headerSpace
        }
    }

    Component {
        id: largeMode
        CatalogCardList {
            id: large
            objectName: "catalogLarge"
            headerSpace: content.headerSpace
            maxWidth: 672 * Theme.fontScale
            spacing: Theme.rootPixelSize
            delegate: CatalogLargeCard {
                x: (large.width - width) / 2
                width: large.itemWidth
                height: implicitHeight
            }
        }
    }

    Component {
        id: listMode
        CatalogCardList {
            id: list
            objectName: "catalogList"
            headerSpace: content.headerSpace
            spacing: 0.75 * Theme.rootPixelSize
            delegate: CatalogListItem {
                x: Theme.rootPixelSize
                width: list.itemWidth
                height: implicitHeight
            }
        }
    }

    Component {
        id: compactMode
        CatalogCardList {
            id: compact
            objectName: "catalogCompact"
            headerSpace: content.headerSpace
            spacing: 0.25 * Theme.rootPixelSize
            delegate: CatalogCompactRow {
                x: Theme.rootPixelSize
                width: compact.itemWidth
                height: implicitHeight
            }
        }
    }
}
