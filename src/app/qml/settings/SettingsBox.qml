import QtQuick
import Ostrivane.Settings

// A bordered card holding a column of rows.
Rectangle {
    id: box

    default property alias content: body.data
    property real padding: Theme.rootPixelSize

    implicitHeight: body.implicitHeight + 2 * padding
    radius: 0.75 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: body
        x: box.padding
        y: box.padding
        width: box.width - 2 * box.padding
        spacing: 0.75 * Theme.rootPixelSize
    }
}
