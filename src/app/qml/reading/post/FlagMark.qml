import QtQuick
import Ostrivane
import Ostrivane.Settings

// A poster flag: its picture when it has one that loads, else its emoji; titled with its name.
Item {
    id: flag

    required property var modelData

    implicitWidth: picture.visible ? picture.width : emoji.implicitWidth
    implicitHeight: emoji.implicitHeight

    Image {
        id: picture
        anchors.verticalCenter: parent.verticalCenter
        visible: status === Image.Ready
        source: flag.modelData.imageUrl
        width: 1.1 * Theme.rootPixelSize
        height: 0.75 * Theme.rootPixelSize
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        Accessible.name: flag.modelData.code
    }

    AppText {
        id: emoji
        visible: !picture.visible
        text: flag.modelData.emoji
        size: 0.85
    }

    HoverTitle {
        text: flag.modelData.name
    }
}
