import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// Shown in place of the layout for a path no route matches or a view that failed.
Rectangle {
    color: Theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 4 * Theme.rootPixelSize
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 2 * Theme.rootPixelSize
            y: 2 * Theme.rootPixelSize
            width: parent.width - 4 * Theme.rootPixelSize
            spacing: 1 * Theme.rootPixelSize

            AppText {
                objectName: "routeErrorHeading"
                text: "Unexpected Application Error!"
                size: 1.6
                font.weight: Font.Bold
            }

            AppText {
                objectName: "routeErrorMessage"
                width: parent.width
                text: AppShell.routeErrorMessage
                size: 1.1
                font.italic: true
                wrapMode: Text.Wrap
            }

            Rectangle {
                visible: AppShell.routeErrorStack.length > 0
                width: parent.width
                height: stack.implicitHeight + 1.5 * Theme.rootPixelSize
                radius: 0.4 * Theme.rootPixelSize
                color: Theme.surfaceRaised
                border.color: Theme.border

                AppText {
                    id: stack
                    objectName: "routeErrorStack"
                    anchors.fill: parent
                    anchors.margins: 0.75 * Theme.rootPixelSize
                    text: AppShell.routeErrorStack
                    tone: "muted"
                    mono: true
                    size: 0.8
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
}
