import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// "Poster Timeline", the poster's ID chip as the post cards draw it, the count and the close button.
Item {
    implicitHeight: 2.25 * Theme.rootPixelSize

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.6 * Theme.rootPixelSize

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Poster Timeline"
            size: 1.1
            font.weight: Font.Bold
        }

        HeaderChip {
            objectName: "timelineIdChip"
            anchors.verticalCenter: parent.verticalCenter
            readonly property PostView chipView: ThreadAids.timelineChipView
            visible: chipView !== null
            maxWidth: 14 * Theme.rootPixelSize
            text: chipView ? "ID:" + chipView.posterIdText : ""
            mono: true
            tint: chipView && chipView.idChipText.valid ? chipView.idChipText : Theme.textMuted
            fill: chipView && chipView.idChipBackground.valid ? chipView.idChipBackground : Theme.surfaceRaised
        }

        AppText {
            objectName: "timelineCount"
            anchors.verticalCenter: parent.verticalCenter
            text: ThreadAids.timelineCountText
            tone: "muted"
            size: 0.85
        }
    }

    IconButton {
        objectName: "timelineClose"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "close"
        tooltip: "Close"
        onClicked: ThreadAids.closeTimeline()
    }
}
