import QtQuick
import Ostrivane.Core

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

            Text {
                text: "Unexpected Application Error"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 1.4 * Theme.rootPixelSize
                font.weight: Font.Bold
            }

            Text {
                width: parent.width
                text: "The app hit a runtime error. You can reload now, or copy diagnostics for support."
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: 0.95 * Theme.rootPixelSize
                wrapMode: Text.Wrap
            }

            Rectangle {
                width: parent.width
                height: errorText.implicitHeight + 1.5 * Theme.rootPixelSize
                radius: 0.5 * Theme.rootPixelSize
                color: Theme.background
                border.color: Theme.border

                Text {
                    id: errorText
                    objectName: "errorText"
                    anchors.fill: parent
                    anchors.margins: 0.75 * Theme.rootPixelSize
                    text: ErrorBoundary.errorText
                    color: Theme.danger
                    font.family: Theme.monoFontFamily
                    font.pixelSize: 0.85 * Theme.rootPixelSize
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
