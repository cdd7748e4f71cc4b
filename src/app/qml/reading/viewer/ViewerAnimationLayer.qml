import QtQuick
import Ostrivane.Reading

// The playing GIF over its still, under the same transform as the picture layers.
AnimatedImage {
    id: layer

    readonly property ViewerTransform view: MediaViewerState.transform

    objectName: "viewerAnimation"
    fillMode: view.fills ? Image.PreserveAspectCrop : Image.PreserveAspectFit
    cache: false
    smooth: true
    opacity: status === Image.Ready ? 1 : 0

    Behavior on opacity {
        enabled: !MediaViewerState.reduceMotion
        NumberAnimation { duration: 300 }
    }

    transform: [
        Rotation {
            origin.x: layer.width / 2
            origin.y: layer.height / 2
            angle: layer.view.rotation
        },
        Translate {
            x: layer.view.panX / layer.view.zoom
            y: layer.view.panY / layer.view.zoom
        },
        Scale {
            origin.x: layer.width / 2
            origin.y: layer.height / 2
            xScale: layer.view.zoom
            yScale: layer.view.zoom
        }
    ]
}
