import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The 8 px handle between the catalog column and the thread pane. Dragging it sets the column's
// width; the line in its middle takes the accent colour while dragging.
Item {
    id: handle

    objectName: "paneResizeHandle"
    width: 8
    Accessible.role: Accessible.Separator
    Accessible.name: "Drag to resize"

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1
        height: parent.height
        color: BoardLayout.dragging ? Theme.accent : Theme.border
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        onPressed: mouseEvent => BoardLayout.beginDrag(mapToItem(null, mouseEvent.x, 0).x / Theme.fontScale)
        onPositionChanged: mouseEvent => {
            if (pressed)
                BoardLayout.dragTo(mapToItem(null, mouseEvent.x, 0).x / Theme.fontScale)
        }
        onReleased: BoardLayout.endDrag()
        onCanceled: BoardLayout.endDrag()
    }

    AppToolTip {
        text: "Drag to resize"
        shown: mouse.containsMouse && !BoardLayout.dragging
    }
}
