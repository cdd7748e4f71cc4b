import QtQuick
import Ostrivane
import Ostrivane.Settings

// The frame of a library view in the scrolling main pane: the heading with its actions, then
// either the empty-state panel or the rows of a model.
Item {
    id: page

    property string title
    property string subtitle
    property bool empty: true
    // Some views show only the empty-state panel when they have nothing to list.
    property bool headingWhenEmpty: true
    property string emptyIcon: "i"
    property string emptyTitle
    property string emptyDescription
    // Replaces the empty-state panel when set.
    property Component emptyContent: null
    property alias model: rows.model
    property alias delegate: rows.delegate
    default property alias actions: heading.actions

    implicitHeight: column.implicitHeight + 4 * Theme.rootPixelSize

    Column {
        id: column
        x: 2 * Theme.rootPixelSize
        y: 2 * Theme.rootPixelSize
        width: Math.min(page.width - 4 * Theme.rootPixelSize, 60 * Theme.rootPixelSize)
        spacing: 1.25 * Theme.rootPixelSize

        PageHeading {
            id: heading
            width: parent.width
            visible: !page.empty || page.headingWhenEmpty
            title: page.title
            subtitle: page.subtitle
        }

        StatePanel {
            objectName: "emptyState"
            width: parent.width
            visible: page.empty && !page.emptyContent
            icon: page.emptyIcon
            title: page.emptyTitle
            description: page.emptyDescription
        }

        Loader {
            width: parent.width
            active: page.empty && page.emptyContent !== null
            visible: active
            sourceComponent: page.emptyContent
        }

        Column {
            width: parent.width
            visible: !page.empty
            spacing: 0.5 * Theme.rootPixelSize

            // Library lists are bounded (hundreds of rows) and scroll with the main pane, which
            // remembers its offset per location.
            Repeater {
                id: rows
            }
        }
    }
}
