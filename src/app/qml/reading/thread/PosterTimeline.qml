import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The highlighted poster's posts in thread order, over a dimmed backdrop; a press on the backdrop
// closes it. Quote links jump in the thread behind and leave the timeline open.
Item {
    id: timeline

    objectName: "posterTimeline"

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)

        TapHandler {
            onTapped: ThreadAids.closeTimeline()
        }
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Math.min(46 * Theme.rootPixelSize, parent.width - 2 * Theme.rootPixelSize)
        height: Math.min(heading.height + list.contentHeight + 3 * Theme.rootPixelSize, 0.8 * parent.height)
        radius: 0.75 * Theme.rootPixelSize
        color: Theme.background
        border.color: Theme.border

        // Presses inside the panel stay here.
        TapHandler {}

        PosterTimelineHeading {
            id: heading
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.rootPixelSize
        }

        ListView {
            id: list
            objectName: "posterTimelineList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: heading.bottom
            anchors.bottom: parent.bottom
            anchors.margins: Theme.rootPixelSize
            clip: true
            spacing: 0.6 * Theme.rootPixelSize
            boundsBehavior: Flickable.StopAtBounds
            model: ThreadAids.timeline
            delegate: PosterTimelineEntry {
                width: ListView.view.width
            }
        }
    }
}
