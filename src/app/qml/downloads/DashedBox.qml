import QtQuick
import QtQuick.Shapes
import Ostrivane
import Ostrivane.Settings

// A box with a dashed outline around a muted, centred line of text.
Item {
    id: box

    property string text

    implicitHeight: label.implicitHeight + 3 * Theme.rootPixelSize

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: Theme.border
            strokeWidth: 1.5
            strokeStyle: ShapePath.DashLine
            dashPattern: [4, 3]
            fillColor: "transparent"
            startX: 0.5; startY: 0.5
            PathLine { x: box.width - 0.5; y: 0.5 }
            PathLine { x: box.width - 0.5; y: box.height - 0.5 }
            PathLine { x: 0.5; y: box.height - 0.5 }
            PathLine { x: 0.5; y: 0.5 }
        }
    }

    AppText {
        id: label
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.rootPixelSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: box.text
        tone: "muted"
        size: 0.9
    }
}
