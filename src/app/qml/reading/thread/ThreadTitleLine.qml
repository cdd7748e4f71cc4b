import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// "/board/" back to the catalog, the thread's title (a shimmer while it loads) and its counts.
Item {
    id: line

    implicitHeight: 2.25 * Theme.rootPixelSize

    AppText {
        id: back
        objectName: "threadBack"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: "/" + ThreadPage.boardId + "/"
        textFormat: Text.PlainText
        tone: "accent"
        mono: true
        size: 1.2
        font.weight: Font.Bold
        font.underline: backHover.hovered

        HoverHandler {
            id: backHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: Router.navigate("/board/" + ThreadPage.boardId)
        }
    }

    AppText {
        id: title
        objectName: "threadTitle"
        anchors.left: back.right
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.right: counts.visible ? counts.left : parent.right
        anchors.rightMargin: counts.visible ? 0.6 * Theme.rootPixelSize : 0
        anchors.verticalCenter: parent.verticalCenter
        visible: !ThreadPage.titleLoading
        text: ThreadPage.title
        textFormat: Text.PlainText
        size: 1.05
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    ShimmerBlock {
        anchors.left: back.right
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: ThreadPage.titleLoading
        width: Math.min(14 * Theme.rootPixelSize, line.width - back.width - 2 * Theme.rootPixelSize)
        height: 1.1 * Theme.rootPixelSize
    }

    AppText {
        id: counts
        objectName: "threadCounts"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: ThreadPage.hasPosts
        text: ThreadPage.countsText
        textFormat: Text.PlainText
        tone: "muted"
        size: 0.85
    }
}
