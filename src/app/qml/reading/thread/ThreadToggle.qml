import QtQuick
import Ostrivane
import Ostrivane.Settings

// A header control of the thread view: an icon and/or a label, accent-tinted while on, its title
// as tooltip and accessible name.
Rectangle {
    id: toggle

    property string icon
    property string label
    property string title
    property bool active: false
    signal clicked

    implicitWidth: content.implicitWidth + (label.length > 0 ? 1.2 : 0.9) * Theme.rootPixelSize
    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: active ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)
                  : hover.hovered ? Theme.surfaceRaised : Theme.surface
    border.color: active ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.6) : Theme.border
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 0.35 * Theme.rootPixelSize

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: toggle.icon.length > 0
            name: toggle.icon
            tint: toggle.active ? Theme.accent : Theme.text
            sizePx: 15
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: toggle.label.length > 0
            text: toggle.label
            textFormat: Text.PlainText
            tone: toggle.active ? "accent" : "normal"
            size: 0.85
            font.weight: Font.DemiBold
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: toggle.clicked()
    }
    AppToolTip {
        text: toggle.title
        shown: hover.hovered
    }

    Keys.onReturnPressed: toggle.clicked()
    Keys.onSpacePressed: toggle.clicked()
}
