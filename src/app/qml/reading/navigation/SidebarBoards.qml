pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The expanded sidebar's boards: the filter, the favourites and the current site's boards.
Column {
    id: boards

    spacing: 0.5 * Theme.rootPixelSize

    SidebarBoardList {
        id: rows
        navigation: BoardNavigation
        filterText: filter.text
    }

    SearchField {
        id: filter
        objectName: "boardFilter"
        width: parent.width
        placeholder: "Filter boards..."
    }

    Column {
        objectName: "boardsError"
        visible: BoardNavigation.boardsError.length > 0
        width: parent.width
        spacing: 0.4 * Theme.rootPixelSize

        AppText {
            text: "Could not load boards"
            tone: "danger"
            size: 0.85
            font.weight: Font.DemiBold
        }
        AppText {
            width: parent.width
            text: BoardNavigation.boardsError
            tone: "muted"
            size: 0.8
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        AppButton {
            objectName: "boardsRetry"
            text: "Retry"
            onClicked: BoardNavigation.reloadBoards()
        }
    }

    Column {
        width: parent.width
        spacing: 0.0625 * Theme.rootPixelSize

        Repeater {
            model: rows
            delegate: SidebarBoardRow {
                width: boards.width
                onToggleGroup: name => rows.toggleGroup(name)
            }
        }
    }
}
