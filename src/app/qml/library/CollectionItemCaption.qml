import QtQuick
import Ostrivane
import Ostrivane.Settings

// The file name on a dark strip along the bottom of an item tile; nothing without a name.
Rectangle {
    id: caption

    property string text

    height: label.implicitHeight + 0.6 * Theme.rootPixelSize
    visible: text.length > 0
    color: Qt.rgba(0, 0, 0, 0.65)

    AppText {
        id: label
        objectName: "itemFilename"
        anchors.verticalCenter: parent.verticalCenter
        x: 0.5 * Theme.rootPixelSize
        width: parent.width - Theme.rootPixelSize
        text: caption.text
        color: "white"
        size: 0.75
        elide: Text.ElideMiddle
    }
}
