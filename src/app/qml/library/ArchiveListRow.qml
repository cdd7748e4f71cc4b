import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// A snapshot in the archive list: board and thread number, post count, title, snippet and when it
// was saved. The selected one is framed in the accent colour; a click selects.
Rectangle {
    id: row

    required property string snapshotId
    required property string label
    required property string postsText
    required property string title
    required property string snippet
    required property string savedText
    required property bool selected

    objectName: "archiveRow"
    implicitHeight: textColumn.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.6 * Theme.rootPixelSize
    color: hover.hovered ? Theme.surfaceRaised : Theme.surface
    border.color: selected ? Theme.accent : Theme.border
    border.width: selected ? 2 : 1

    HoverHandler {
        id: hover
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: ArchivesPage.select(row.snapshotId)
    }

    Column {
        id: textColumn
        x: 0.75 * Theme.rootPixelSize
        width: parent.width - 1.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.25 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                id: labelText
                text: row.label
                tone: "accent"
                mono: true
                size: 0.85
                font.weight: Font.DemiBold
            }

            AppText {
                anchors.baseline: labelText.baseline
                text: row.postsText
                tone: "muted"
                size: 0.8
            }
        }

        AppText {
            width: parent.width
            text: row.title
            size: 0.95
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: row.snippet
            tone: "muted"
            size: 0.85
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }

        AppText {
            text: row.savedText
            tone: "muted"
            size: 0.75
        }
    }
}
