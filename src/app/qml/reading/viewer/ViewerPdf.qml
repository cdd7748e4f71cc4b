import QtQuick
import Ostrivane
import Ostrivane.Reading

// A PDF document in a frame of 90 % of the window's width by 85 % of its height, centred, its
// white pages one under another with dark gaps between them. The pane fills the viewer (a Loader
// sizes it), so only the frame is drawn: the backdrop, the header and the arrows stay visible.
Item {
    id: pane

    LocalMediaFile {
        id: file
        url: MediaViewerState.url
        localOnly: true
    }

    ViewerPdfPages {
        objectName: "viewerPdf"
        Accessible.name: "PDF"
        anchors.centerIn: parent
        width: pane.width * 0.9
        height: pane.height * 0.85
        clip: true
        source: file.source
    }
}
