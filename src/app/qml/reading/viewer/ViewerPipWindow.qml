import QtQuick
import QtQuick.Window
import QtMultimedia
import Ostrivane.Reading

// Picture in picture: a small window of our own that stays on top of others and shows the
// viewer's video; closing it brings the video back into the viewer.
Window {
    id: pip

    property bool shown: false
    readonly property alias output: output

    title: "Picture in Picture"
    width: 480
    height: 270
    minimumWidth: 240
    minimumHeight: 135
    color: "black"
    // It never takes the keyboard from the viewer.
    flags: Qt.Window | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    visible: shown
    onClosing: (close) => {
        close.accepted = false
        if (MediaViewerState.pictureInPicture)
            MediaViewerState.togglePictureInPicture()
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }
}
