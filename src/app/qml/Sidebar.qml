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
        x: Theme.rem(1.25)
        y: Theme.rem(1.25)
        spacing: Theme.rem(0.6)

        Rectangle {
            width: Theme.rem(1.6)
            height: width
            radius: Theme.rem(0.45)
            color: Theme.accent
            anchors.verticalCenter: parent.verticalCenter

            Text {
                anchors.centerIn: parent
                text: "O"
                color: "#ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.rem(0.95)
                font.weight: Font.Bold
            }
        }

        Text {
            text: Shell.productName
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.rem(1.2)
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    ListView {
        id: navigation
        objectName: "navigation"
        anchors.top: brand.bottom
        anchors.topMargin: Theme.rem(1.25)
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.rem(0.75)
        anchors.rightMargin: Theme.rem(0.75)
        clip: true
        spacing: Theme.rem(0.125)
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
        anchors.margins: Theme.rem(1.25)
        text: Shell.productName + " " + Shell.version
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.rem(0.75)
    }
}
