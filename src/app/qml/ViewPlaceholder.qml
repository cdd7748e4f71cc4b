import QtQuick
import Ostrivane.Core

// Stands in for a view that is not built yet; it names the view and where it is.
Item {
    implicitHeight: Math.max(card.height + 6 * Theme.rootPixelSize, 400)

    Rectangle {
        id: card
        objectName: "viewPlaceholder"
        width: Math.min(parent.width - 4 * Theme.rootPixelSize, 32 * Theme.rootPixelSize)
        height: column.implicitHeight + 3 * Theme.rootPixelSize
        anchors.horizontalCenter: parent.horizontalCenter
        y: 3 * Theme.rootPixelSize
        radius: 0.9 * Theme.rootPixelSize
        color: Theme.surface
        border.color: Theme.border

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 3 * Theme.rootPixelSize
            spacing: 0.5 * Theme.rootPixelSize

            Text {
                width: parent.width
                text: Router.viewTitle
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 1.5 * Theme.rootPixelSize
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Text {
                width: parent.width
                text: Router.path
                color: Theme.textMuted
                font.family: Theme.monoFontFamily
                font.pixelSize: 0.85 * Theme.rootPixelSize
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
            }
        }
    }
}
