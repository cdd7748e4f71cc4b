import QtQuick
import QtQuick.Dialogs
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Downloads

// The card "Auto-Folder Rules": where downloads go and whether they are sorted into type folders.
Rectangle {
    id: card

    implicitHeight: content.implicitHeight + 2.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    FolderDialog {
        id: folderDialog
        title: "Choose Downloads Folder"
        // Views are made by C++ without a window of their own at first: name it.
        parentWindow: card.Window.window
        onAccepted: DownloadsStore.chooseFolder(selectedFolder)
    }

    Column {
        id: content
        x: 1.25 * Theme.rootPixelSize
        y: 1.25 * Theme.rootPixelSize
        width: parent.width - 2.5 * Theme.rootPixelSize
        spacing: 0.75 * Theme.rootPixelSize

        AppText {
            text: "Auto-Folder Rules"
            size: 1.05
            font.weight: Font.Bold
        }

        AppText {
            text: "Download Folder"
            size: 0.9
            font.weight: Font.DemiBold
        }

        AppText {
            objectName: "downloadFolder"
            width: parent.width
            text: DownloadsStore.folderText
            tone: "muted"
            mono: true
            size: 0.85
            elide: Text.ElideMiddle
        }

        Row {
            spacing: 0.5 * Theme.rootPixelSize

            AppButton {
                objectName: "chooseFolder"
                text: "Choose…"
                onClicked: folderDialog.open()
            }

            TipButton {
                objectName: "useDefaultFolder"
                text: "Use Default"
                tooltip: "Reset to Downloads/Ostrivane"
                onClicked: DownloadsStore.useDefaultFolder()
            }

            TipButton {
                objectName: "revealFolder"
                text: "Reveal"
                tooltip: "Reveal download folder"
                onClicked: DownloadsStore.revealFolder()
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }

        Item {
            width: parent.width
            implicitHeight: Math.max(sortText.implicitHeight, sortBox.implicitHeight)

            Column {
                id: sortText
                anchors.left: parent.left
                anchors.right: sortBox.left
                anchors.rightMargin: Theme.rootPixelSize
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.2 * Theme.rootPixelSize

                AppText {
                    text: "Sort Into Type Folders"
                    size: 0.9
                    font.weight: Font.DemiBold
                }

                AppText {
                    width: parent.width
                    text: "Images, videos, and everything else get their own folders."
                    tone: "muted"
                    size: 0.85
                    wrapMode: Text.Wrap
                }
            }

            AppCheckBox {
                id: sortBox
                objectName: "sortByType"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Enabled"
                checked: SettingsStore.downloadsSortByType
                onToggled: checked => SettingsStore.setDownloadsSortByType(checked)
            }
        }

        Row {
            objectName: "typeFolders"
            width: parent.width
            visible: SettingsStore.downloadsSortByType
            spacing: 0.75 * Theme.rootPixelSize

            TypeFolderField {
                objectName: "imagesFolder"
                width: (parent.width - 2 * parent.spacing) / 3
                label: "Images Folder"
                text: SettingsStore.downloadsImagesFolder
                onEdited: value => SettingsStore.setDownloadsImagesFolder(value)
            }

            TypeFolderField {
                objectName: "videosFolder"
                width: (parent.width - 2 * parent.spacing) / 3
                label: "Videos Folder"
                text: SettingsStore.downloadsVideosFolder
                onEdited: value => SettingsStore.setDownloadsVideosFolder(value)
            }

            TypeFolderField {
                objectName: "otherFolder"
                width: (parent.width - 2 * parent.spacing) / 3
                label: "Other Folder"
                text: SettingsStore.downloadsOtherFolder
                onEdited: value => SettingsStore.setDownloadsOtherFolder(value)
            }
        }
    }
}
