import QtQuick
import Ostrivane.Core

// Shown in place of the layout for a path no route matches or a view that failed.
Rectangle {
    color: Theme.background

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 2 * Theme.rootPixelSize
        spacing: 1 * Theme.rootPixelSize

        Text {
            objectName: "routeErrorHeading"
            text: "Unexpected Application Error!"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 1.6 * Theme.rootPixelSize
            font.weight: Font.Bold
        }

        Text {
            objectName: "routeErrorMessage"
            width: parent.width
            text: Shell.routeErrorMessage
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 1.1 * Theme.rootPixelSize
            font.italic: true
            wrapMode: Text.Wrap
        }

        Rectangle {
            visible: Shell.routeErrorStack.length > 0
            width: parent.width
            height: stack.implicitHeight + 1.5 * Theme.rootPixelSize
            radius: 0.4 * Theme.rootPixelSize
            color: Theme.surfaceRaised
            border.color: Theme.border

            Text {
                id: stack
                anchors.fill: parent
                anchors.margins: 0.75 * Theme.rootPixelSize
                text: Shell.routeErrorStack
                color: Theme.textMuted
                font.family: Theme.monoFontFamily
                font.pixelSize: 0.8 * Theme.rootPixelSize
                wrapMode: Text.WrapAnywhere
            }
        }

        // The layout is replaced, so the page offers the way out a browser's back button would.
        AppButton {
            text: Router.canGoBack ? "Back" : "Home"
            onClicked: Router.backOrHome()
        }
    }
}
