import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A low-signal reply folded into a slim row, with "Expand".
Rectangle {
    id: row

    required property var postNo

    objectName: "p" + postNo
    implicitHeight: 2.6 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border
    opacity: 0.85

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 0.85 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.75 * Theme.rootPixelSize

        AppText {
            text: "No." + row.postNo
            textFormat: Text.PlainText
            mono: true
            size: 0.8
            tone: "muted"
        }
        AppText {
            text: "Low-signal reply collapsed"
            size: 0.8
            tone: "muted"
            font.italic: true
        }
    }

    AppButton {
        objectName: "expandPost"
        anchors.right: parent.right
        anchors.rightMargin: 0.4 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: "Expand"
        onClicked: ThreadPage.expandPost(row.postNo)
    }
}
