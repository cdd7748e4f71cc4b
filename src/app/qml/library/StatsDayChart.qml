pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The last 14 days as bars on a labelled value axis, with the day under each bar; the pointer on a
// bar shows the day's counts.
StatsCard {
    id: chart

    readonly property StatsOverview overview: StatsStore.overview
    readonly property real axisWidth: 3.5 * Theme.rootPixelSize
    readonly property real dayLabelsHeight: 2.4 * Theme.rootPixelSize

    title: overview.chartTitle
    icon: "▥"
    iconColor: Theme.accent

    headerActions: [
        AppButton {
            objectName: "chartThreads"
            text: "Threads"
            accent: chart.overview.chartMetric === "threads"
            onClicked: chart.overview.chartMetric = "threads"
        },
        AppButton {
            objectName: "chartTime"
            text: "Time"
            accent: chart.overview.chartMetric === "time"
            onClicked: chart.overview.chartMetric = "time"
        }
    ]

    Item {
        width: parent.width
        height: 15 * Theme.rootPixelSize

        Item {
            id: plot
            x: chart.axisWidth
            y: 1.2 * Theme.rootPixelSize
            width: parent.width - chart.axisWidth
            height: parent.height - y - chart.dayLabelsHeight
        }

        // The value axis: a grid line and a label per tick.
        Repeater {
            model: chart.overview.chartTicks

            Item {
                id: tick
                required property var modelData

                y: plot.y + plot.height * (1 - modelData.fraction)
                width: parent.width

                Rectangle {
                    x: plot.x
                    width: plot.width
                    height: 1
                    color: Theme.border
                    opacity: tick.modelData.fraction === 0 ? 1 : 0.6
                }

                AppText {
                    objectName: "axisLabel"
                    anchors.right: parent.left
                    anchors.rightMargin: -chart.axisWidth + 0.6 * Theme.rootPixelSize
                    anchors.verticalCenter: parent.top
                    text: tick.modelData.text
                    tone: "muted"
                    size: 0.75
                }
            }
        }

        Row {
            x: plot.x
            y: plot.y
            width: plot.width
            height: plot.height + chart.dayLabelsHeight

            Repeater {
                id: bars
                model: chart.overview.days

                Item {
                    id: day

                    required property string dayLabel
                    required property string weekdayLabel
                    required property real fraction
                    required property string valueText
                    required property string toolTip
                    required property bool isToday

                    width: plot.width / Math.max(bars.count, 1)
                    height: parent.height

                    Rectangle {
                        id: bar
                        objectName: "dayBar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: plot.height - height
                        width: Math.min(parent.width * 0.62, 2.5 * Theme.rootPixelSize)
                        height: Math.max(day.fraction * plot.height, day.fraction > 0 ? 2 : 0)
                        radius: Math.min(0.3 * Theme.rootPixelSize, width / 2)
                        color: Theme.accent
                        opacity: day.isToday || hover.containsMouse ? 1 : 0.6
                    }

                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: bar.top
                        anchors.bottomMargin: 0.15 * Theme.rootPixelSize
                        text: day.valueText
                        size: 0.7
                        font.weight: Font.DemiBold
                    }

                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: plot.height + 0.35 * Theme.rootPixelSize

                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: day.dayLabel
                            tone: day.isToday ? "accent" : "normal"
                            size: 0.75
                            font.weight: day.isToday ? Font.Bold : Font.Normal
                        }

                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: day.weekdayLabel
                            tone: "muted"
                            size: 0.65
                        }
                    }

                    MouseArea {
                        id: hover
                        anchors.fill: parent
                        hoverEnabled: true
                    }

                    AppToolTip {
                        text: day.toolTip
                        shown: hover.containsMouse
                    }
                }
            }
        }
    }
}
