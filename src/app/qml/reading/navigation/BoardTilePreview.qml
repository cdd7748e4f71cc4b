import QtQuick
import Qt5Compat.GraphicalEffects
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A tile's 4:3 picture: looked up once within 280 px of the viewport (never in text-only mode),
// a shimmer while it loads, the board's letter on its colour when there is none, and "Retry" when
// the picture failed.
Item {
    id: preview

    property string boardId
    property bool nsfw: false
    readonly property bool blurred: SettingsStore.blurNsfw && nsfw
    readonly property bool animated: picture.badge === "GIF" && SettingsStore.autoplayGifs
    readonly property Image shown: animated ? animatedImage : stillImage
    readonly property bool showsPicture: shown.status === Image.Ready && !picture.failed
    property color fallbackColor: picture.fallbackColor

    clip: true

    ViewportSensor {
        id: sensor
        anchors.fill: parent
        margin: 280
    }

    BoardPicture {
        id: picture
        previews: BoardPreviews
        boardId: preview.boardId
        kind: BoardPicture.Tile
        active: sensor.near
        textOnly: SettingsStore.textOnlyMode
        autoplayGifs: SettingsStore.autoplayGifs
    }

    MediaSource {
        id: media
        url: preview.animated ? "" : picture.pictureUrl
        keepPrevious: false
        onUnavailableChanged: if (unavailable) picture.markFailed()
    }

    // An animation plays from a file on disk: AnimatedImage fetches addresses itself, and a
    // proxied picture has none it can fetch.
    LocalMediaFile {
        id: animation
        url: preview.animated ? picture.pictureUrl : ""
        onFailedChanged: if (failed) picture.markFailed()
    }

    Rectangle {
        objectName: "tileFallback"
        anchors.fill: parent
        visible: !preview.showsPicture
        color: Qt.rgba(preview.fallbackColor.r, preview.fallbackColor.g, preview.fallbackColor.b, 0x30 / 255)

        AppText {
            anchors.centerIn: parent
            text: picture.fallbackLetter
            size: 3.5
            font.weight: Font.Bold
            opacity: 0.15
        }

        AppButton {
            objectName: "tileRetry"
            visible: picture.failed
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 0.75 * Theme.rootPixelSize
            text: "Retry"
            onClicked: picture.retry()
        }
    }

    ShimmerBlock {
        objectName: "tileShimmer"
        anchors.fill: parent
        radius: 0
        visible: picture.looking || ((media.isLoading || animation.loading) && !picture.failed)
                 || (picture.pictureUrl.length > 0 && preview.shown.status === Image.Loading)
    }

    Image {
        id: stillImage
        objectName: "tileImage"
        anchors.fill: parent
        visible: preview.showsPicture && !preview.animated
        source: preview.animated ? "" : media.src
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 480
        onStatusChanged: if (status === Image.Error) picture.markFailed()
    }

    AnimatedImage {
        id: animatedImage
        objectName: "tileAnimation"
        anchors.fill: parent
        visible: preview.showsPicture && preview.animated
        source: animation.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        playing: visible
        onStatusChanged: if (status === Image.Error) picture.markFailed()
    }

    FastBlur {
        objectName: "tileBlur"
        anchors.fill: parent
        visible: preview.showsPicture && preview.blurred
        source: preview.shown
        radius: 40
        scale: 1.1
    }

    Rectangle {
        objectName: "tileNsfwVeil"
        anchors.fill: parent
        visible: preview.showsPicture && preview.blurred
        color: "#73000000"

        Column {
            anchors.centerIn: parent
            spacing: 0.25 * Theme.rootPixelSize

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "eye"
                tint: "white"
                sizePx: 22
            }

            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "NSFW"
                color: "white"
                size: 0.75
                font.weight: Font.Bold
            }
        }
    }

    Rectangle {
        objectName: "tileMediaBadge"
        visible: preview.showsPicture && !preview.blurred && picture.badge.length > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.4 * Theme.rootPixelSize
        width: badgeText.implicitWidth + 0.6 * Theme.rootPixelSize
        height: badgeText.implicitHeight + 0.2 * Theme.rootPixelSize
        radius: 0.3 * Theme.rootPixelSize
        color: "#b3000000"

        AppText {
            id: badgeText
            anchors.centerIn: parent
            text: picture.badge
            color: "white"
            size: 0.65
            font.weight: Font.Bold
        }
    }
}
