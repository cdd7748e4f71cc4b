import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Comparison: the current and the compare item side by side, stacked in windows narrower than
// 768 px; no zoom or pan.
Item {
    id: pane

    readonly property bool stacked: width < 768

    MediaSource {
        id: current
        url: MediaViewerState.compareCurrentUrl
        keepPrevious: false
    }

    Grid {
        anchors.centerIn: parent
        columns: pane.stacked ? 1 : 2
        spacing: Theme.rootPixelSize

        ViewerComparePanel {
            objectName: "viewerCompareCurrent"
            label: "Current"
            kind: MediaViewerState.compareCurrentKind
            source: current.src
            mediaUrl: MediaViewerState.url
            width: pane.stacked ? pane.width * 0.9 : (pane.width * 0.9 - parent.spacing) / 2
            height: pane.height * (pane.stacked ? 0.38 : 0.72)
        }

        ViewerComparePanel {
            objectName: "viewerCompareOther"
            label: "Compare"
            kind: MediaViewerState.compare.kind
            source: MediaViewerState.compare.source
            mediaUrl: MediaViewerState.compare.url
            width: pane.stacked ? pane.width * 0.9 : (pane.width * 0.9 - parent.spacing) / 2
            height: pane.height * (pane.stacked ? 0.38 : 0.72)
        }
    }
}
