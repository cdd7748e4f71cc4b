import QtQuick
import QtMultimedia
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The full-size video in place of a thumbnail while the pointer is over it: muted, looping,
// playing at once; the pointer's position across the thumbnail picks the moment shown. The player
// plays a local copy fetched under the media policy, never the address itself.
Item {
    id: scrub

    property string source
    property ThumbnailState state: null
    property real pointerX: 0

    function seek() {
        if (!state)
            return
        const position = state.scrubPosition(pointerX, width, player.duration) // qmllint disable type
        if (position >= 0)
            player.position = position
    }

    onPointerXChanged: seek()

    LocalMediaFile {
        id: file
        objectName: "thumbnailScrubFile"
        url: scrub.source
        onFailedChanged: if (failed && scrub.state) scrub.state.videoFailed()
    }

    MediaPlayer {
        id: player
        objectName: "thumbnailScrubPlayer"
        source: file.source
        loops: MediaPlayer.Infinite
        videoOutput: output
        onErrorOccurred: if (scrub.state) scrub.state.videoFailed()
        onDurationChanged: scrub.seek()
        Component.onCompleted: play()
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    AppText {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 0.3 * Theme.rootPixelSize
        text: "SCRUB"
        size: 0.6
        font.weight: Font.Bold
        color: "white"
        style: Text.Outline
        styleColor: "#80000000"
    }
}
