pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Controls
import Ostrivane
import Ostrivane.Settings

// A drop-down list box. options: [{value, label, disabled}]; closed by Escape or a press outside.
Rectangle {
    id: menu

    property var options: []
    property string value
    signal activated(string value)

    readonly property string currentLabel: {
        for (const option of options)
            if (option.value === value)
                return option.label
        return ""
    }

    implicitWidth: Math.max(10 * Theme.rootPixelSize, label.implicitWidth + 3 * Theme.rootPixelSize)
    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: mouse.containsMouse ? Theme.surfaceRaised : Theme.surface
    border.color: popup.opened ? Theme.accent : Theme.border

    AppText {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        text: menu.currentLabel
        size: 0.9
        elide: Text.ElideRight
    }

    AppText {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: "▾"
        tone: "muted"
        size: 0.8
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: popup.opened ? popup.close() : popup.open()
    }

    Controls.Popup {
        id: popup
        objectName: "selectPopup"
        y: menu.height + 0.25 * Theme.rootPixelSize
        width: menu.width
        padding: 0.25 * Theme.rootPixelSize
        closePolicy: Controls.Popup.CloseOnEscape | Controls.Popup.CloseOnPressOutside

        background: Rectangle {
            radius: 0.5 * Theme.rootPixelSize
            color: Theme.surface
            border.color: Theme.border
        }

        contentItem: Column { // qmllint disable deferred-property-id
            Repeater {
                model: menu.options

                Rectangle {
                    id: option
                    required property var modelData
                    width: popup.availableWidth
                    height: 2 * Theme.rootPixelSize
                    radius: 0.375 * Theme.rootPixelSize
                    color: modelData.value === menu.value ? Theme.accentTint
                         : (optionMouse.containsMouse && !modelData.disabled ? Theme.surfaceRaised : "transparent")
                    opacity: modelData.disabled ? 0.45 : 1

                    AppText {
                        anchors.left: parent.left
                        anchors.leftMargin: 0.6 * Theme.rootPixelSize
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.label
                        tone: option.modelData.value === menu.value ? "accent" : "normal"
                        size: 0.9
                    }

                    MouseArea {
                        id: optionMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: !option.modelData.disabled
                        onClicked: {
                            popup.close()
                            menu.activated(option.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
