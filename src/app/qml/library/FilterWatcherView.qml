pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Shell
import Ostrivane.Settings
import Ostrivane.Library

// "/filter-watcher": saved searches that scan board catalogs, and the inbox of their hits. The header
// (alerts, last scan, "Scan Now"), the "Add Saved Search" box, then two tabs: the hits and the rules.
// Its view state lives in an editor made for this view and gone with it.
Item {
    id: view

    readonly property FilterWatcherEditor editor: FilterWatcherStore.createEditor(view)
    property string tab: "matches"

    objectName: "filterWatcherView"
    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    // Ctrl/Cmd+R scans now, as "Scan Now" does.
    Connections {
        target: AppEvents
        function onRefresh(target) {
            if (AppEvents.accepts("filter-watcher", target) && view.editor.canScan)
                view.editor.scanNow()
        }
    }

    Column {
        id: column
        x: 2 * Theme.rootPixelSize
        y: 2 * Theme.rootPixelSize
        width: Math.min(view.width - 4 * Theme.rootPixelSize, 60 * Theme.rootPixelSize)
        spacing: 1.25 * Theme.rootPixelSize

        PageHeading {
            width: parent.width
            title: "Filter Watcher"

            AppButton {
                objectName: "enableAlerts"
                visible: view.editor.showEnableAlerts
                text: "Enable Alerts"
                onClicked: view.editor.enableAlerts()
            }

            AppText {
                objectName: "lastScan"
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: view.editor.lastScanText
                tone: "muted"
                size: 0.85
            }

            TipButton {
                objectName: "scanNow"
                text: view.editor.scanButtonText
                accent: true
                available: view.editor.canScan
                onClicked: view.editor.scanNow()
            }
        }

        FilterWatcherAddBox {
            width: parent.width
            editor: view.editor
        }

        Row {
            spacing: 0.5 * Theme.rootPixelSize

            FilterWatcherTab {
                objectName: "matchesTab"
                text: view.editor.matchesTabText
                selected: view.tab === "matches"
                onClicked: view.tab = "matches"
            }

            FilterWatcherTab {
                objectName: "patternsTab"
                text: view.editor.patternsTabText
                selected: view.tab === "patterns"
                onClicked: view.tab = "patterns"
            }
        }

        Column {
            objectName: "matchesPanel"
            width: parent.width
            visible: view.tab === "matches"
            spacing: 0.5 * Theme.rootPixelSize

            Row {
                visible: FilterWatcherStore.matchCount > 0
                spacing: 0.5 * Theme.rootPixelSize

                AppButton {
                    objectName: "markAllRead"
                    text: "Mark all read"
                    onClicked: FilterWatcherStore.markAllSeen()
                }

                AppButton {
                    objectName: "clearMatches"
                    text: "Clear all"
                    onClicked: FilterWatcherStore.clearMatches()
                }
            }

            StatePanel {
                objectName: "noMatches"
                width: parent.width
                visible: FilterWatcherStore.matchCount === 0
                icon: "◎"
                title: "No matches yet"
                description: "Add patterns and scan boards to find matching threads"
            }

            // The inbox is bounded (200 hits) and scrolls with the main pane.
            Repeater {
                model: FilterWatcherStore.matches
                delegate: FilterWatcherMatchRow {
                    width: parent ? parent.width : 0
                }
            }
        }

        Column {
            objectName: "patternsPanel"
            width: parent.width
            visible: view.tab === "patterns"
            spacing: 0.5 * Theme.rootPixelSize

            StatePanel {
                objectName: "noPatterns"
                width: parent.width
                visible: FilterWatcherStore.patternCount === 0
                icon: "∗"
                title: "No patterns"
                description: "Add a regex pattern above to start watching"
            }

            Repeater {
                model: FilterWatcherStore.patterns
                delegate: FilterWatcherPatternRow {
                    width: parent ? parent.width : 0
                    editor: view.editor
                }
            }
        }
    }
}
