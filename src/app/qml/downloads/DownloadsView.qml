import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Downloads

// "/downloads": the downloads queue with its folder rules, newest item first.
Item {
    id: view

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    Column {
        id: column
        x: (view.width - width) / 2
        y: 2 * Theme.rootPixelSize
        width: Math.min(view.width - 4 * Theme.rootPixelSize, 48 * Theme.rootPixelSize)
        spacing: 1.25 * Theme.rootPixelSize

        PageHeading {
            width: parent.width
            title: "Downloads"
            subtitle: DownloadsStore.summaryText

            TipButton {
                objectName: "clearCompleted"
                text: "Clear Completed"
                tooltip: "Remove completed downloads from this list"
                available: DownloadsStore.completedCount > 0
                onClicked: DownloadsStore.clearCompleted()
            }
        }

        DownloadFolderRules {
            width: parent.width
        }

        DashedBox {
            objectName: "downloadsEmpty"
            width: parent.width
            visible: DownloadsStore.count === 0
            text: "No downloads yet. Right-click a post or thread and choose Download."
        }

        Column {
            width: parent.width
            visible: DownloadsStore.count > 0
            spacing: 0.5 * Theme.rootPixelSize

            // The queue lives in memory and stays short; it scrolls with the main pane.
            Repeater {
                model: DownloadsStore.model

                delegate: DownloadItemCard {
                    width: parent ? parent.width : 0
                }
            }
        }
    }
}
