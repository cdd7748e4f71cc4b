import QtQuick
import Ostrivane.Reading

// One layer of the viewer's picture: contained in fit mode, cropped in fill mode, in the frame
// that the rotation turns onto the picture box, carrying the viewer's scale, pan and rotation
// (animated over 200 ms unless panning), fading in over 300 ms.
Image {
    id: layer

    property bool shown: true
    property bool fades: true
    readonly property ViewerTransform view: MediaViewerState.transform
    readonly property bool animates: !view.panning && !MediaViewerState.reduceMotion

    anchors.centerIn: parent
    width: view.frameSize.width
    height: view.frameSize.height
    fillMode: view.fills ? Image.PreserveAspectCrop : Image.PreserveAspectFit
    cache: false
    smooth: true
    mipmap: true
    opacity: shown && status === Image.Ready ? 1 : 0
    visible: String(source).length > 0

    Behavior on opacity {
        enabled: layer.fades && layer.shown && !MediaViewerState.reduceMotion
        NumberAnimation { duration: 300 }
    }

    transform: [
        Rotation {
            origin.x: layer.width / 2
            origin.y: layer.height / 2
            angle: layer.view.rotation
            Behavior on angle {
                enabled: layer.animates
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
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
            Behavior on xScale {
                enabled: layer.animates
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
            Behavior on yScale {
                enabled: layer.animates
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
        }
    ]
}
