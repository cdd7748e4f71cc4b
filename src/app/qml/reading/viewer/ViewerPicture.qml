import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// A still picture or GIF: the preview at once, the decoded full-size picture laid over it once
// ready, both under the zoom, pan and rotation of MediaViewerState.transform, in the frame that
// turns onto the box. The box is 90 % of the window's width by 85 % of its height.
Item {
    id: pane

    readonly property ViewerTransform view: MediaViewerState.transform

    MediaSource {
        id: preview
        url: MediaViewerState.isStill ? MediaViewerState.previewUrl : ""
        keepPrevious: false
    }

    // The GIF's own file on disk, for the animation (stills draw the decoded picture). An
    // AnimatedImage that does not keep its frames rereads its source at the end of every loop: a
    // network reply cannot be reread (the GIF would stop after one pass) and proxied pictures have
    // no address it can fetch at all.
    LocalMediaFile {
        id: animation
        url: MediaViewerState.isGif ? MediaViewerState.url : ""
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

        Binding {
            target: pane.view
            property: "boxSize"
            value: Qt.size(box.width, box.height)
        }

        ViewerLayer {
            objectName: "viewerPreview"
            source: preview.src
            asynchronous: true
            fades: false
        }

        ViewerLayer {
            objectName: "viewerFullSize"
            source: MediaViewerState.isGif ? "" : MediaViewerState.fullSize.source
            shown: MediaViewerState.showsFullSize
            fades: !MediaViewerState.fullSize.atOnce
        }

        Loader {
            anchors.centerIn: parent
            width: pane.view.frameSize.width
            height: pane.view.frameSize.height
            active: MediaViewerState.isGif && MediaViewerState.showsFullSize && String(animation.source).length > 0
            sourceComponent: ViewerAnimationLayer {
                source: animation.source // qmllint disable unqualified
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
