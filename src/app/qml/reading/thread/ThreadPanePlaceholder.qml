import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// The thread pane while no thread is open.
Item {
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.rootPixelSize, 28 * Theme.rootPixelSize)
        spacing: 0.75 * Theme.rootPixelSize

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                text: "Select a thread"
                size: 1.4
                font.weight: Font.DemiBold
            }
            AppText {
                anchors.baseline: parent.children[0].baseline
                text: "/" + Router.boardId + "/"
                textFormat: Text.PlainText
                tone: "accent"
                mono: true
                size: 1.4
                font.weight: Font.Bold
            }
        }

        Text {
            objectName: "threadPaneHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: 0.95 * Theme.rootPixelSize
            lineHeight: 1.4
            text: "Pick a thread from the catalog to open it here. Use <code>" + BoardLayout.paletteKeyHint
                  + "</code> to jump anywhere instantly."
        }
    }
}
