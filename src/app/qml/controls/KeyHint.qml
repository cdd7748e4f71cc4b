import QtQuick
import Ostrivane
import Ostrivane.Settings

// A key written as a small monospace chip ("Esc", "Enter", "Ctrl+K").
Rectangle {
    property alias text: label.text
    property real size: 0.7

    implicitWidth: label.implicitWidth + 0.6 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.2 * Theme.rootPixelSize
    radius: 0.3 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    AppText {
        id: label
        anchors.centerIn: parent
        tone: "muted"
        size: parent.size
        mono: true
    }
}
