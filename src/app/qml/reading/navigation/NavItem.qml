import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// One destination of the sidebar: icon and label, or the icon alone when the sidebar is collapsed.
// A badge shows its number, or a dot in the collapsed form.
Rectangle {
    id: item

    property string label
    property string to
    property bool end: false
    property string icon
    property int badge: 0
    // Room kept right of the badge (for a control of the item's own).
    property real badgeMargin: 0.6 * Theme.rootPixelSize
    property bool compact: false
    readonly property bool active: Router.isActivePath(Router.path, to, end)
    signal clicked

    implicitHeight: (compact ? 2.5 : 2.25) * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: active ? Theme.accentTint : (mouse.containsMouse ? Theme.surfaceRaised : "transparent")
    Accessible.role: Accessible.Link
    Accessible.name: label

    Rectangle {
        visible: item.active && !item.compact
        width: 0.2 * Theme.rootPixelSize
        height: parent.height * 0.55
        radius: width / 2
        color: Theme.accent
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    Icon {
        id: glyph
        name: item.icon
        tint: item.active ? Theme.accent : Theme.textMuted
        sizePx: 18
        anchors.verticalCenter: parent.verticalCenter
        x: item.compact ? (parent.width - width) / 2 : 0.75 * Theme.rootPixelSize
    }

    AppText {
        visible: !item.compact
        anchors.left: glyph.right
        anchors.leftMargin: 0.65 * Theme.rootPixelSize
        anchors.right: count.visible ? count.left : parent.right
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: item.label
        tone: item.active ? "accent" : "normal"
        size: 0.9
        elide: Text.ElideRight
        font.weight: item.active ? Font.DemiBold : Font.Normal
    }

    Rectangle {
        id: count
        objectName: "navBadge"
        visible: item.badge > 0 && !item.compact
        anchors.right: parent.right
        anchors.rightMargin: item.badgeMargin
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(height, countText.implicitWidth + 0.8 * Theme.rootPixelSize)
        height: 1.25 * Theme.rootPixelSize
        radius: height / 2
        color: Theme.accent

        AppText {
            id: countText
            anchors.centerIn: parent
            text: item.badge
            tone: "onAccent"
            size: 0.7
            font.weight: Font.Bold
        }
    }

    Rectangle {
        objectName: "navDot"
        visible: item.badge > 0 && item.compact
        width: 0.5 * Theme.rootPixelSize
        height: width
        radius: width / 2
        color: Theme.accent
        x: glyph.x + glyph.width - width / 2
        y: glyph.y - height / 4
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            item.clicked()
            if (item.to.length > 0)
                Router.navigate(item.to)
        }
    }

    AppToolTip {
        text: item.label
        shown: item.compact && mouse.containsMouse
    }
}
