import QtQuick
import Ostrivane
import Ostrivane.Settings

// A small rounded label of the viewer's header ("GIF", the HD state).
Rectangle {
    property alias text: label.text
    property color tint: "white"

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    implicitWidth: label.implicitWidth + 0.8 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.25 * Theme.rootPixelSize
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.2)

    AppText {
        id: label
        anchors.centerIn: parent
        size: 0.72
        font.weight: Font.DemiBold
        color: parent.tint
    }
}
