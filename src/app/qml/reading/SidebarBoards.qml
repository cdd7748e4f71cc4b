import QtQuick
import Ostrivane
import Ostrivane.Core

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
