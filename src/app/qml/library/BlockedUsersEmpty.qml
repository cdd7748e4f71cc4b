import QtQuick
import Ostrivane
import Ostrivane.Settings

// The blocked users view with nothing blocked: a faint no-entry sign, the title and a hint.
Item {
    implicitHeight: column.implicitHeight + 6 * Theme.rootPixelSize

    Column {
        id: column
        objectName: "emptyState"
        anchors.centerIn: parent
        width: Math.min(parent.width, 34 * Theme.rootPixelSize)
        spacing: 0.75 * Theme.rootPixelSize

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "🚫"
            size: 3
            opacity: 0.35
        }

        AppText {
            width: parent.width
            text: "No blocked users"
            size: 1.25
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
        }

        AppText {
            width: parent.width
            text: "Right-click a post and select \"Block Poster\" to hide all their posts."
            tone: "muted"
            size: 0.9
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
