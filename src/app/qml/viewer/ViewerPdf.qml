import QtQuick
import QtQuick.Pdf
import Ostrivane
import Ostrivane.Core

// A PDF document, its pages one under another on white, 90 % of the window's width by 85 % of its
// height.
Rectangle {
    id: frame

    objectName: "viewerPdf"
    Accessible.name: "PDF"
    anchors.centerIn: parent
    width: parent ? parent.width * 0.9 : 0
    height: parent ? parent.height * 0.85 : 0
    color: "white"
    clip: true

    LocalMediaFile {
        id: file
        url: MediaViewerState.url
        localOnly: true
    }

    ViewerPdfPages {
        anchors.fill: parent
        source: file.source
    }
}
