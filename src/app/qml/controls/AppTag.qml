import QtQuick
import Ostrivane
import Ostrivane.Settings

// A small rounded label: "success" (green), "accent" or "muted" (grey).
Rectangle {
    id: tag

    property string text
    property string tone: "muted"

    readonly property color toneColor: tone === "success" ? Theme.success
                                     : tone === "accent" ? Theme.accent
                                     : Theme.textMuted

    implicitWidth: label.implicitWidth + 1.1 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 0.3 * Theme.rootPixelSize
    radius: height / 2
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.16)
    border.color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.45)

    AppText {
        id: label
        anchors.centerIn: parent
        text: tag.text
        size: 0.75
        font.weight: Font.DemiBold
        color: tag.toneColor
    }
}
