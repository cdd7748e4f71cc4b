import QtQuick
import Ostrivane.Core

// The navigation column.
Rectangle {
    color: Theme.surface

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }

    Row {
        id: brand
        x: 1.25 * Theme.rootPixelSize
        y: 1.25 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        Rectangle {
            width: 1.6 * Theme.rootPixelSize
            height: width
            radius: 0.45 * Theme.rootPixelSize
            color: Theme.accent
            anchors.verticalCenter: parent.verticalCenter

            Text {
                anchors.centerIn: parent
                text: "O"
                color: "#ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 0.95 * Theme.rootPixelSize
                font.weight: Font.Bold
            }
        }

        Text {
            text: Shell.productName
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 1.2 * Theme.rootPixelSize
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    ListView {
        id: navigation
        objectName: "navigation"
        anchors.top: brand.bottom
        anchors.topMargin: 1.25 * Theme.rootPixelSize
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        clip: true
        spacing: 0.125 * Theme.rootPixelSize
        model: Shell.navigationItems
        boundsBehavior: Flickable.StopAtBounds
        delegate: NavItem {
            required property var modelData
            width: navigation.width
            title: modelData.title
            path: modelData.path
        }
    }

    Text {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: 1.25 * Theme.rootPixelSize
        text: Shell.productName + " " + Shell.version
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: 0.75 * Theme.rootPixelSize
    }
}
