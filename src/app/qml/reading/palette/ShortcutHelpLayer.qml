pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState
import Ostrivane.Reading

// The "Keyboard Shortcuts" modal over a dimmed backdrop: the table of ShortcutTable in three groups,
// side by side or stacked in a narrow window. A press outside the panel closes it.
Item {
    id: layer

    objectName: "shortcutHelp"
    visible: OverlayStore.isShortcutHelpOpen

    Rectangle {
        objectName: "shortcutBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: OverlayStore.closeShortcutHelp()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        id: panel
        objectName: "shortcutPanel"
        width: Math.min(56 * Theme.rootPixelSize, layer.width - 2 * Theme.rootPixelSize)
        height: Math.min(content.implicitHeight + 3 * Theme.rootPixelSize, layer.height - 2 * Theme.rootPixelSize)
        anchors.centerIn: parent
        radius: 0.75 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Theme.border
        clip: true

        MouseArea {
            anchors.fill: parent
        }

        Flickable {
            anchors.fill: parent
            anchors.margins: 1.5 * Theme.rootPixelSize
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                width: parent.width
                spacing: Theme.rootPixelSize

                Item {
                    width: parent.width
                    implicitHeight: Math.max(titleBlock.implicitHeight, closeButton.implicitHeight)

                    Column {
                        id: titleBlock
                        anchors.left: parent.left
                        anchors.right: closeButton.left
                        spacing: 0.3 * Theme.rootPixelSize

                        AppText {
                            id: heading
                            text: "Keyboard Shortcuts"
                            size: 1.25
                            font.bold: true
                        }
                        Row {
                            spacing: 0
                            AppText { text: "Tip: use "; tone: "muted"; size: 0.85 }
                            AppText { text: "Ctrl/Cmd + /"; tone: "muted"; size: 0.85; mono: true }
                            AppText { text: " to reopen this anytime."; tone: "muted"; size: 0.85 }
                        }
                    }

                    AppButton {
                        id: closeButton
                        objectName: "shortcutClose"
                        anchors.right: parent.right
                        text: "Close"
                        onClicked: OverlayStore.closeShortcutHelp()
                    }
                }

                Grid {
                    objectName: "shortcutGroups"
                    width: parent.width
                    columns: ShortcutTable.columnsFor(layer.width)
                    columnSpacing: 1.5 * Theme.rootPixelSize
                    rowSpacing: 1.5 * Theme.rootPixelSize

                    Repeater {
                        model: ShortcutTable.groups
                        delegate: ShortcutGroup {
                            width: (content.width - (ShortcutTable.columnsFor(layer.width) - 1) * 1.5 * Theme.rootPixelSize)
                                   / ShortcutTable.columnsFor(layer.width)
                        }
                    }
                }
            }
        }
    }
}
