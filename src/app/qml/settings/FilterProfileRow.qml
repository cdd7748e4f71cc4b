import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// One saved profile: its name, the "Active" tag, its rule count and update time, and its buttons.
Item {
    id: row

    required property string profileId
    required property string profileName
    required property bool active
    required property string detail

    objectName: "filterProfile"
    implicitHeight: Math.max(info.implicitHeight, buttons.implicitHeight)

    Column {
        id: info
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.rightMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.2 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, info.width - (activeTag.visible ? activeTag.width + parent.spacing : 0))
                text: row.profileName
                size: 0.9
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }

            AppTag {
                id: activeTag
                anchors.verticalCenter: parent.verticalCenter
                visible: row.active
                text: "Active"
                tone: "accent"
            }
        }

        AppText {
            width: parent.width
            text: row.detail
            tone: "muted"
            size: 0.8
            elide: Text.ElideRight
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.4 * Theme.rootPixelSize

        TipButton {
            objectName: "loadProfile"
            text: "Load"
            onClicked: FiltersStore.loadProfile(row.profileId)
        }

        TipButton {
            objectName: "updateProfile"
            text: "Update"
            tooltip: "Overwrite this profile with current filters"
            onClicked: FiltersStore.overwriteProfileFromCurrent(row.profileId)
        }

        TipButton {
            objectName: "deleteProfile"
            text: "Delete"
            onClicked: FiltersStore.deleteProfile(row.profileId)
        }
    }
}
