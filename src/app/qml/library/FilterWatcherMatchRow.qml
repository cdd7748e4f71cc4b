import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Library

// A hit in the inbox: a link to its thread that marks the hit seen. Thumbnail (40 px, nothing until
// resolved), the board in the accent colour, the thread number, the rule's tag (none when the rule is
// gone), "NEW" while unseen, the subject or snippet on one line and when it was found. Unseen rows are
// tinted in the accent colour.
Rectangle {
    id: row

    required property string matchId
    required property string boardLabel
    required property string threadLabel
    required property string linkPath
    required property string thumbnailUrl
    required property string ruleLabel
    required property bool seen
    required property string headline
    required property string timeText

    objectName: "watchMatch"
    implicitHeight: Math.max(thumb.height, textColumn.implicitHeight) + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: !row.seen ? Theme.accentTint : (mouse.containsMouse ? Theme.surfaceRaised : Theme.surface)
    border.color: !row.seen ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5) : Theme.border
    Accessible.role: Accessible.Link
    Accessible.name: row.boardLabel + " " + row.threadLabel

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            FilterWatcherStore.markMatchSeen(row.matchId)
            Router.navigate(row.linkPath)
        }
    }

    Item {
        id: thumb
        anchors.left: parent.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: row.thumbnailUrl.length > 0 ? 40 * Theme.fontScale : 0
        height: width

        MediaSource {
            id: media
            url: row.thumbnailUrl
        }

        Image {
            objectName: "matchThumbnail"
            anchors.fill: parent
            visible: media.src.length > 0
            source: media.src
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: parent.width * 2
            sourceSize.height: parent.height * 2
        }
    }

    Column {
        id: textColumn
        anchors.left: thumb.right
        anchors.leftMargin: thumb.width > 0 ? 0.75 * Theme.rootPixelSize : 0
        anchors.right: time.left
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.25 * Theme.rootPixelSize

        Row {
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: row.boardLabel
                tone: "accent"
                mono: true
                size: 0.9
                font.weight: Font.DemiBold
            }

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: row.threadLabel
                tone: "muted"
                size: 0.85
            }

            AppTag {
                objectName: "ruleTag"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.ruleLabel.length > 0
                text: row.ruleLabel
            }

            AppTag {
                objectName: "newTag"
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.seen
                text: "NEW"
                tone: "accent"
            }
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: row.headline
            size: 0.9
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    AppText {
        id: time
        anchors.right: parent.right
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: row.timeText
        tone: "muted"
        size: 0.8
    }
}
