pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Sites
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// The boards overview at "/": "Continue Reading", the favourites and the boards by category.
// Reloads the board list on every refresh event.
Item {
    id: home
    objectName: "homeView"

    readonly property int columns: BoardNavigation.homeColumnsFor(Window.width)
    readonly property real contentWidth: Math.min(width - 4 * Theme.rootPixelSize, 100 * Theme.rootPixelSize)

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    Connections {
        target: AppEvents
        function onRefresh(target) { BoardNavigation.reloadBoards() }
    }

    Column {
        id: column
        x: (home.width - home.contentWidth) / 2
        y: 2 * Theme.rootPixelSize
        width: home.contentWidth
        spacing: 2 * Theme.rootPixelSize

        HomeSkeleton {
            width: parent.width
            visible: !CatalogStore.boardsLoaded
            columns: home.columns
        }

        PageHeading {
            width: parent.width
            visible: CatalogStore.boardsLoaded
            title: "Boards"
        }

        ContinueReadingCard {
            width: Math.min(parent.width, 36 * Theme.rootPixelSize)
            visible: CatalogStore.boardsLoaded && entry.path !== undefined
            entry: BoardNavigation.continueReading
        }

        BoardSection {
            objectName: "favoritesSection"
            width: parent.width
            visible: CatalogStore.boardsLoaded && boards.length > 0
            title: "Favorites"
            boards: BoardNavigation.favorites
            columns: home.columns
        }

        Repeater {
            model: CatalogStore.boardsLoaded ? BoardNavigation.homeSections : []
            delegate: BoardSection {
                required property var modelData
                objectName: "categorySection"
                width: column.width
                title: modelData.name
                boards: modelData.boards
                columns: home.columns
            }
        }
    }
}
