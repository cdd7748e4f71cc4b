import QtQuick
import QtQuick.Controls.Basic as Controls
import Ostrivane
import Ostrivane.Settings

// A button with a tooltip that also shows while the button is unavailable (greyed, not clickable).
Item {
    id: tip

    property alias text: button.text
    property alias accent: button.accent
    property bool available: true
    property string tooltip
    signal clicked

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    AppButton {
        id: button
        objectName: tip.objectName + "Button"
        anchors.fill: parent
        enabled: tip.available
        opacity: tip.available ? 1 : 0.45
        Accessible.name: tip.text
        Accessible.description: tip.tooltip
        onClicked: tip.clicked()
    }

    HoverHandler {
        id: hover
    }

    Controls.ToolTip {
        objectName: "tooltip"
        visible: hover.hovered && tip.tooltip.length > 0
        delay: 500
        y: -height - 0.4 * Theme.rootPixelSize
        padding: 0.4 * Theme.rootPixelSize
        contentItem: AppText {
            text: tip.tooltip
            size: 0.8
        }
        background: Rectangle {
            radius: 0.375 * Theme.rootPixelSize
            color: Theme.surfaceRaised
            border.color: Theme.border
        }
    }
}
