import QtQuick
import Ostrivane
import Ostrivane.Settings

// The left column: brand, search, destinations and the current site's boards (they scroll when
// the window is short), and the quick controls at the bottom. Collapsed, it keeps icons only.
Rectangle {
    id: sidebar
    objectName: "sidebar"

    readonly property bool compact: SettingsStore.sidebarCollapsed
    // On a short window the quick controls scroll after the boards, so the board list keeps room.
    readonly property bool controlsPinned: height - search.y - search.height - controls.implicitHeight
                                           >= navigationList.height + 12 * Theme.rootPixelSize

    implicitWidth: (compact ? 4 : 15) * Theme.rootPixelSize
    color: Theme.surface

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }

    SidebarBrand {
        id: brand
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        compact: sidebar.compact
    }

    SidebarSearchButton {
        id: search
        anchors.top: brand.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 0.75 * Theme.rootPixelSize
        anchors.topMargin: 0
        compact: sidebar.compact
    }

    Flickable {
        id: scroller
        objectName: "sidebarScroller"
        anchors.top: search.bottom
        anchors.topMargin: 0.5 * Theme.rootPixelSize
        anchors.bottom: sidebar.controlsPinned ? controls.top : parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 0.75 * Theme.rootPixelSize
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 0.75 * Theme.rootPixelSize
            width: scroller.width - 1.5 * Theme.rootPixelSize
            spacing: 0.75 * Theme.rootPixelSize

            SidebarNavigation {
                id: navigationList
                width: parent.width
                compact: sidebar.compact
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
            }

            SidebarBoards {
                width: parent.width
                visible: !sidebar.compact
            }

            SidebarFavoriteTiles {
                width: parent.width
                visible: sidebar.compact
            }
        }
    }

    QuickControls {
        id: controls
        parent: sidebar.controlsPinned ? sidebar : content
        anchors.bottom: sidebar.controlsPinned ? parent.bottom : undefined
        x: sidebar.controlsPinned ? 0 : -content.x
        width: sidebar.width - 1
        compact: sidebar.compact
    }
}
