import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading
import Ostrivane.ViewState

// The full-window media viewer above the routed views: the backdrop, the shown item (picture,
// video, document or comparison), the header bar, navigation, the strip and the info panel. Every
// rule lives in MediaViewer (C++); this file lays the pieces out and forwards events.
FocusScope {
    id: viewer

    objectName: "mediaViewer"
    visible: opacity > 0
    opacity: MediaViewerState.shown ? 1 : 0
    focus: MediaViewerState.shown

    Behavior on opacity {
        enabled: !MediaViewerState.reduceMotion
        NumberAnimation { duration: 200 }
    }

    // The viewer's keys while it is open.
    Connections {
        target: MediaViewerState
        function onItemChanged() {
            if (MediaViewerState.shown)
                viewer.forceActiveFocus()
        }
    }
    Component.onCompleted: if (MediaViewerState.shown) forceActiveFocus()
    // The viewer is modal: while it is shown the keys stay with it (a picture-in-picture window
    // shown or closed takes them away for a moment), except to the command palette drawn over it.
    onActiveFocusChanged: if (!activeFocus && MediaViewerState.shown && !OverlayStore.isCommandPaletteOpen) Qt.callLater(() => viewer.forceActiveFocus()) // qmllint disable type
    Connections {
        target: OverlayStore
        function onCommandPaletteChanged() {
            if (!OverlayStore.isCommandPaletteOpen && MediaViewerState.shown)
                viewer.forceActiveFocus()
        }
    }
    Keys.onPressed: (event) => { event.accepted = MediaViewerState.handleKey(event.key, event.text) }

    // The compare item's file; comparison starts once it has resolved.
    MediaSource {
        id: compareMedia
        url: MediaViewerState.compare.url
        keepPrevious: false
    }

    Binding {
        target: MediaViewerState.compare
        property: "source"
        value: compareMedia.src
    }

    // The backdrop: a press on it (not on the content or the controls) closes a menu or the viewer.
    Rectangle {
        objectName: "viewerBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.9)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: MediaViewerState.pressBackdrop()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        active: MediaViewerState.shown || viewer.visible
        sourceComponent: MediaViewerState.compare.comparing ? comparePane
                       : MediaViewerState.isVideo ? videoPane
                       : MediaViewerState.isPdf ? pdfPane
                       : picturePane
    }

    Component {
        id: picturePane
        ViewerPicture {}
    }

    Component {
        id: videoPane
        ViewerVideo {}
    }

    Component {
        id: pdfPane
        ViewerPdf {}
    }

    Component {
        id: comparePane
        ViewerCompare {}
    }

    ViewerNavButton {
        objectName: "viewerPrevious"
        anchors.left: parent.left
        anchors.leftMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: MediaViewerState.hasPrevious
        icon: "chevronLeft"
        tooltip: "Previous"
        onClicked: MediaViewerState.prev()
    }

    ViewerNavButton {
        objectName: "viewerNext"
        anchors.right: parent.right
        anchors.rightMargin: Theme.rootPixelSize + (info.visible ? info.width : 0)
        anchors.verticalCenter: parent.verticalCenter
        visible: MediaViewerState.hasNext
        icon: "chevronRight"
        tooltip: "Next"
        onClicked: MediaViewerState.next()
    }

    ViewerLabel {
        objectName: "viewerZoom"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.rootPixelSize
        visible: MediaViewerState.showsZoom
        text: MediaViewerState.transform.zoomText
    }

    ViewerLabel {
        objectName: "viewerCompareLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: strip.visible ? strip.top : parent.bottom
        anchors.bottomMargin: Theme.rootPixelSize
        visible: MediaViewerState.compare.comparing
        text: "Compare mode"
    }

    ViewerStrip {
        id: strip
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 0.75 * Theme.rootPixelSize
        width: Math.min(implicitWidth, parent.width * 0.8)
        visible: MediaViewerState.hasSeveral
    }

    ViewerHeader {
        id: header
        z: 2
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
    }

    ViewerInfoPanel {
        id: info
        anchors.top: header.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: MediaViewerState.menus.infoOpen
    }

}
