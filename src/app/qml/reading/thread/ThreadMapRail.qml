pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The thread map beside the posts: a band where the reader is, markers for highlighted, unread
// and new posts, and a press that scrolls there.
Rectangle {
    id: rail

    // The share of the scrollable range reached, 0 … 1.
    property real progress: 0
    signal pressedAt(real y, real railHeight)

    objectName: "threadMap"
    width: 16
    height: 208
    radius: width / 2
    color: Qt.rgba(Theme.surfaceRaised.r, Theme.surfaceRaised.g, Theme.surfaceRaised.b, 0.92)
    border.color: Theme.border

    Rectangle {
        objectName: "threadMapBand"
        x: 2
        width: parent.width - 4
        height: 24
        y: Math.max(0, Math.min(rail.height - height, rail.progress * rail.height - height / 2))
        radius: 4
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.28)
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.6)
    }

    Repeater {
        model: ThreadAids.markers

        Rectangle {
            required property string markerColor
            required property real position
            x: 3
            width: rail.width - 6
            height: 3
            radius: 1.5
            y: Math.max(0, Math.min(rail.height - height, position / 100 * rail.height - height / 2))
            color: markerColor.length > 0 ? markerColor : Theme.accent
        }
    }

    HoverTitle {
        text: "Thread map"
    }

    TapHandler {
        onTapped: (point) => rail.pressedAt(point.position.y, rail.height)
    }
}
