import QtQuick
import Ostrivane
import Ostrivane.Core

// The navigation column: the brand, the destinations (they scroll when the window is short) and the
// version in the footer.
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

            AppText {
                anchors.centerIn: parent
                text: "O"
                tone: "onAccent"
                size: 0.95
                font.weight: Font.Bold
            }
        }

        AppText {
            text: Shell.productName
            size: 1.2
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
        anchors.bottomMargin: 0.5 * Theme.rootPixelSize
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

    Rectangle {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        height: footerText.implicitHeight + 2 * Theme.rootPixelSize
        color: Theme.surface

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }

        AppText {
            id: footerText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 1.25 * Theme.rootPixelSize
            text: Shell.productName + " " + Shell.version
            tone: "muted"
            size: 0.75
        }
    }
}
