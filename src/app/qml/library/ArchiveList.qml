pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library
import Ostrivane.Shell

// The list pane of the archives view: its search and one row per snapshot the search keeps.
Column {
    id: pane

    spacing: 0.75 * Theme.rootPixelSize

    SearchField {
        id: search
        objectName: "archiveSearch"
        width: parent.width
        placeholder: "Search archives..."
        text: ArchivesPage.listQuery
        onTextChanged: ArchivesPage.listQuery = text
    }

    AppText {
        objectName: "noArchiveMatches"
        visible: ArchivesPage.noListMatches
        text: "No matches."
        tone: "muted"
        size: 0.9
    }

    Repeater {
        model: ArchivesPage.snapshots

        ArchiveListRow {
            width: pane.width
        }
    }

    // Ctrl/Cmd+F on this view.
    Connections {
        target: AppEvents
        function onSearch(target) {
            if (pane.visible && AppEvents.accepts("archives", target))
                search.focusField()
        }
    }
}
