import QtQuick
import Qt5Compat.GraphicalEffects
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A board's icon: its first live catalog picture, looked up once it comes within 220 px of the
// viewport; until then, or without one, the first two letters of the id on grey. A picture that
// fails turns into a button that tries again.
Item {
    id: icon

    property string boardId
    property bool nsfw: false
    // In px at font scale 1.
    property real sizePx: 24
    readonly property bool blurred: SettingsStore.blurNsfw && nsfw
    readonly property bool showsPicture: image.status === Image.Ready && !picture.failed

    width: sizePx * Theme.fontScale
    height: width

    ViewportSensor {
        id: sensor
        anchors.fill: parent
        margin: 220
    }

    BoardPicture {
        id: picture
        previews: BoardPreviews
        boardId: icon.boardId
        kind: BoardPicture.Icon
        active: sensor.near
    }

    MediaSource {
        id: media
        url: picture.pictureUrl
        keepPrevious: false
        onUnavailableChanged: if (unavailable) picture.markFailed()
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 0.3 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        clip: true

        AppText {
            objectName: "boardIconPlaceholder"
            anchors.centerIn: parent
            visible: !icon.showsPicture && !picture.failed
            text: picture.placeholderText
            tone: "muted"
            size: icon.sizePx / 40
            font.weight: Font.Bold
        }

        Image {
            id: image
            objectName: "boardIconImage"
            anchors.fill: parent
            visible: icon.showsPicture
            source: media.src
            asynchronous: true
            cache: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: icon.width * 2
            sourceSize.height: icon.height * 2
            onStatusChanged: if (status === Image.Error) picture.markFailed()
        }

        FastBlur {
            objectName: "boardIconBlur"
            anchors.fill: parent
            visible: icon.showsPicture && icon.blurred
            source: image
            radius: 12
            scale: 1.1
        }

        Rectangle {
            anchors.fill: parent
            visible: icon.showsPicture && icon.blurred
            color: "#99000000"

            Icon {
                anchors.centerIn: parent
                name: "eye"
                tint: "white"
                sizePx: icon.sizePx * 0.5
            }
        }
    }

    Rectangle {
        objectName: "boardIconRetry"
        anchors.fill: parent
        visible: picture.failed
        radius: frame.radius
        color: retryMouse.containsMouse ? Theme.border : Theme.surfaceRaised
        border.color: Theme.danger
        Accessible.role: Accessible.Button
        Accessible.name: "Retry /" + icon.boardId + "/ icon"

        AppText {
            anchors.centerIn: parent
            text: picture.placeholderText
            tone: "danger"
            size: icon.sizePx / 40
            font.weight: Font.Bold
        }

        MouseArea {
            id: retryMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: picture.retry()
        }

        AppToolTip {
            text: "Retry /" + icon.boardId + "/ icon"
            shown: retryMouse.containsMouse
        }
    }
}
