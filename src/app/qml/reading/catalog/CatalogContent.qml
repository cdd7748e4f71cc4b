import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// The catalog below the header: the skeleton, the error panel, the empty panel or the layout of
// the shown view mode. scrollTop is the offset the auto-hiding header follows.
Item {
    id: content

    property real headerSpace
    // The layout of the view mode; null while a panel shows.
    readonly property Flickable flickable: layout.item as Flickable
    readonly property real scrollTop: flickable ? flickable.contentY + flickable.topMargin : 0

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: {
            switch (CatalogPage.viewState) {
            case CatalogPage.ViewState.Skeleton: return skeleton
            case CatalogPage.ViewState.Error: return errorPanel
            case CatalogPage.ViewState.Empty: return emptyPanel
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
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }

    Component {
        id: errorPanel
        Item {
            StatePanel {
                objectName: "catalogError"
                anchors.fill: parent
                anchors.topMargin: content.headerSpace // qmllint disable unqualified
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
                anchors.topMargin: content.headerSpace // qmllint disable unqualified
                title: "No threads found"
                description: CatalogPage.emptyDescription
            }
        }
    }

    Component {
        id: gridMode
        CatalogGrid {
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }

    Component {
        id: galleryMode
        CatalogGallery {
            headerSpace: content.headerSpace // qmllint disable unqualified
        }
    }

    Component {
        id: largeMode
        CatalogCardList {
            id: large
            objectName: "catalogLarge"
            headerSpace: content.headerSpace // qmllint disable unqualified
            maxWidth: 672 * Theme.fontScale
            spacing: Theme.rootPixelSize
            delegate: CatalogLargeCard {
                x: (large.width - width) / 2 // qmllint disable unqualified
                width: large.itemWidth // qmllint disable unqualified
                height: implicitHeight
            }
        }
    }

    Component {
        id: listMode
        CatalogCardList {
            id: list
            objectName: "catalogList"
            headerSpace: content.headerSpace // qmllint disable unqualified
            spacing: 0.75 * Theme.rootPixelSize
            delegate: CatalogListItem {
                x: Theme.rootPixelSize
                width: list.itemWidth // qmllint disable unqualified
                height: implicitHeight
            }
        }
    }

    Component {
        id: compactMode
        CatalogCardList {
            id: compact
            objectName: "catalogCompact"
            headerSpace: content.headerSpace // qmllint disable unqualified
            spacing: 0.25 * Theme.rootPixelSize
            delegate: CatalogCompactRow {
                x: Theme.rootPixelSize
                width: compact.itemWidth // qmllint disable unqualified
                height: implicitHeight
            }
        }
    }
}
