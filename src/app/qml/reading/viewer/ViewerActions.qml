import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The header's actions, left to right, with the collection and reverse search menus.
Row {
    id: actions

    spacing: 0.25 * Theme.rootPixelSize

    ViewerHeaderButton {
        objectName: "viewerInfoButton"
        icon: "info"
        tooltip: "File info (I)"
        active: MediaViewerState.infoOpen
        onClicked: MediaViewerState.toggleInfo()
    }

    ViewerHeaderButton {
        objectName: "viewerPipButton"
        visible: MediaViewerState.isVideo
        icon: "pictureInPicture"
        tooltip: "Picture in Picture"
        active: MediaViewerState.pictureInPicture
        onClicked: MediaViewerState.togglePictureInPicture()
    }

    ViewerHeaderButton {
        id: collectionButton
        objectName: "viewerSaveButton"
        icon: MediaViewerState.saved ? "check" : "folderPlus"
        tooltip: MediaViewerState.saveTitle
        active: MediaViewerState.collectionMenuOpen || MediaViewerState.saved
        onClicked: MediaViewerState.toggleCollectionMenu()

        ViewerMenu {
            objectName: "viewerCollectionMenu"
            anchors.top: parent.bottom
            anchors.right: parent.right
            anchors.topMargin: 0.4 * Theme.rootPixelSize
            visible: MediaViewerState.collectionMenuOpen
            entries: MediaViewerState.collectionEntries
            emptyText: "No collections yet. Create one from the Collections page."
            onChosen: (index) => MediaViewerState.saveToCollection(MediaViewerState.collectionEntries[index].id)
        }
    }

    ViewerHeaderButton {
        objectName: "viewerQuickSave"
        visible: MediaViewerState.hasCollections
        icon: "zap"
        tooltip: "Quick save to last collection (S)"
        onClicked: MediaViewerState.quickSave()
    }

    ViewerHeaderButton {
        objectName: "viewerDownload"
        icon: "download"
        tooltip: MediaViewerState.downloadTitle
        active: MediaViewerState.downloadState === "queued"
        onClicked: MediaViewerState.download()
    }

    ViewerHeaderButton {
        objectName: "viewerCopyUrl"
        icon: MediaViewerState.copied ? "check" : "copy"
        tooltip: MediaViewerState.copyTitle
        active: MediaViewerState.copied
        onClicked: MediaViewerState.copyUrl()
    }

    ViewerHeaderButton {
        objectName: "viewerOpenBrowser"
        icon: "external"
        tooltip: "Open in browser"
        onClicked: MediaViewerState.openInBrowser()
    }

    ViewerHeaderButton {
        objectName: "viewerGifButton"
        visible: MediaViewerState.isGif
        icon: MediaViewerState.gifPlaying ? "pause" : "play"
        tooltip: MediaViewerState.gifTitle
        onClicked: MediaViewerState.toggleGif()
    }

    ViewerHeaderButton {
        objectName: "viewerRotate"
        visible: !MediaViewerState.isVideo
        icon: "rotate"
        tooltip: "Rotate 90° (R)"
        onClicked: MediaViewerState.transform.rotate()
    }

    ViewerHeaderButton {
        objectName: "viewerFitButton"
        visible: !MediaViewerState.isVideo && !MediaViewerState.isPdf
        icon: MediaViewerState.transform.fills ? "minimize" : "maximize"
        tooltip: MediaViewerState.transform.fitTitle
        onClicked: MediaViewerState.transform.toggleFit()
    }

    ViewerHeaderButton {
        objectName: "viewerReverseSearch"
        visible: MediaViewerState.isStill
        icon: "imageSearch"
        tooltip: "Reverse image search"
        active: MediaViewerState.reverseMenuOpen
        onClicked: MediaViewerState.toggleReverseMenu()

        ViewerMenu {
            objectName: "viewerReverseMenu"
            anchors.top: parent.bottom
            anchors.right: parent.right
            anchors.topMargin: 0.4 * Theme.rootPixelSize
            visible: MediaViewerState.reverseMenuOpen
            entries: MediaViewerState.reverseSearchEntries
            onChosen: (index) => MediaViewerState.reverseSearch(index)
        }
    }

    ViewerHeaderButton {
        objectName: "viewerCompare"
        visible: MediaViewerState.hasSeveral
        icon: "columns"
        tooltip: MediaViewerState.compareTitle
        active: MediaViewerState.comparing
        onClicked: MediaViewerState.cycleCompare()
    }
}
