import QtQuick
import Ostrivane
import Ostrivane.Settings

// A view-mode button of the catalog header: the active one in the accent colour, an unavailable
// one greyed (it can still be pressed).
Rectangle {
    id: button

    property string label
    property string title
    property bool active: false
    property bool unavailable: false
    signal clicked

    objectName: "viewMode" + label
    implicitWidth: text.implicitWidth + 1.4 * Theme.rootPixelSize
    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: active ? Theme.accent : (hover.hovered ? Theme.surfaceRaised : Theme.surface)
    border.color: active ? "transparent" : Theme.border
    opacity: unavailable ? 0.45 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title

    AppText {
        id: text
        anchors.centerIn: parent
        text: button.label
        tone: button.active ? "onAccent" : "normal"
        size: 0.85
        font.weight: Font.DemiBold
    }

    HoverHandler { id: hover }

    TapHandler {
        onTapped: button.clicked()
    }

    AppToolTip {
        text: button.title
        shown: hover.hovered
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
}
