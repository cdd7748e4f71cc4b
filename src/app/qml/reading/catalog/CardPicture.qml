import QtQuick
import Qt5Compat.GraphicalEffects
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState

// Components a Loader creates here reach this file's ids from inside. They cannot be bound
// components (the 6.4 Loader creates its item in a context of its own, where a bound component
// refuses to be created), so those lines are marked for the linter.

// The picture of a catalog card: the thumbnail (blurred under a cover while concealed), its media
// badge, or the "Media hidden" / "No image" area with a retry control when the picture failed.
// The revealed and failed flags and the retry counter live as long as the card.
Item {
    id: picture

    property string url
    property bool showPicture: false
    property bool mediaHidden: false
    property string conceal
    property bool revealLine: true
    property string badge
    property bool video: false
    property bool hovered: false
    property real hoverZoom: 1.05
    property string retryText: "Retry"

    property bool revealed: false
    property bool failed: false
    property int retries: 0

    readonly property bool pictureShown: showPicture && !failed
    readonly property bool concealed: pictureShown && conceal.length > 0 && !revealed

    // A recycled card shows another thread: it starts concealed and unfailed again.
    function reset() {
        revealed = false
        failed = false
        retries = 0
    }

    // The counter first, so the picture reloads once, from the new URL.
    function retry() {
        retries += 1
        failed = false
    }

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceRaised
    }

    MediaSource {
        id: media
        url: picture.pictureShown ? Prefetcher.withRetryParam(picture.url, picture.retries) : ""
        keepPrevious: true
    }

    Image {
        id: image
        objectName: "cardImage"
        anchors.fill: parent
        visible: picture.pictureShown && !picture.concealed
        source: media.src
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: width
        scale: picture.concealed ? 1.1 : (picture.hovered ? picture.hoverZoom : 1)
        onStatusChanged: if (status === Image.Error) picture.failed = true

        Behavior on scale {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: 200 }
        }
    }

    // The blur and the cover exist only while concealed: most cards never build them.
    Loader {
        anchors.fill: parent
        active: picture.concealed
        sourceComponent: cover
    }

    Component {
        id: cover

        Item {
            FastBlur {
                anchors.fill: parent
                source: image // qmllint disable unqualified
                radius: 48
                scale: 1.1
            }
            ConcealCover {
                anchors.fill: parent
                label: picture.conceal // qmllint disable unqualified
                revealLine: picture.revealLine // qmllint disable unqualified
                onRevealed: Qt.callLater(() => picture.revealed = true) // qmllint disable type
            }
        }
    }

    Rectangle {
        objectName: "mediaBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 0.4 * Theme.rootPixelSize
        visible: picture.pictureShown && !picture.concealed && picture.badge.length > 0
        width: badgeText.implicitWidth + 0.8 * Theme.rootPixelSize
        height: badgeText.implicitHeight + 0.3 * Theme.rootPixelSize
        radius: 0.3 * Theme.rootPixelSize
        color: Qt.rgba(0, 0, 0, 0.7)

        AppText {
            id: badgeText
            anchors.centerIn: parent
            text: (picture.video ? "▶ " : "") + picture.badge
            color: "white"
            size: 0.65
            font.weight: Font.Bold
        }
    }

    Loader {
        anchors.centerIn: parent
        active: !picture.pictureShown
        sourceComponent: noPicture
    }

    Component {
        id: noPicture

        Column {
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: picture.mediaHidden ? "Media hidden" : "No image" // qmllint disable unqualified
                tone: "muted"
                size: 0.8
            }

            AppButton {
                objectName: "retryPicture"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: picture.showPicture && picture.failed // qmllint disable unqualified
                text: picture.retryText // qmllint disable unqualified
                // After the click is handled: the retry removes this button.
                onClicked: Qt.callLater(picture.retry) // qmllint disable type unqualified
            }
        }
    }
}
