import QtQuick
import Ostrivane
import Ostrivane.Settings

// A rounded pill over the thread: the accent form is pressable (the new-posts pill), the plain
// form a status ("Refreshing thread...") unless made pressable (the quote trail's way back).
Rectangle {
    id: pill

    property string text
    property bool accent: false
    property bool pressable: accent
    signal clicked

    width: label.implicitWidth + 2 * Theme.rootPixelSize
    height: label.implicitHeight + 0.9 * Theme.rootPixelSize
    radius: height / 2
    z: 5
    color: accent ? Theme.accent : Theme.surfaceRaised
    border.color: accent ? Qt.darker(Theme.accent, 1.15) : pressable ? Theme.accent : Theme.border

    AppText {
        id: label
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        color: pill.accent ? "white" : pill.pressable ? Theme.text : Theme.textMuted
        size: 0.85
        font.weight: pill.accent ? Font.DemiBold : Font.Normal
    }

    HoverHandler {
        enabled: pill.pressable
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        enabled: pill.pressable
        onTapped: pill.clicked()
    }
}
