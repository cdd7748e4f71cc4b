pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// Shown while a lazily loaded view loads: two header bars and a grid of six shimmer cards.
Rectangle {
    id: placeholder
    color: Theme.background

    readonly property int columns: width >= 1024 ? 3 : (width >= 640 ? 2 : 1)
    readonly property real gap: 1 * Theme.rootPixelSize

    Column {
        anchors.fill: parent
        anchors.margins: 1.5 * Theme.rootPixelSize
        spacing: 1.5 * Theme.rootPixelSize

        Row {
            spacing: 0.75 * Theme.rootPixelSize
            ShimmerBlock { width: 9 * Theme.rootPixelSize; height: 1 * Theme.rootPixelSize; radius: height / 2 }
            ShimmerBlock { width: 5 * Theme.rootPixelSize; height: 1 * Theme.rootPixelSize; radius: height / 2 }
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
                    spacing: 0.5 * Theme.rootPixelSize
                    ShimmerBlock { width: parent.width; height: width * 3 / 4 }
                    ShimmerBlock { width: parent.width * 2 / 3; height: 0.8 * Theme.rootPixelSize }
                    ShimmerBlock { width: parent.width; height: 0.8 * Theme.rootPixelSize }
                }
            }
        }
    }
}
