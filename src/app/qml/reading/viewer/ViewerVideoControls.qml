import QtQuick
import QtMultimedia
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The video's own controls: play or pause, the position bar (press or drag to seek), the times
// and the sound switch.
Rectangle {
    id: controls

    property MediaPlayer player
    property AudioOutput audio

    objectName: "viewerVideoControls"
    height: 2.5 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Qt.rgba(0, 0, 0, 0.6)

    ViewerHeaderButton {
        id: playButton
        objectName: "viewerVideoPlay"
        anchors.left: parent.left
        anchors.leftMargin: 0.25 * Theme.rootPixelSize
        icon: controls.player.playbackState === MediaPlayer.PlayingState ? "pause" : "play"
        tooltip: controls.player.playbackState === MediaPlayer.PlayingState ? "Pause" : "Play"
        onClicked: MediaViewerState.videoPlayPauseRequested()
    }

    Item {
        id: bar
        anchors.left: playButton.right
        anchors.right: times.left
        anchors.margins: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        height: Theme.rootPixelSize

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.25)

            Rectangle {
                width: controls.player.duration > 0 ? parent.width * controls.player.position / controls.player.duration : 0 // qmllint disable type
                height: parent.height
                radius: 2
                color: Theme.accent
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onPressed: (event) => controls.player.position = controls.player.duration * event.x / width
            onPositionChanged: (event) => {
                if (pressed)
                    controls.player.position = controls.player.duration * Math.max(0, Math.min(1, event.x / width))
            }
        }
    }

    AppText {
        id: times
        anchors.right: muteButton.left
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: MediaViewerState.timeText(controls.player.position) + " / " + MediaViewerState.timeText(controls.player.duration) // qmllint disable type
        size: 0.8
        color: "white"
    }

    ViewerHeaderButton {
        id: muteButton
        objectName: "viewerVideoMute"
        anchors.right: parent.right
        anchors.rightMargin: 0.25 * Theme.rootPixelSize
        icon: controls.audio.muted ? "mute" : "volume"
        tooltip: controls.audio.muted ? "Unmute" : "Mute"
        onClicked: controls.audio.muted = !controls.audio.muted
    }
}
