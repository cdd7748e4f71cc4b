import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell

// The brand and the collapse button; collapsed, the brand's icon sits above the expand button.
Item {
    id: brand

    property bool compact: false

    implicitHeight: compact ? logo.height + toggle.height + 2.25 * Theme.rootPixelSize
                            : 4 * Theme.rootPixelSize

    Rectangle {
        id: logo
        width: 1.75 * Theme.rootPixelSize
        height: width
        radius: 0.5 * Theme.rootPixelSize
        color: Theme.accent
        x: brand.compact ? (brand.width - width) / 2 : 1.0 * Theme.rootPixelSize
        y: brand.compact ? 1.0 * Theme.rootPixelSize : (brand.height - height) / 2

        AppText {
            anchors.centerIn: parent
            text: "O"
            tone: "onAccent"
            size: 1
            font.weight: Font.Bold
        }
    }

    AppText {
        visible: !brand.compact
        anchors.left: logo.right
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.right: toggle.left
        anchors.verticalCenter: logo.verticalCenter
        text: AppShell.productName
        size: 1.15
        font.weight: Font.Bold
        elide: Text.ElideRight
    }

    IconButton {
        id: toggle
        objectName: brand.compact ? "expandSidebar" : "collapseSidebar"
        icon: brand.compact ? "chevronRight" : "chevronLeft"
        tooltip: brand.compact ? "Expand sidebar" : "Collapse sidebar"
        x: brand.compact ? (brand.width - width) / 2 : brand.width - width - 0.75 * Theme.rootPixelSize
        y: brand.compact ? logo.y + logo.height + 0.5 * Theme.rootPixelSize : (brand.height - height) / 2
        onClicked: SettingsStore.setSidebarCollapsed(!brand.compact)
    }
}
