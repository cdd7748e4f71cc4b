import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// "File Info": the current file's facts in rows, 288 px wide on the right.
Rectangle {
    id: panel

    objectName: "viewerInfoPanel"
    width: 18 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    MouseArea {
        anchors.fill: parent
        onWheel: (wheel) => wheel.accepted = true
    }

    AppText {
        id: title
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.rootPixelSize
        text: "File Info"
        font.weight: Font.DemiBold
    }

    IconButton {
        objectName: "viewerInfoClose"
        anchors.right: parent.right
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: title.verticalCenter
        icon: "close"
        tooltip: "Close"
        onClicked: MediaViewerState.menus.closeInfo()
    }

    Column {
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Theme.rootPixelSize
        spacing: 0.75 * Theme.rootPixelSize

        Repeater {
            model: MediaViewerState.infoRows

            Column {
                required property var modelData

                width: parent.width
                spacing: 0.15 * Theme.rootPixelSize

                AppText {
                    text: parent.modelData.label
                    size: 0.75
                    tone: "muted"
                }

                AppText {
                    width: parent.width
                    text: parent.modelData.value
                    mono: parent.modelData.mono
                    size: 0.875
                    wrapMode: Text.WrapAnywhere
                }
            }
        }
    }
}
