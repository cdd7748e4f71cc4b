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
        active: MediaViewerState.menus.infoOpen
        onClicked: MediaViewerState.menus.toggleInfo()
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
        icon: MediaViewerState.menus.saved ? "check" : "folderPlus"
        tooltip: MediaViewerState.menus.saveTitle
        active: MediaViewerState.menus.collectionMenuOpen || MediaViewerState.menus.saved
        onClicked: MediaViewerState.menus.toggleCollectionMenu()

        ViewerMenu {
            objectName: "viewerCollectionMenu"
            anchors.top: parent.bottom
            anchors.right: parent.right
            anchors.topMargin: 0.4 * Theme.rootPixelSize
            visible: MediaViewerState.menus.collectionMenuOpen
            entries: MediaViewerState.menus.collectionEntries
            emptyText: "No collections yet. Create one from the Collections page."
            onChosen: (index) => MediaViewerState.menus.saveToCollection(MediaViewerState.menus.collectionEntries[index].id)
        }
    }

    ViewerHeaderButton {
        objectName: "viewerQuickSave"
        visible: MediaViewerState.menus.hasCollections
        icon: "zap"
        tooltip: "Quick save to last collection (S)"
        onClicked: MediaViewerState.menus.quickSave()
    }

    ViewerHeaderButton {
        objectName: "viewerDownload"
        icon: "download"
        tooltip: MediaViewerState.menus.downloadTitle
        active: MediaViewerState.menus.downloadState === "queued"
        onClicked: MediaViewerState.menus.download()
    }

    ViewerHeaderButton {
        objectName: "viewerCopyUrl"
        icon: MediaViewerState.menus.copied ? "check" : "copy"
        tooltip: MediaViewerState.menus.copyTitle
        active: MediaViewerState.menus.copied
        onClicked: MediaViewerState.menus.copyUrl()
    }

    ViewerHeaderButton {
        objectName: "viewerOpenBrowser"
        icon: "external"
        tooltip: "Open in browser"
        onClicked: MediaViewerState.menus.openInBrowser()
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
        active: MediaViewerState.menus.reverseMenuOpen
        onClicked: MediaViewerState.menus.toggleReverseMenu()

        ViewerMenu {
            objectName: "viewerReverseMenu"
            anchors.top: parent.bottom
            anchors.right: parent.right
            anchors.topMargin: 0.4 * Theme.rootPixelSize
            visible: MediaViewerState.menus.reverseMenuOpen
            entries: MediaViewerState.menus.reverseSearchEntries
            onChosen: (index) => MediaViewerState.menus.reverseSearch(index)
        }
    }

    ViewerHeaderButton {
        objectName: "viewerCompare"
        visible: MediaViewerState.hasSeveral
        icon: "columns"
        tooltip: MediaViewerState.compare.title
        active: MediaViewerState.compare.comparing
        onClicked: MediaViewerState.compare.cycle()
    }
}
