import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// "/board/" back to the catalog, the thread's title (a shimmer while it loads), its counts, the
// lifetime badge, the archive chip and the highlighted poster's chip.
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
        anchors.right: facts.left
        anchors.rightMargin: 0.6 * Theme.rootPixelSize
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

    Row {
        id: facts
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.5 * Theme.rootPixelSize

        AppText {
            objectName: "threadCounts"
            anchors.verticalCenter: parent.verticalCenter
            visible: ThreadPage.hasPosts
            text: ThreadPage.countsText
            textFormat: Text.PlainText
            tone: "muted"
            size: 0.85
        }

        HeaderChip {
            objectName: "lifetimeBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: ThreadAids.lifetimeShown
            text: ThreadAids.lifetimeText
            tint: ThreadAids.lifetimeColor
            // The stage colour at hex opacity "20".
            fill: Qt.rgba(tint.r, tint.g, tint.b, 0x20 / 255)
            title: ThreadAids.lifetimeTitle
        }

        HeaderChip {
            objectName: "archiveChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: ThreadAids.archiveChipShown
            text: "Saved to Archives"
            tint: Theme.accent
            title: "Open local archive snapshots"
            pressable: true
            onPressed: Router.navigate("/archives")
        }

        HeaderChip {
            objectName: "highlightChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: ThreadAids.highlightedId.length > 0
            maxWidth: 16 * Theme.rootPixelSize
            text: ThreadAids.highlightChipText + "  ×"
            mono: true
            tint: Theme.accent
            ringed: true
            title: "Click to clear highlight"
            pressable: true
            onPressed: ThreadAids.clearHighlight()
        }
    }
}
