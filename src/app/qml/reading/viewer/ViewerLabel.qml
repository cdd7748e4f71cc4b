import QtQuick
import Ostrivane
import Ostrivane.Settings

// A small caption over the viewer's backdrop (the zoom percentage, "Compare mode").
Rectangle {
    property alias text: label.text

    implicitWidth: label.implicitWidth + Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.5 * Theme.rootPixelSize
    radius: 0.375 * Theme.rootPixelSize
    color: Qt.rgba(0, 0, 0, 0.6)

    AppText {
        id: label
        anchors.centerIn: parent
        size: 0.8
        color: "white"
    }
}
