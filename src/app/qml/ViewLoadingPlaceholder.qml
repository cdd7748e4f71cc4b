import QtQuick
import Ostrivane.Core

// Shown while a lazily loaded view loads: two header bars and a grid of six shimmer cards.
Rectangle {
    id: placeholder
    color: Theme.background

    readonly property int columns: width >= 1024 ? 3 : (width >= 640 ? 2 : 1)
    readonly property real gap: Theme.rem(1)

    Column {
        anchors.fill: parent
        anchors.margins: Theme.rem(1.5)
        spacing: Theme.rem(1.5)

        Row {
            spacing: Theme.rem(0.75)
            ShimmerBlock { width: Theme.rem(9); height: Theme.rem(1); radius: height / 2 }
            ShimmerBlock { width: Theme.rem(5); height: Theme.rem(1); radius: height / 2 }
        }

        Grid {
            id: grid
            columns: placeholder.columns
            spacing: placeholder.gap
            width: parent.width

            Repeater {
                model: 6
                Column {
                    width: (grid.width - (placeholder.columns - 1) * placeholder.gap) / placeholder.columns
                    spacing: Theme.rem(0.5)
                    ShimmerBlock { width: parent.width; height: width * 3 / 4 }
                    ShimmerBlock { width: parent.width * 2 / 3; height: Theme.rem(0.8) }
                    ShimmerBlock { width: parent.width; height: Theme.rem(0.8) }
                }
            }
        }
    }
}
