pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// Label and value lines of a stats card: [{label, value}].
Column {
    id: lines

    property var model: []

    spacing: 0.55 * Theme.rootPixelSize

    Repeater {
        model: lines.model

        Item {
            id: fact
            required property var modelData

            width: lines.width
            height: value.implicitHeight

            AppText {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: fact.modelData.label
                tone: "muted"
                size: 0.9
            }

            AppText {
                id: value
                objectName: "factValue"
                anchors.right: parent.right
                text: fact.modelData.value
                size: 1.1
                font.weight: Font.DemiBold
            }
        }
    }
}
