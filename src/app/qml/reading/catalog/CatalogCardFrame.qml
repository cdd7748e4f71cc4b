import QtQuick
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// The frame every catalog entry shares: a link to its thread, hover and focus prefetching, the
// thread menu on a secondary click, and the highlight ring of a matching highlight filter.
Rectangle {
    id: frame

    required property int row
    required property string path
    required property bool highlighted
    property bool reducedMenu: false
    readonly property bool hovered: hover.hovered

    objectName: "catalogCard"
    radius: 0.6 * Theme.rootPixelSize
    color: hovered ? Theme.surfaceRaised : Theme.surface
    border.color: highlighted ? Theme.accent : Theme.border
    border.width: highlighted ? 2 : 1
    activeFocusOnTab: true
    clip: true

    onActiveFocusChanged: if (activeFocus) CatalogPage.prefetch(row)
    Keys.onReturnPressed: Router.navigate(path)

    HoverHandler {
        id: hover
        onHoveredChanged: if (hovered) CatalogPage.prefetch(frame.row)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouseEvent => {
            if (mouseEvent.button === Qt.RightButton) {
                const at = mapToItem(null, mouseEvent.x, mouseEvent.y)
                CatalogPage.openThreadMenu(frame.row, at.x, at.y, frame.reducedMenu)
            } else {
                Router.navigate(frame.path)
            }
        }
    }

    Rectangle {
        objectName: "highlightRing"
        anchors.fill: parent
        visible: frame.highlighted
        radius: frame.radius
        color: "transparent"
        border.color: Theme.accent
        border.width: 2
        z: 2
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -1
        visible: frame.activeFocus
        radius: frame.radius + 1
        color: "transparent"
        border.color: Theme.accent
        border.width: 2
        z: 2
    }
}
