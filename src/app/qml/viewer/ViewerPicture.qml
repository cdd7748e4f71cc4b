import QtQuick
import Ostrivane
import Ostrivane.Core

// A still picture or GIF: the preview at once, the decoded full-size picture laid over it once
// ready, both under the zoom, pan and rotation of MediaViewerState.transform. The box is 90 % of the
// window's width by 85 % of its height.
Item {
    id: pane

    readonly property ViewerTransform view: MediaViewerState.transform

    MediaSource {
        id: preview
        url: MediaViewerState.isStill ? MediaViewerState.previewUrl : ""
        keepPrevious: false
    }

    // The GIF's own file, for the animation (stills draw the decoded picture).
    MediaSource {
        id: animation
        url: MediaViewerState.isGif ? MediaViewerState.url : ""
        keepPrevious: false
    }

    Item {
        id: box
        objectName: "viewerPictureBox"
        anchors.centerIn: parent
        width: pane.width * 0.9
        height: pane.height * 0.85

        ShimmerBlock {
            anchors.centerIn: parent
            width: Math.min(parent.width, 20 * Theme.rootPixelSize)
            height: Math.min(parent.height, 15 * Theme.rootPixelSize)
            visible: preview.src.length === 0 && !MediaViewerState.showsFullSize
        }

        ViewerLayer {
            objectName: "viewerPreview"
            anchors.fill: parent
            source: preview.src
            asynchronous: true
            fades: false
        }

        ViewerLayer {
            objectName: "viewerFullSize"
            anchors.fill: parent
            source: MediaViewerState.isGif ? "" : MediaViewerState.fullSizeSource
            shown: MediaViewerState.showsFullSize
            fades: !MediaViewerState.fullSizeAtOnce
        }

        Loader {
            anchors.fill: parent
            active: MediaViewerState.isGif && MediaViewerState.showsFullSize && animation.src.length > 0
            sourceComponent: ViewerAnimationLayer {
                source: animation.src
                playing: MediaViewerState.gifPlaying
            }
        }

        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: pane.view.cursorShape
            onPressed: (event) => {
                if (MediaViewerState.gifHeld)
                    MediaViewerState.playGif()
                else
                    MediaViewerState.pressPicture(event.x, event.y)
            }
            onPositionChanged: (event) => pane.view.movePan(event.x, event.y)
            onReleased: pane.view.endPan()
            onCanceled: pane.view.endPan()
            onExited: pane.view.endPan()
            onDoubleClicked: (event) => MediaViewerState.doubleClick(event.x - width / 2, event.y - height / 2)
            onWheel: (wheel) => MediaViewerState.wheel(-wheel.angleDelta.y)
        }

        AppButton {
            objectName: "viewerPlayGif"
            anchors.centerIn: parent
            visible: MediaViewerState.gifHeld
            text: "Play GIF"
            Accessible.name: "Play GIF"
            onClicked: MediaViewerState.playGif()
        }
    }
}
