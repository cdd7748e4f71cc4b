import QtQuick
import QtMultimedia
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A video with its own controls, at most 90 % of the window's width by 85 % of its height:
// playing at once only with autoplay on (else paused on its first frame), muted unless audio is
// on, looping. Created anew for every item; Space plays or pauses it; picture-in-picture moves it
// into a small window on top.
Item {
    id: pane

    LocalMediaFile {
        id: file
        url: MediaViewerState.url
    }

    MediaPlayer {
        id: player
        objectName: "viewerVideoPlayer"
        source: file.source
        loops: MediaPlayer.Infinite
        audioOutput: AudioOutput {
            id: audio
            muted: MediaViewerState.videoMuted
        }
        videoOutput: MediaViewerState.pictureInPicture ? pip.output : output
        // Without autoplay the paused player still shows the first frame.
        onSourceChanged: if (String(source).length > 0) MediaViewerState.videoAutoplay ? play() : pause()
    }

    Connections {
        target: MediaViewerState
        function onVideoPlayPauseRequested() {
            if (player.playbackState === MediaPlayer.PlayingState)
                player.pause()
            else
                player.play()
        }
    }

    Rectangle {
        id: box
        objectName: "viewerVideoBox"
        anchors.centerIn: parent
        width: pane.width * 0.9
        height: pane.height * 0.85 - controls.height
        anchors.verticalCenterOffset: -controls.height / 2
        color: "transparent"

        VideoOutput {
            id: output
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectFit
        }

        AppText {
            anchors.centerIn: parent
            visible: MediaViewerState.pictureInPicture
            text: "Playing in Picture in Picture"
            color: "#b3ffffff"
        }

        MouseArea {
            anchors.fill: parent
            onClicked: MediaViewerState.videoPlayPauseRequested()
        }
    }

    ViewerVideoControls {
        id: controls
        anchors.top: box.bottom
        anchors.horizontalCenter: box.horizontalCenter
        width: Math.min(box.width, 40 * Theme.rootPixelSize)
        player: player
        audio: audio
    }

    ViewerPipWindow {
        id: pip
        shown: MediaViewerState.pictureInPicture
    }
}
