import QtQuick
import Ostrivane
import Ostrivane.Settings

// A saved item: its thumbnail, the file name on a dark strip, the "DUP" tag, and in selection mode
// a round selection mark. Dragging it carries the item (its drag payload) to another collection.
Item {
    id: tile

    required property string itemId
    required property string thumbnailUrl
    required property string filename
    required property bool duplicate
    required property bool selected
    required property string dragPayload
    property bool selectionMode: false
    signal activated
    signal removed

    objectName: "collectionItem"
    // Above its neighbours while its picture is dragged.
    z: mouse.drag.active ? 10 : 0

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 0.6 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.width: tile.selectionMode && tile.selected ? 3 : 1
        border.color: tile.selectionMode && tile.selected ? Theme.accent : Theme.border
        opacity: mouse.drag.active ? 0.4 : 1

        Thumbnail {
            anchors.fill: parent
            anchors.margins: frame.border.width
            sizePx: width / Theme.fontScale
            radius: frame.radius - frame.border.width
            url: tile.thumbnailUrl
        }

        CollectionItemCaption {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: frame.border.width
            text: tile.filename
        }
    }

    // What the pointer carries: a copy of the picture; the tile stays in its place.
    Thumbnail {
        id: dragProxy
        width: tile.width * 0.6
        sizePx: width / Theme.fontScale
        url: tile.thumbnailUrl
        visible: mouse.drag.active
        opacity: 0.85
        border.color: Theme.accent
        border.width: 2

        Drag.active: mouse.drag.active
        Drag.dragType: Drag.Internal
        Drag.supportedActions: Qt.CopyAction
        Drag.proposedAction: Qt.CopyAction
        Drag.keys: ["application/x-ostrivane-media-item"]
        Drag.mimeData: ({"application/x-ostrivane-media-item": tile.dragPayload})
        Drag.source: tile
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: drag.active ? Qt.ClosedHandCursor : Qt.PointingHandCursor
        drag.target: dragProxy
        drag.threshold: 8
        onPressed: mouseEvent => {
            dragProxy.x = mouseEvent.x - dragProxy.width / 2
            dragProxy.y = mouseEvent.y - dragProxy.height / 2
        }
        onClicked: tile.activated()
        onReleased: {
            if (dragProxy.Drag.active)
                dragProxy.Drag.drop()
        }
    }

    Rectangle {
        objectName: "duplicateTag"
        x: 0.5 * Theme.rootPixelSize
        y: 0.5 * Theme.rootPixelSize
        visible: tile.duplicate
        width: dupText.implicitWidth + 0.8 * Theme.rootPixelSize
        height: dupText.implicitHeight + 0.2 * Theme.rootPixelSize
        radius: 0.3 * Theme.rootPixelSize
        color: Theme.danger

        AppText {
            id: dupText
            anchors.centerIn: parent
            text: "DUP"
            size: 0.7
            font.weight: Font.Bold
            color: "white"
        }
    }

    CollectionSelectionMark {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.5 * Theme.rootPixelSize
        visible: tile.selectionMode
        selected: tile.selected
        onToggled: tile.activated()
    }

    IconButton {
        objectName: "removeItem"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.4 * Theme.rootPixelSize
        visible: !tile.selectionMode && hover.hovered && !mouse.drag.active
        color: Qt.rgba(0, 0, 0, 0.6)
        icon: "close"
        tint: "white"
        tooltip: "Remove from collection"
        onClicked: tile.removed()
    }
}
