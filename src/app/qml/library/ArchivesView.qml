pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// "/archives": the local snapshots of threads that were about to die, a searchable list beside the
// selected snapshot's posts (stacked on narrow windows).
Item {
    id: view

    readonly property real gap: 1 * Theme.rootPixelSize
    readonly property real listWidth: 21.25 * Theme.rootPixelSize // 340 px
    // Side by side while the detail pane keeps a readable width next to the list.
    readonly property bool wide: column.width >= listWidth + gap + 30 * Theme.rootPixelSize

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    Component.onCompleted: ArchivesPage.enter()
    Component.onDestruction: ArchivesPage.leave()

    Column {
        id: column
        x: 2 * Theme.rootPixelSize
        y: 2 * Theme.rootPixelSize
        width: Math.min(view.width - 4 * Theme.rootPixelSize, 80 * Theme.rootPixelSize)
        spacing: 1.25 * Theme.rootPixelSize

        PageHeading {
            width: parent.width
            title: "Archives"
            subtitle: ArchivesPage.countText

            AppButton {
                objectName: "clearArchives"
                text: "Clear All"
                enabled: ArchivesPage.hasSnapshots
                opacity: enabled ? 1 : 0.5
                onClicked: ArchivesPage.clearAll()
            }
        }

        StatePanel {
            objectName: "emptyState"
            width: parent.width
            visible: !ArchivesPage.hasSnapshots
            icon: "▤"
            title: "No saved archives yet"
            description: "Enable Auto-Save Dying Threads in Settings and open active threads near bump limit."
        }

        Grid {
            width: parent.width
            visible: ArchivesPage.hasSnapshots
            columns: view.wide ? 2 : 1
            spacing: view.gap

            ArchiveList {
                width: view.wide ? view.listWidth : column.width
            }

            ArchiveDetail {
                width: view.wide ? column.width - view.listWidth - view.gap : column.width
            }
        }
    }
}
