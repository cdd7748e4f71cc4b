import QtQuick
import Ostrivane
import Ostrivane.Settings

// The item's progress: a bar in the status colour and, when the size is known, the percentage.
Column {
    id: bar

    property real fraction
    // "danger", "success" or "accent".
    property string tone: "accent"
    property string percentText

    spacing: 0.25 * Theme.rootPixelSize

    Rectangle {
        id: track
        width: parent.width
        height: 0.4 * Theme.rootPixelSize
        radius: height / 2
        color: Theme.border

        Rectangle {
            objectName: "progressFill"
            width: track.width * bar.fraction
            height: parent.height
            radius: parent.radius
            color: bar.tone === "danger" ? Theme.danger : bar.tone === "success" ? Theme.success : Theme.accent

            Behavior on width {
                enabled: !Theme.reduceMotion
                NumberAnimation {
                    duration: 120
                    easing.type: Easing.Linear
                }
            }
        }

        HoverHandler {
            id: hover
        }

        AppToolTip {
            text: bar.percentText
            shown: hover.hovered
        }
    }

    AppText {
        objectName: "progressPercent"
        visible: bar.percentText.length > 0
        text: bar.percentText
        tone: "muted"
        size: 0.75
    }
}
