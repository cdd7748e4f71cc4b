import QtQuick
import Ostrivane.Core

// Stands in for a view that is not built yet; it names the view and where it is.
Item {
    implicitHeight: Math.max(card.height + Theme.rem(6), 400)

    Rectangle {
        id: card
        objectName: "viewPlaceholder"
        width: Math.min(parent.width - Theme.rem(4), Theme.rem(32))
        height: column.implicitHeight + Theme.rem(3)
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.rem(3)
        radius: Theme.rem(0.9)
        color: Theme.surface
        border.color: Theme.border

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - Theme.rem(3)
            spacing: Theme.rem(0.5)

            Text {
                width: parent.width
                text: Router.viewTitle
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.rem(1.5)
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Text {
                width: parent.width
                text: Router.path
                color: Theme.textMuted
                font.family: Theme.monoFontFamily
                font.pixelSize: Theme.rem(0.85)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
            }
        }
    }
}
