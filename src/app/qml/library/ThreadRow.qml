import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// A library row about a post or thread: an optional thumbnail, the board label in the accent
// colour, a line of facts, an optional snippet cut to one line, and an action button (shown while
// the pointer is over the row, or always). Anywhere on the row opens the link.
Rectangle {
    id: row

    property string thumbnailUrl
    property string boardLabel // "/g/"
    property string linkPath   // the route the link opens
    property string site       // the site the route belongs to
    property string facts      // "No.123 · 5m ago"
    property string snippet
    property string actionText
    property string actionTitle
    property bool actionOnHover: true
    signal action

    implicitHeight: Math.max(thumb.visible ? thumb.height : 0, textColumn.implicitHeight) + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: hover.hovered ? Theme.surfaceRaised : Theme.surface
    border.color: Theme.border

    HoverHandler {
        id: hover
    }

    Thumbnail {
        id: thumb
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: row.thumbnailUrl.length > 0
        url: row.thumbnailUrl
    }

    Column {
        id: textColumn
        anchors.left: thumb.visible ? thumb.right : parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: actionButton.left
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.25 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                objectName: "boardLink"
                text: row.boardLabel
                tone: "accent"
                mono: true
                size: 0.9
                font.weight: Font.DemiBold

                // Spans the whole row, beneath its texts, so anywhere on it opens the link; the
                // action button keeps its own clicks.
                MouseArea {
                    objectName: "rowLink"
                    parent: row
                    z: -1
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: BoardNavigation.openOnSite(row.site, row.linkPath)
                }
            }

            AppText {
                anchors.baseline: parent.children[0].baseline
                text: row.facts
                tone: "muted"
                size: 0.85
            }
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: row.snippet
            size: 0.9
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    AppButton {
        id: actionButton
        objectName: "rowAction"
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: row.actionText.length > 0
        opacity: !row.actionOnHover || hover.hovered || activeFocus ? 1 : 0
        text: row.actionText
        Accessible.name: row.actionTitle.length > 0 ? row.actionTitle : row.actionText
        onClicked: row.action()

        HoverHandler {
            id: actionHover
        }

        AppToolTip {
            objectName: "rowActionTitle"
            text: row.actionTitle
            shown: actionHover.hovered
        }
    }
}
