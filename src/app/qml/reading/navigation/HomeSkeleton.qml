pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// The overview while the board list loads: a heading bar, the card and two groups of 14 tiles.
Column {
    id: skeleton
    objectName: "homeSkeleton"

    property int columns: 2
    readonly property real tileWidth: (width - (columns - 1) * Theme.rootPixelSize) / columns

    spacing: 2 * Theme.rootPixelSize

    ShimmerBlock {
        width: 10 * Theme.rootPixelSize
        height: 2 * Theme.rootPixelSize
    }

    ShimmerBlock {
        width: Math.min(parent.width, 36 * Theme.rootPixelSize)
        height: 5 * Theme.rootPixelSize
        radius: 0.75 * Theme.rootPixelSize
    }

    Repeater {
        model: 2
        delegate: Column {
            width: skeleton.width
            spacing: Theme.rootPixelSize

            ShimmerBlock {
                width: 8 * Theme.rootPixelSize
                height: 1.25 * Theme.rootPixelSize
            }

            Grid {
                columns: skeleton.columns
                spacing: Theme.rootPixelSize

                Repeater {
                    model: 14
                    delegate: ShimmerBlock {
                        width: skeleton.tileWidth
                        height: width * 0.75 + 3.5 * Theme.rootPixelSize
                        radius: 0.75 * Theme.rootPixelSize
                    }
                }
            }
        }
    }
}
