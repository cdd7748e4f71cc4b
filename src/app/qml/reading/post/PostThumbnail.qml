import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A post's file as a square thumbnail: veiled while concealed, the full-size file when the small
// picture is missing, "No image" with "Retry" when that fails too, a muted scrub of videos under
// the pointer, and a press that reveals or opens the viewer from here.
Rectangle {
    id: thumb

    required property PostView view
    // The open thread (ThreadCards) whose media list the viewer shows; null for this file alone.
    property QtObject thread: null
    // "sm" 64, "md" 128 or "lg" 192 px.
    property string size: "md"
    property bool blur: false
    // Opens the viewer from the origin rectangle instead of the thread's media list (null: the
    // thread's list, or this file alone).
    property var opener: null

    readonly property real sizePx: size === "sm" ? 64 : size === "lg" ? 192 : 128

    objectName: "postThumbnail"
    visible: view.hasMedia
    width: sizePx * Theme.fontScale
    height: width
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.surfaceRaised
    clip: true

    ThumbnailState {
        id: state
        thumbnailUrl: thumb.view.thumbnailUrl
        mediaUrl: thumb.view.mediaUrl
        kind: thumb.view.mediaKind
        spoiler: thumb.view.spoiler
        blur: thumb.blur
        hovering: hover.hovered
        thumbnailSource: thumbnailMedia.src
        mediaSource: fullMedia.src
    }

    MediaSource {
        id: thumbnailMedia
        url: state.thumbnailRequestUrl
    }

    MediaSource {
        id: fullMedia
        url: state.mediaRequestUrl
    }

    ShimmerBlock {
        anchors.fill: parent
        visible: !state.failed && picture.status !== Image.Ready
    }

    Image {
        id: picture
        objectName: "thumbnailPicture"
        anchors.fill: parent
        visible: !state.failed
        source: state.pictureSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: thumb.width * 2
        sourceSize.height: thumb.height * 2
        scale: state.concealed ? 1.1 : 1
        onStatusChanged: if (status === Image.Error) state.pictureFailed()
    }

    Loader {
        anchors.fill: parent
        active: state.concealed && !state.failed
        source: "ThumbnailVeil.qml"
        onLoaded: {
            item.picture = picture
            item.label = Qt.binding(() => state.concealLabel)
        }
    }

    AppText {
        anchors.centerIn: parent
        visible: state.isVideo && !state.concealed && !state.failed && !state.scrubbing
        text: "▶"
        size: 1.6
        color: "white"
        style: Text.Outline
        styleColor: "#80000000"
    }

    Loader {
        anchors.fill: parent
        active: state.scrubbing && fullMedia.src.length > 0
        source: "ThumbnailScrub.qml"
        onLoaded: {
            item.source = Qt.binding(() => fullMedia.src)
            item.state = state
            item.pointerX = Qt.binding(() => hover.point.position.x)
        }
    }

    Column {
        objectName: "thumbnailFailed"
        anchors.centerIn: parent
        visible: state.failed
        spacing: 0.4 * Theme.rootPixelSize

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No image"
            size: 0.8
            tone: "muted"
        }

        AppButton {
            objectName: "thumbnailRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: state.retry()
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        enabled: !state.failed
        gesturePolicy: TapHandler.WithinBounds
        onTapped: {
            if (!state.press())
                return
            const at = thumb.mapToItem(null, 0, 0)
            const origin = {
                x: at.x, y: at.y, width: thumb.width, height: thumb.height,
                thumbnailUrl: thumb.view.thumbnailUrl
            }
            if (thumb.opener)
                thumb.opener(origin)
            else
                PostCards.openMedia(thumb.view, thumb.thread, origin)
        }
    }
}
