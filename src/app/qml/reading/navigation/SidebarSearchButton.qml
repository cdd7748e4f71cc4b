import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState

// Opens the command palette: a wide "Search..." button with its key hint, or an icon when collapsed.
Rectangle {
    id: search
    objectName: "sidebarSearch"

    property bool compact: false

    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : Theme.background
    border.color: Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: compact ? "Search (Ctrl+K)" : "Search..."

    Icon {
        id: glyph
        name: "search"
        tint: Theme.textMuted
        sizePx: 15
        anchors.verticalCenter: parent.verticalCenter
        x: search.compact ? (parent.width - width) / 2 : 0.7 * Theme.rootPixelSize
    }

    AppText {
        visible: !search.compact
        anchors.left: glyph.right
        anchors.leftMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: "Search..."
        tone: "muted"
        size: 0.85
    }

    Rectangle {
        visible: !search.compact
        anchors.right: parent.right
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: hint.implicitWidth + 0.6 * Theme.rootPixelSize
        height: hint.implicitHeight + 0.2 * Theme.rootPixelSize
        radius: 0.3 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Theme.border

        AppText {
            id: hint
            anchors.centerIn: parent
            text: "Ctrl+K"
            tone: "muted"
            size: 0.7
            mono: true
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: OverlayStore.openCommandPalette()
    }

    AppToolTip {
        text: "Search (Ctrl+K)"
        shown: search.compact && mouse.containsMouse
    }
}
