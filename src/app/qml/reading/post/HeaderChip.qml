import QtQuick
import Ostrivane
import Ostrivane.Settings

// A small rounded label of the post header with an optional title; tinted with its colour.
Rectangle {
    id: chip

    property string text
    property color tint: Theme.textMuted
    property color textColor: tint
    property color fill: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
    property string title
    property bool mono: false
    property bool ringed: false
    property bool pressable: false
    // Received text may be long: the label elides within this width.
    property real maxWidth: Infinity

    // A sign before the text, drawn as a shared picture.
    property string glyph
    signal pressed

    implicitWidth: Math.min((sign.visible ? sign.width + content.spacing : 0) + Math.ceil(label.implicitWidth)
                            + 0.8 * Theme.rootPixelSize, maxWidth)
    implicitHeight: label.implicitHeight + 0.2 * Theme.rootPixelSize
    radius: height / 2
    color: fill
    border.width: ringed ? 2 : 0
    border.color: Theme.accent

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 0.25 * Theme.rootPixelSize

        Glyph {
            id: sign
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.glyph.length > 0
            glyph: chip.glyph
            size: 0.72
        }

        AppText {
            id: label
            width: Math.min(Math.ceil(implicitWidth), chip.width - 0.8 * Theme.rootPixelSize
                                            - (sign.visible ? sign.width + content.spacing : 0))
            elide: Text.ElideRight
            text: chip.text
            size: 0.72
            mono: chip.mono
            font.weight: Font.DemiBold
            color: chip.textColor
        }
    }

    HoverTitle {
        text: chip.title
    }

    MouseArea {
        enabled: chip.pressable
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.pressed()
    }
}
