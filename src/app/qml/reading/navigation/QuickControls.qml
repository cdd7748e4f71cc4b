pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// The sidebar's bottom box: the site buttons, safe mode and a refresh of the mounted views.
// Collapsed, only the one-letter safe-mode toggle and a refresh icon remain.
Rectangle {
    id: controls
    objectName: "quickControls"

    property bool compact: false
    readonly property color safeModeColor: SettingsStore.showNsfw ? Theme.danger : Theme.success

    implicitHeight: (compact ? compactColumn.implicitHeight : fullColumn.implicitHeight) + 1.5 * Theme.rootPixelSize
    color: Theme.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }

    Column {
        id: fullColumn
        visible: !controls.compact
        x: 0.75 * Theme.rootPixelSize
        y: 0.75 * Theme.rootPixelSize
        width: controls.width - 1.5 * Theme.rootPixelSize
        spacing: 0.5 * Theme.rootPixelSize

        AppText {
            text: "QUICK CONTROLS"
            tone: "muted"
            size: 0.7
            font.weight: Font.Bold
            font.letterSpacing: 0.06 * Theme.rootPixelSize
        }

        Grid {
            columns: 2
            width: parent.width
            columnSpacing: 0.375 * Theme.rootPixelSize
            rowSpacing: 0.375 * Theme.rootPixelSize

            Repeater {
                model: BoardNavigation.sourceButtons
                delegate: SourceButton {
                    required property var modelData
                    width: (fullColumn.width - 0.375 * Theme.rootPixelSize) / 2
                    siteId: modelData.id
                    name: modelData.name
                    badge: modelData.badge
                    tooltip: modelData.title
                    current: modelData.current
                }
            }
        }

        Row {
            width: parent.width
            spacing: 0.375 * Theme.rootPixelSize

            ControlButton {
                objectName: "safeModeToggle"
                width: (parent.width - parent.spacing) / 2
                text: SettingsStore.showNsfw ? "NSFW On" : "Safe Mode"
                tooltip: "Toggle NSFW visibility"
                tint: controls.safeModeColor
                onClicked: BoardNavigation.toggleSafeMode()
            }

            ControlButton {
                objectName: "refreshButton"
                width: (parent.width - parent.spacing) / 2
                text: "Refresh"
                icon: "refresh"
                tooltip: "Refresh board list"
                onClicked: AppEvents.dispatchRefresh("global")
            }
        }
    }

    Column {
        id: compactColumn
        visible: controls.compact
        y: 0.75 * Theme.rootPixelSize
        width: controls.width
        spacing: 0.4 * Theme.rootPixelSize

        ControlButton {
            objectName: "safeModeToggle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2.25 * Theme.rootPixelSize
            text: SettingsStore.showNsfw ? "N" : "S"
            tooltip: SettingsStore.showNsfw ? "NSFW on" : "Safe mode"
            tint: controls.safeModeColor
            onClicked: BoardNavigation.toggleSafeMode()
        }

        IconButton {
            objectName: "refreshButton"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "refresh"
            tooltip: "Refresh boards"
            onClicked: AppEvents.dispatchRefresh("global")
        }
    }
}
