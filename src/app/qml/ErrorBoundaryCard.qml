import QtQuick
import Ostrivane.Core

// Replaces the whole application body after a runtime error.
Rectangle {
    color: Theme.background

    Rectangle {
        objectName: "errorBoundaryCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.rem(4), Theme.rem(34))
        height: column.implicitHeight + Theme.rem(3.5)
        radius: Theme.rem(1)
        color: Theme.surface
        border.color: Theme.border

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - Theme.rem(3.5)
            spacing: Theme.rem(1)

            Text {
                text: "Unexpected Application Error"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.rem(1.4)
                font.weight: Font.Bold
            }

            Text {
                width: parent.width
                text: "The app hit a runtime error. You can reload now, or copy diagnostics for support."
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.rem(0.95)
                wrapMode: Text.Wrap
            }

            Rectangle {
                width: parent.width
                height: errorText.implicitHeight + Theme.rem(1.5)
                radius: Theme.rem(0.5)
                color: Theme.background
                border.color: Theme.border

                Text {
                    id: errorText
                    objectName: "errorText"
                    anchors.fill: parent
                    anchors.margins: Theme.rem(0.75)
                    text: ErrorBoundary.errorText
                    color: Theme.danger
                    font.family: Theme.monoFontFamily
                    font.pixelSize: Theme.rem(0.85)
                    wrapMode: Text.WrapAnywhere
                }
            }

            Row {
                spacing: Theme.rem(0.75)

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
