import QtQuick
import Qt5Compat.GraphicalEffects
import Ostrivane
import Ostrivane.Settings

// The cover of a concealed thumbnail: the picture blurred, an eye and "SPOILER" or "NSFW".
Item {
    id: veil

    property Item picture: null
    property string label

    FastBlur {
        anchors.fill: parent
        source: veil.picture
        radius: 48
        visible: veil.picture !== null
    }

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }

    Column {
        objectName: "thumbnailVeil"
        anchors.centerIn: parent
        spacing: 0.15 * Theme.rootPixelSize

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "👁"
            size: 1.2
            color: "white"
        }

        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: veil.label
            size: 0.75
            font.weight: Font.Bold
            color: "white"
        }
    }
}
