import QtQuick
import Ostrivane
import Ostrivane.Core

// The frame of "/": sidebar on the left, the routed main pane, and the overlay layer on top.
Item {
    Sidebar {
        id: sidebar
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 15 * Theme.rootPixelSize
    }

    MainPane {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebar.right
        anchors.right: parent.right
    }

    // Command palette, shortcut help and context menu draw here.
    Item {
        objectName: "overlayLayer"
        anchors.fill: parent

        ContextMenuLayer {}
    }
}
