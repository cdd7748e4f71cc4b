import QtQuick
import Ostrivane
import Ostrivane.Settings

// A card of the stats view: a title with a coloured icon badge, then its content.
Rectangle {
    id: card

    property string title
    property string icon
    property color iconColor: Theme.accent
    // Sits at the right of the title row.
    property alias headerActions: actionRow.data
    default property alias content: body.data

    implicitHeight: header.height + body.implicitHeight + 3.25 * Theme.rootPixelSize
    radius: 0.9 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Item {
        id: header
        x: 1.25 * Theme.rootPixelSize
        y: 1.25 * Theme.rootPixelSize
        width: parent.width - 2.5 * Theme.rootPixelSize
        height: 2 * Theme.rootPixelSize

        Rectangle {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            visible: card.icon.length > 0
            width: visible ? 2 * Theme.rootPixelSize : 0
            height: width
            radius: 0.5 * Theme.rootPixelSize
            color: Qt.rgba(card.iconColor.r, card.iconColor.g, card.iconColor.b, 0.18)

            AppText {
                anchors.centerIn: parent
                text: card.icon
                color: card.iconColor
                font.weight: Font.Bold
            }
        }

        AppText {
            objectName: "cardTitle"
            anchors.left: badge.right
            anchors.leftMargin: badge.visible ? 0.75 * Theme.rootPixelSize : 0
            anchors.verticalCenter: parent.verticalCenter
            text: card.title
            size: 1.05
            font.weight: Font.DemiBold
        }

        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0.4 * Theme.rootPixelSize
        }
    }

    Item {
        id: body
        x: header.x
        y: header.y + header.height + 0.75 * Theme.rootPixelSize
        width: header.width
        implicitHeight: childrenRect.height
    }
}
