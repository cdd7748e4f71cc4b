import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// The notice of the Notices store, at the bottom centre of the window: its text, its action and a
// close control. Errors carry the danger colour.
Item {
    id: host

    Rectangle {
        id: card
        objectName: "notice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1.5 * Theme.rootPixelSize
        width: Math.min(row.implicitWidth + 1.5 * Theme.rootPixelSize, host.width - 4 * Theme.rootPixelSize)
        height: row.implicitHeight + Theme.rootPixelSize
        radius: 0.6 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Notices.isError ? Theme.danger : Theme.border
        visible: opacity > 0
        opacity: Notices.shown ? 1 : 0

        Behavior on opacity {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: 150 }
        }

        HoverHandler {
            onHoveredChanged: Notices.setHovered(hovered)
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 0.75 * Theme.rootPixelSize

            AppText {
                objectName: "noticeText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, host.width - 14 * Theme.rootPixelSize)
                text: Notices.text
                tone: Notices.isError ? "danger" : "normal"
                size: 0.9
                wrapMode: Text.Wrap
            }

            AppButton {
                objectName: "noticeAction"
                anchors.verticalCenter: parent.verticalCenter
                visible: Notices.actionLabel.length > 0
                text: Notices.actionLabel
                accent: true
                onClicked: Notices.runAction()
            }

            IconButton {
                objectName: "noticeClose"
                anchors.verticalCenter: parent.verticalCenter
                icon: "close"
                tooltip: "Dismiss"
                onClicked: Notices.dismiss()
            }
        }
    }
}
