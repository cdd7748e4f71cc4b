import QtQuick
import Ostrivane
import Ostrivane.Settings

// "New posts" between the read posts and the first unread one.
Item {
    objectName: "newPostsDivider"
    implicitHeight: 1.75 * Theme.rootPixelSize

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 2
        radius: 1
        color: "#30D158"
        opacity: 0.7
    }

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 1.4 * Theme.rootPixelSize
        height: label.implicitHeight + 0.4 * Theme.rootPixelSize
        radius: height / 2
        color: Theme.background
        border.color: "#30D158"

        AppText {
            id: label
            anchors.centerIn: parent
            text: "New posts"
            color: "#30D158"
            size: 0.8
            font.weight: Font.DemiBold
        }
    }
}
