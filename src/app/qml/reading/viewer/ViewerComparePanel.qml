import QtQuick
import QtMultimedia
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// One side of the comparison under its label: a contained picture on a checkerboard, a looping
// video that plays at once, or a PDF's white pages.
Item {
    id: panel

    property string label
    property string kind
    // The resolved source for pictures; the media URL for videos and documents.
    property string source
    property string mediaUrl

    AppText {
        id: caption
        anchors.horizontalCenter: parent.horizontalCenter
        text: panel.label
        size: 0.8
        font.weight: Font.DemiBold
        color: "#b3ffffff"
    }

    Item {
        id: area
        anchors.top: caption.bottom
        anchors.topMargin: 0.4 * Theme.rootPixelSize
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // A checkerboard under the picture's drawn area: transparent pictures show it, not the
        // translucent backdrop and the program behind it.
        Rectangle {
            objectName: "viewerCompareBacking"
            anchors.centerIn: picture
            width: picture.paintedWidth
            height: picture.paintedHeight
            visible: picture.visible && picture.status === Image.Ready
            color: "#f2f2f2"

            Image {
                anchors.fill: parent
                source: "image://icons/checker?color=%23c8c8c8&filled=1"
                sourceSize.width: 16
                sourceSize.height: 16
                fillMode: Image.Tile
            }
        }

        Image {
            id: picture
            objectName: "viewerComparePicture"
            anchors.fill: parent
            visible: panel.kind === "image" || panel.kind === "gif"
            source: visible ? panel.source : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }

        Loader {
            anchors.fill: parent
            active: panel.kind === "video"
            sourceComponent: Item {
                LocalMediaFile {
                    id: file
                    url: panel.mediaUrl // qmllint disable unqualified
                }
                MediaPlayer {
                    source: file.source
                    loops: MediaPlayer.Infinite
                    videoOutput: output
                    audioOutput: AudioOutput { muted: MediaViewerState.videoMuted }
                    onSourceChanged: if (String(source).length > 0) play()
                }
                VideoOutput {
                    id: output
                    anchors.fill: parent
                    fillMode: VideoOutput.PreserveAspectFit
                }
            }
        }

        Loader {
            anchors.fill: parent
            active: panel.kind === "pdf"
            sourceComponent: Item {
                LocalMediaFile {
                    id: document
                    url: panel.mediaUrl // qmllint disable unqualified
                    localOnly: true
                }
                ViewerPdfPages {
                    anchors.fill: parent
                    source: document.source
                }
            }
        }
    }
}
