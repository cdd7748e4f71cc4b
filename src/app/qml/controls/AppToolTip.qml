import QtQuick
import Ostrivane
import Ostrivane.Settings
import QtQuick.Controls.Basic as Controls

// The title of a control, shown in the theme's colours after the pointer rests on it. Place it
// inside the control and bind `shown` to the control's hover state.
Controls.ToolTip {
    id: tip

    property bool shown: false

    visible: shown && text.length > 0
    delay: 500
    padding: 0.4 * Theme.rootPixelSize
    leftPadding: 0.6 * Theme.rootPixelSize
    rightPadding: 0.6 * Theme.rootPixelSize

    contentItem: AppText {
        text: tip.text
        size: 0.8
    }

    background: Rectangle {
        radius: 0.375 * Theme.rootPixelSize
        color: Theme.surfaceRaised
        border.color: Theme.border
    }
}
