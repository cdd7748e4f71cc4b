import QtQuick
import Ostrivane
import Ostrivane.Settings

// A centred card with an icon, a title, an optional description and an optional accent action, in
// a normal or an error tone.
Item {
    id: panel

    property string icon: "i"
    property string title
    property string description
    property string actionText
    property bool error: false
    signal action

    implicitWidth: 30 * Theme.rootPixelSize
    implicitHeight: card.height + 4 * Theme.rootPixelSize

    Rectangle {
        id: card
        objectName: "statePanel"
        anchors.centerIn: parent
        width: Math.min(panel.width - 2 * Theme.rootPixelSize, 28 * Theme.rootPixelSize)
        height: column.implicitHeight + 3 * Theme.rootPixelSize
        radius: 0.9 * Theme.rootPixelSize
        color: Theme.surface
        border.color: panel.error ? Theme.danger : Theme.border

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 3 * Theme.rootPixelSize
            spacing: 0.6 * Theme.rootPixelSize

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 2.5 * Theme.rootPixelSize
                height: width
                radius: width / 2
                color: panel.error ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.16)
                                   : Theme.accentTint

                AppText {
                    anchors.centerIn: parent
                    text: panel.icon
                    tone: panel.error ? "danger" : "accent"
                    size: 1.2
                    font.weight: Font.Bold
                }
            }

            AppText {
                width: parent.width
                text: panel.title
                size: 1.25
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            AppText {
                width: parent.width
                visible: text.length > 0
                text: panel.description
                tone: "muted"
                size: 0.9
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            AppButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: panel.actionText.length > 0
                text: panel.actionText
                accent: true
                onClicked: panel.action()
            }
        }
    }
}
