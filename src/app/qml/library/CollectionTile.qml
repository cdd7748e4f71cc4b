pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// A collection in the list: a 2 × 2 mosaic of its first thumbnails, the name and the item count,
// and a delete control.
Rectangle {
    id: tile

    required property string collectionId
    required property string name
    required property string countText
    required property var mosaic
    signal opened
    signal deleted

    objectName: "collectionTile"
    implicitHeight: content.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.75 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : Theme.surface
    border.color: mouse.containsMouse ? Theme.accent : Theme.border

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.opened()
    }

    Column {
        id: content
        x: 0.75 * Theme.rootPixelSize
        y: 0.75 * Theme.rootPixelSize
        width: parent.width - 1.5 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        Grid {
            id: mosaicGrid
            columns: 2
            spacing: 2
            width: parent.width

            Repeater {
                model: tile.mosaic

                delegate: Thumbnail {
                    required property string modelData
                    sizePx: (mosaicGrid.width - 2) / 2 / Theme.fontScale
                    radius: 0.25 * Theme.rootPixelSize
                    url: modelData
                }
            }
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(texts.implicitHeight, deleteButton.height)

            Column {
                id: texts
                anchors.left: parent.left
                anchors.right: deleteButton.left
                anchors.rightMargin: 0.5 * Theme.rootPixelSize
                spacing: 0.15 * Theme.rootPixelSize

                AppText {
                    objectName: "collectionName"
                    width: parent.width
                    text: tile.name
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }

                AppText {
                    objectName: "collectionCount"
                    text: tile.countText
                    tone: "muted"
                    size: 0.8
                }
            }

            IconButton {
                id: deleteButton
                objectName: "deleteCollection"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "trash"
                tooltip: "Delete collection"
                tint: Theme.textMuted
                onClicked: tile.deleted()
            }
        }
    }
}
