import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// Replaces the whole application body after a runtime error.
Rectangle {
    color: Theme.background

    Rectangle {
        objectName: "errorBoundaryCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.rootPixelSize, 34 * Theme.rootPixelSize)
        height: column.implicitHeight + 3.5 * Theme.rootPixelSize
        radius: 1 * Theme.rootPixelSize
        color: Theme.surface
        border.color: Theme.border

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 3.5 * Theme.rootPixelSize
            spacing: 1 * Theme.rootPixelSize

            AppText {
                text: "Unexpected Application Error"
                size: 1.4
                font.weight: Font.Bold
            }

            AppText {
                width: parent.width
                text: "The app hit a runtime error. You can reload now, or copy diagnostics for support."
                tone: "muted"
                size: 0.95
                wrapMode: Text.Wrap
            }

            Rectangle {
                width: parent.width
                height: errorText.implicitHeight + 1.5 * Theme.rootPixelSize
                radius: 0.5 * Theme.rootPixelSize
                color: Theme.background
                border.color: Theme.border

                AppText {
                    id: errorText
                    objectName: "errorText"
                    anchors.fill: parent
                    anchors.margins: 0.75 * Theme.rootPixelSize
                    text: ErrorBoundary.errorText
                    tone: "danger"
                    mono: true
                    size: 0.85
                    wrapMode: Text.WrapAnywhere
                }
            }

            Row {
                spacing: 0.75 * Theme.rootPixelSize

                AppButton {
                    objectName: "reloadButton"
                    text: "Reload"
                    accent: true
                    onClicked: ErrorBoundary.reload()
                }

                AppButton {
                    objectName: "copyErrorButton"
                    text: ErrorBoundary.copied ? "Copied" : "Copy Error"
                    onClicked: ErrorBoundary.copyError()
                }
            }
        }
    }
}
