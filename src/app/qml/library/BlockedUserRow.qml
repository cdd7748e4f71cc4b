import QtQuick
import Ostrivane
import Ostrivane.Settings

// A blocked poster: the ID's coloured avatar with its first two characters, the ID, where and when
// it was blocked (and why), and the "Unblock" button.
Rectangle {
    id: row

    required property string posterId
    required property string initials
    required property color avatarColor
    required property string dateLine
    signal unblock

    implicitHeight: Math.max(avatar.height, textColumn.implicitHeight) + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Rectangle {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: 2 * Theme.rootPixelSize
        height: width
        radius: width / 2
        color: row.avatarColor

        Text {
            anchors.centerIn: parent
            text: row.initials
            textFormat: Text.PlainText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 0.75 * Theme.rootPixelSize
            font.weight: Font.Bold
        }
    }

    Column {
        id: textColumn
        anchors.left: avatar.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: unblockButton.left
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.2 * Theme.rootPixelSize

        AppText {
            width: parent.width
            text: row.posterId
            mono: true
            size: 0.95
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }

        AppText {
            width: parent.width
            text: row.dateLine
            tone: "muted"
            size: 0.85
            elide: Text.ElideRight
        }
    }

    AppButton {
        id: unblockButton
        objectName: "rowAction"
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: "Unblock"
        onClicked: row.unblock()
    }
}
