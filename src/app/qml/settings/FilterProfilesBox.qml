pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// Saved profiles: the count, the name field with "Save Current", and a row per profile.
Rectangle {
    id: box

    property FilterEditor editor

    objectName: "filterProfiles"
    implicitHeight: column.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.background
    border.color: Theme.border

    Column {
        id: column
        x: 0.75 * Theme.rootPixelSize
        y: 0.75 * Theme.rootPixelSize
        width: box.width - 1.5 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        Row {
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Filter Profiles"
                size: 0.95
                font.weight: Font.DemiBold
            }

            AppTag {
                objectName: "profileCount"
                anchors.verticalCenter: parent.verticalCenter
                text: box.editor.profileCountText
            }
        }

        Item {
            width: parent.width
            implicitHeight: save.implicitHeight

            AppTextField {
                objectName: "profileName"
                anchors.left: parent.left
                anchors.right: save.left
                anchors.rightMargin: 0.5 * Theme.rootPixelSize
                placeholder: "Profile name..."
                text: box.editor.profileName
                onTextEdited: box.editor.profileName = text
                onAccepted: box.editor.saveProfile()
            }

            TipButton {
                id: save
                objectName: "saveProfile"
                anchors.right: parent.right
                text: "Save Current"
                onClicked: box.editor.saveProfile()
            }
        }

        AppText {
            width: parent.width
            visible: !box.editor.hasProfiles
            text: "Save your current rule set as a profile to switch fast between boards/modes."
            tone: "muted"
            size: 0.85
            wrapMode: Text.Wrap
        }

        Repeater {
            model: box.editor.profiles

            FilterProfileRow {
                width: column.width
            }
        }
    }
}
