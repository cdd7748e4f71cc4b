import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// One row of the sidebar's board list: a heading, a category that folds, or a board link.
Item {
    id: row

    required property string kind
    required property string boardId
    required property string title
    required property bool nsfw
    required property bool collapsed
    readonly property bool active: Router.isActivePath(Router.path, "/board/" + boardId, false)
    signal toggleGroup(string name)

    implicitHeight: kind === "board" ? 2 * Theme.rootPixelSize : 1.9 * Theme.rootPixelSize

    AppText {
        visible: row.kind === "heading"
        anchors.left: parent.left
        anchors.leftMargin: 0.5 * Theme.rootPixelSize
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 0.3 * Theme.rootPixelSize
        text: row.title.toUpperCase()
        tone: "muted"
        size: 0.7
        font.weight: Font.Bold
        font.letterSpacing: 0.06 * Theme.rootPixelSize
    }

    Rectangle {
        objectName: row.kind === "board" ? "boardRow" : (row.kind === "group" ? "boardGroup" : "")
        visible: row.kind !== "heading"
        anchors.fill: parent
        radius: 0.4 * Theme.rootPixelSize
        color: row.active ? Theme.accentTint : (mouse.containsMouse ? Theme.surfaceRaised : "transparent")

        // Below the icon, so the icon's own "Retry" takes its clicks.
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: row.kind === "group" ? row.toggleGroup(row.title) : Router.navigate("/board/" + row.boardId)
        }

        Icon {
            id: chevron
            visible: row.kind === "group"
            x: 0.4 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            name: "chevronDown"
            tint: Theme.textMuted
            sizePx: 13
            rotation: row.collapsed ? -90 : 0
        }

        AppText {
            visible: row.kind === "group"
            anchors.left: chevron.right
            anchors.leftMargin: 0.35 * Theme.rootPixelSize
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            tone: "muted"
            size: 0.75
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }

        BoardIcon {
            id: icon
            visible: row.kind === "board"
            x: 0.4 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            boardId: row.kind === "board" ? row.boardId : ""
            nsfw: row.nsfw
        }

        AppText {
            id: slug
            visible: row.kind === "board"
            anchors.left: icon.right
            anchors.leftMargin: 0.5 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            text: "/" + row.boardId + "/"
            tone: row.active ? "accent" : "normal"
            size: 0.8
            mono: true
            font.weight: Font.DemiBold
        }

        AppText {
            visible: row.kind === "board"
            anchors.left: slug.right
            anchors.leftMargin: 0.4 * Theme.rootPixelSize
            anchors.right: parent.right
            anchors.rightMargin: 0.4 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            tone: "muted"
            size: 0.8
            elide: Text.ElideRight
        }
    }
}
