import QtQuick
import Ostrivane
import Ostrivane.Settings

// Preformatted code or art text that scrolls sideways instead of wrapping.
Rectangle {
    id: box

    property string code

    implicitHeight: codeText.implicitHeight + 1.2 * Theme.rootPixelSize
    radius: 0.4 * Theme.rootPixelSize
    color: Theme.surfaceRaised
    border.color: Theme.border

    Flickable {
        anchors.fill: parent
        anchors.margins: 0.6 * Theme.rootPixelSize
        contentWidth: codeText.implicitWidth
        contentHeight: codeText.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        AppText {
            id: codeText
            objectName: "codeBlock"
            text: box.code
            textFormat: Text.PlainText
            mono: true
            size: 0.82
        }
    }
}
