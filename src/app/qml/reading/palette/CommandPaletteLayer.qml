pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState
import Ostrivane.Reading

// The command palette over a dimmed backdrop: the input, the entries and the key hints. Entries,
// filtering and keys are CommandPalette's; this file lays them out and forwards input.
Item {
    id: layer

    objectName: "commandPalette"
    visible: OverlayStore.isCommandPaletteOpen
    onVisibleChanged: if (visible) searchBar.focusInput()

    Rectangle {
        objectName: "paletteBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: CommandPalette.close()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        id: panel
        objectName: "palettePanel"
        width: Math.min(45 * Theme.rootPixelSize, layer.width - 2 * Theme.rootPixelSize)
        height: column.implicitHeight
        x: (layer.width - width) / 2
        y: 6 * Theme.rootPixelSize
        radius: 0.75 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Theme.border
        clip: true

        MouseArea {
            // Presses inside the panel do not reach the backdrop.
            anchors.fill: parent
        }

        Column {
            id: column
            width: parent.width

            PaletteSearchBar {
                id: searchBar
                width: parent.width
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
            }

            ListView {
                id: list
                objectName: "paletteList"
                width: parent.width
                height: CommandPalette.empty ? 0 : Math.min(contentHeight + 0.8 * Theme.rootPixelSize,
                                                            0.6 * layer.height)
                topMargin: 0.4 * Theme.rootPixelSize
                bottomMargin: 0.4 * Theme.rootPixelSize
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // A keystroke replaces many rows at once: rows given back are rebound, not rebuilt.
                reuseItems: true
                model: CommandPalette.entries
                delegate: PaletteRow {
                    width: list.width
                }
            }

            AppText {
                objectName: "paletteNoResults"
                visible: CommandPalette.empty
                width: parent.width
                topPadding: 1.5 * Theme.rootPixelSize
                bottomPadding: 1.5 * Theme.rootPixelSize
                horizontalAlignment: Text.AlignHCenter
                text: "No results."
                tone: "muted"
                size: 0.9
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
            }

            PaletteFooter {
                width: parent.width
            }
        }
    }

    Connections {
        target: CommandPalette
        function onSelectedIndexChanged() {
            list.positionViewAtIndex(CommandPalette.selectedIndex, ListView.Contain)
        }
    }
}
