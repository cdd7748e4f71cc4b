pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Shell
import Ostrivane.Settings
import Ostrivane.Library

// "/stats": today, the last seven days and all time, the daily chart, streaks and the top boards;
// while tracking is off, only the panel that turns it on.
Item {
    id: page

    readonly property StatsOverview overview: StatsStore.overview
    readonly property real gap: 1 * Theme.rootPixelSize
    // Cards sit side by side when there is room for three readable columns.
    readonly property bool wide: column.width >= 42 * Theme.rootPixelSize

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    // Ctrl/Cmd+R reads the figures again.
    Connections {
        target: AppEvents
        function onRefresh(target) {
            if (AppEvents.accepts("stats", target))
                page.overview.refresh()
        }
    }

    Column {
        id: column
        x: 2 * Theme.rootPixelSize
        y: 2 * Theme.rootPixelSize
        width: Math.min(page.width - 4 * Theme.rootPixelSize, 64 * Theme.rootPixelSize)
        spacing: 1.25 * Theme.rootPixelSize

        StatePanel {
            objectName: "trackingPaused"
            width: parent.width
            visible: !StatsStore.trackingEnabled
            icon: "▥"
            title: "Stats"
            description: "Session and browsing analytics are currently paused."
            actionText: "Enable Stats Tracking"
            onAction: StatsStore.setTrackingEnabled(true)
        }

        PageHeading {
            width: parent.width
            visible: StatsStore.trackingEnabled
            title: "Stats"
            subtitle: "A quick snapshot of your Ostrivane activity."

            AppButton {
                objectName: "pauseTracking"
                text: "Pause tracking"
                onClicked: StatsStore.setTrackingEnabled(false)
            }

            AppButton {
                objectName: "resetStats"
                text: "Reset stats"
                onClicked: StatsStore.resetStats()
            }
        }

        Grid {
            width: parent.width
            visible: StatsStore.trackingEnabled
            columns: page.wide ? 3 : 1
            spacing: page.gap

            Repeater {
                model: page.overview.periodCards

                StatsCard {
                    id: period
                    required property var modelData

                    objectName: "periodCard"
                    width: page.wide ? (column.width - 2 * page.gap) / 3 : column.width
                    title: modelData.title
                    icon: modelData.icon
                    iconColor: modelData.iconColor

                    StatsFactLines {
                        width: parent.width
                        model: period.modelData.lines
                    }
                }
            }
        }

        StatsDayChart {
            width: parent.width
            visible: StatsStore.trackingEnabled
        }

        Grid {
            width: parent.width
            visible: StatsStore.trackingEnabled
            columns: page.wide ? 2 : 1
            spacing: page.gap

            StatsCard {
                objectName: "streaksCard"
                width: page.wide ? (column.width - 2 * page.gap) / 3 : column.width
                title: "Streaks"
                icon: "↯"
                iconColor: "#FF375F"

                StatsFactLines {
                    width: parent.width
                    model: page.overview.streakLines
                }
            }

            StatsTopBoards {
                width: page.wide ? column.width - (column.width - 2 * page.gap) / 3 - page.gap : column.width
            }
        }
    }
}
