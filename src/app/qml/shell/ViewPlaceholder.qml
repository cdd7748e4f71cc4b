import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// Stands in for a view that is not built yet and says so.
Item {
    implicitHeight: Math.max(panel.implicitHeight + 4 * Theme.rootPixelSize, 400)

    StatePanel {
        id: panel
        objectName: "viewPlaceholder"
        anchors.left: parent.left
        anchors.right: parent.right
        y: 2 * Theme.rootPixelSize
        icon: "…"
        title: Router.viewTitle
        description: "Not built yet\n" + Router.path
    }
}
