import QtQuick
import Ostrivane
import Ostrivane.Settings

// The page at "/settings": one column of titled sections, at most about 42 rem wide. Every control
// acts at once on the store concerned.
Item {
    id: view

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    Column {
        id: column
        x: 2 * Theme.rootPixelSize
        y: 2 * Theme.rootPixelSize
        width: Math.min(view.width - 4 * Theme.rootPixelSize, 42 * Theme.rootPixelSize)
        spacing: 2 * Theme.rootPixelSize

        PageHeading {
            width: parent.width
            title: "Settings"
        }

        FiltersSection {
            width: parent.width
        }
    }
}
