pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// Eight placeholder post cards while the thread loads; every other one with a picture block.
Flickable {
    id: skeleton

    property real headerSpace

    objectName: "threadSkeleton"
    interactive: false
    contentHeight: column.height

    Column {
        id: column
        x: Theme.rootPixelSize
        y: skeleton.headerSpace
        width: skeleton.width - 2 * Theme.rootPixelSize
        spacing: 0.75 * Theme.rootPixelSize

        Repeater {
            model: 8

            Rectangle {
                id: placeholder
                required property int index
                width: column.width
                height: 8.5 * Theme.rootPixelSize
                radius: 0.75 * Theme.rootPixelSize
                color: Theme.surface
                border.color: Theme.border

                ShimmerBlock {
                    x: 0.85 * Theme.rootPixelSize
                    y: 0.85 * Theme.rootPixelSize
                    width: 12 * Theme.rootPixelSize
                    height: 0.9 * Theme.rootPixelSize
                }

                ShimmerBlock {
                    id: picture
                    visible: placeholder.index % 2 === 0
                    x: 0.85 * Theme.rootPixelSize
                    y: 2.4 * Theme.rootPixelSize
                    width: 96 * Theme.fontScale
                    height: Math.min(width, parent.height - y - 0.85 * Theme.rootPixelSize)
                }

                Column {
                    x: picture.visible ? picture.x + picture.width + 0.85 * Theme.rootPixelSize
                                       : 0.85 * Theme.rootPixelSize
                    y: 2.4 * Theme.rootPixelSize
                    width: parent.width - x - 0.85 * Theme.rootPixelSize
                    spacing: 0.5 * Theme.rootPixelSize

                    Repeater {
                        model: 3
                        ShimmerBlock {
                            required property int index
                            width: parent.width * (index === 2 ? 0.55 : 1)
                            height: 0.8 * Theme.rootPixelSize
                        }
                    }
                }
            }
        }
    }
}
