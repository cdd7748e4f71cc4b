import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library
import Ostrivane.Reading

// One watched thread: a link to the thread (opening it marks its posts seen), the thumbnail or a
// placeholder, the title with an "ARCHIVED" tag, the board, post count and check time, the unseen
// badge, and a remove button shown while the pointer is over the row.
Rectangle {
    id: row

    required property string threadId
    required property string threadNo
    required property string thumbnailUrl
    required property string title
    required property bool archived
    required property string boardLabel
    required property string linkPath
    required property string site
    required property string postsText
    required property string checkedText
    required property int unseen

    implicitHeight: Math.max(thumb.height, textColumn.implicitHeight) + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: hover.hovered ? Theme.surfaceRaised : Theme.surface
    border.color: Theme.border

    HoverHandler {
        id: hover
    }

    // The row is the link.
    MouseArea {
        objectName: "threadLink"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            WatchlistStore.markSeen(row.threadId)
            BoardNavigation.openOnSite(row.site, row.linkPath)
        }
    }

    Item {
        id: thumb
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: 48 * Theme.fontScale
        height: width

        Thumbnail {
            visible: row.thumbnailUrl.length > 0
            url: row.thumbnailUrl
        }

        Rectangle {
            objectName: "thumbnailPlaceholder"
            anchors.fill: parent
            visible: row.thumbnailUrl.length === 0
            radius: 0.375 * Theme.rootPixelSize
            color: Theme.surfaceRaised

            AppText {
                anchors.centerIn: parent
                text: "💬"
                tone: "muted"
                size: 1.2
            }
        }
    }

    Column {
        id: textColumn
        anchors.left: thumb.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: badge.visible ? badge.left : removeButton.left
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.25 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                objectName: "threadTitle"
                width: Math.min(implicitWidth, parent.width - (archivedTag.visible ? archivedTag.width + parent.spacing : 0))
                text: row.title
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            AppTag {
                id: archivedTag
                visible: row.archived
                text: "ARCHIVED"
            }
        }

        Row {
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                id: boardText
                text: row.boardLabel
                tone: "accent"
                mono: true
                size: 0.85
                font.weight: Font.DemiBold
            }

            AppText {
                anchors.baseline: boardText.baseline
                text: row.postsText
                tone: "muted"
                size: 0.85
            }

            AppText {
                anchors.baseline: boardText.baseline
                text: "·"
                tone: "muted"
                size: 0.85
            }

            AppText {
                anchors.baseline: boardText.baseline
                text: row.checkedText
                tone: "muted"
                size: 0.85
            }
        }
    }

    Rectangle {
        id: badge
        objectName: "unseenBadge"
        anchors.right: removeButton.left
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: row.unseen > 0
        width: Math.max(height, badgeText.implicitWidth + 0.9 * Theme.rootPixelSize)
        height: 1.5 * Theme.rootPixelSize
        radius: height / 2
        color: Theme.accent

        AppText {
            id: badgeText
            anchors.centerIn: parent
            text: row.unseen
            tone: "onAccent"
            size: 0.75
            font.weight: Font.Bold
        }
    }

    AppButton {
        id: removeButton
        objectName: "rowAction"
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        opacity: hover.hovered || activeFocus ? 1 : 0
        text: "✕"
        Accessible.name: "Stop watching"
        onClicked: WatchlistStore.removeThread(row.threadId)

        HoverHandler {
            id: removeHover
        }

        AppToolTip {
            objectName: "rowActionTitle"
            text: "Stop watching"
            shown: removeHover.hovered
        }
    }
}
