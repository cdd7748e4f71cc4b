import QtQuick
import Ostrivane
import Ostrivane.Settings

// The star of a post card: filled in the accent colour while the post is bookmarked.
AppText {
    id: toggle

    property bool bookmarked: false
    signal toggled

    objectName: "bookmarkToggle"
    text: bookmarked ? "★" : "☆"
    size: 1.05
    color: bookmarked ? Theme.accent : Theme.textMuted

    HoverTitle {
        text: toggle.bookmarked ? "Remove bookmark" : "Bookmark"
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.toggled()
    }
}
