pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState
import Ostrivane.Reading

// The strip of 48 px square thumbnails along the bottom: the current one ringed in the accent and
// enlarged, the others dimmed; a press goes to that item.
ListView {
    id: strip

    objectName: "viewerStrip"
    readonly property real cellPx: 48 * Theme.fontScale

    implicitWidth: count * (cellPx + spacing) + 0.5 * cellPx
    height: cellPx * 1.25
    orientation: ListView.Horizontal
    spacing: 0.5 * Theme.rootPixelSize
    leftMargin: 0.25 * cellPx
    rightMargin: 0.25 * cellPx
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: MediaViewerStore.items
    currentIndex: MediaViewerStore.currentIndex
    highlightFollowsCurrentItem: false
    onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)

    delegate: Item {
        id: cell

        required property int index
        required property string thumbnailUrl
        readonly property bool current: index === MediaViewerStore.currentIndex

        objectName: "viewerStripItem"
        width: strip.cellPx
        height: strip.height

        Thumbnail {
            id: picture
            anchors.centerIn: parent
            url: cell.thumbnailUrl
            sizePx: 48
            scale: cell.current ? 1.1 : 1
            opacity: cell.current ? 1 : 0.5
        }

        // The ring over the picture (a border under it would be covered).
        Rectangle {
            anchors.fill: picture
            scale: picture.scale
            visible: cell.current
            radius: picture.radius
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: MediaViewerState.goTo(cell.index)
        }
    }
}
