import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Downloads

// One queued file: its name and folder, status line with sizes and error, its actions and a progress bar.
Rectangle {
    id: card

    required property string itemId
    required property string filename
    required property string folderText
    required property string statusLabel
    required property string bytesText
    required property string error
    required property string percentText
    required property real barFraction
    required property string barTone
    required property bool canOpen
    required property bool canRetry
    required property bool canCancel

    implicitHeight: content.implicitHeight + 2 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: content
        x: Theme.rootPixelSize
        y: Theme.rootPixelSize
        width: parent.width - 2 * Theme.rootPixelSize
        spacing: 0.6 * Theme.rootPixelSize

        Item {
            width: parent.width
            implicitHeight: Math.max(texts.implicitHeight, actions.implicitHeight)

            Column {
                id: texts
                anchors.left: parent.left
                anchors.right: actions.left
                anchors.rightMargin: Theme.rootPixelSize
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.2 * Theme.rootPixelSize

                AppText {
                    objectName: "downloadName"
                    width: parent.width
                    text: card.filename
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                // Where it goes: tells apart two files of one name.
                AppText {
                    objectName: "downloadItemFolder"
                    width: parent.width
                    text: card.folderText
                    tone: "muted"
                    size: 0.8
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }

                // The error moves to a line of its own when it does not fit beside the sizes.
                Flow {
                    width: parent.width
                    spacing: 0.4 * Theme.rootPixelSize

                    AppText {
                        id: statusText
                        objectName: "downloadStatus"
                        text: card.statusLabel
                        tone: "muted"
                        size: 0.8
                        font.weight: Font.DemiBold
                    }

                    AppText {
                        text: "·"
                        tone: "muted"
                        size: 0.8
                    }

                    AppText {
                        objectName: "downloadBytes"
                        text: card.bytesText
                        tone: "muted"
                        size: 0.8
                    }

                    AppText {
                        visible: card.error.length > 0
                        text: "·"
                        tone: "muted"
                        size: 0.8
                    }

                    AppText {
                        objectName: "downloadError"
                        width: Math.min(implicitWidth, parent.width)
                        visible: card.error.length > 0
                        text: card.error
                        tone: "danger"
                        size: 0.8
                        wrapMode: Text.Wrap
                    }
                }
            }

            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.4 * Theme.rootPixelSize

                TipButton {
                    objectName: "reveal"
                    text: "Reveal"
                    available: card.canOpen
                    onClicked: DownloadsStore.reveal(card.itemId)
                }

                TipButton {
                    objectName: "open"
                    text: "Open"
                    available: card.canOpen
                    onClicked: DownloadsStore.open(card.itemId)
                }

                TipButton {
                    objectName: "retry"
                    text: "Retry"
                    available: card.canRetry
                    onClicked: DownloadsStore.retry(card.itemId)
                }

                TipButton {
                    objectName: "cancel"
                    text: "Cancel"
                    available: card.canCancel
                    onClicked: DownloadsStore.cancel(card.itemId)
                }

                TipButton {
                    objectName: "remove"
                    text: "Remove"
                    onClicked: DownloadsStore.remove(card.itemId)
                }
            }
        }

        DownloadProgressBar {
            width: parent.width
            fraction: card.barFraction
            tone: card.barTone
            percentText: card.percentText
        }
    }
}
