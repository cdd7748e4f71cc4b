pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Library

// The destinations: the primary ones, the "Library" group (closed at first; collapsed, its entries
// always show as icons; closed, its header carries the unread count of its entries) and "Settings".
Column {
    id: navigation
    objectName: "navigation"

    property bool compact: false
    property bool libraryOpen: false

    spacing: 0.125 * Theme.rootPixelSize

    component Entry: NavItem {
        required property var modelData
        width: navigation.width
        compact: navigation.compact
        label: modelData.label
        to: modelData.to
        end: modelData.end
        icon: modelData.icon
        badge: modelData.badge === "watchlist" ? WatchlistStore.totalUnread
             : modelData.badge === "filterWatcher" ? FilterWatcherStore.unseenCount : 0
    }

    Repeater {
        model: AppShell.primaryNavigation
        delegate: Entry {}
    }

    NavItem {
        objectName: "libraryGroup"
        width: navigation.width
        visible: !navigation.compact
        label: "Library"
        icon: "library"
        badge: navigation.libraryOpen ? 0 : FilterWatcherStore.unseenCount
        badgeMargin: 2 * Theme.rootPixelSize
        onClicked: navigation.libraryOpen = !navigation.libraryOpen

        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 0.6 * Theme.rootPixelSize
            anchors.verticalCenter: parent.verticalCenter
            name: "chevronDown"
            tint: Theme.textMuted
            sizePx: 14
            rotation: navigation.libraryOpen ? 0 : -90
        }
    }

    Repeater {
        model: navigation.libraryOpen || navigation.compact ? AppShell.libraryNavigation : []
        delegate: Entry {}
    }

    Repeater {
        model: AppShell.footerNavigation
        delegate: Entry {}
    }
}
