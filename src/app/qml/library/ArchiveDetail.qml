pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The detail pane of the archives view: the selected snapshot's facts, actions and title, and its
// posts under their own search.
Column {
    id: pane

    spacing: 0.75 * Theme.rootPixelSize

    StatePanel {
        width: parent.width
        visible: !ArchivesPage.hasSelection
        icon: "▤"
        title: "Select an archive"
        description: "Pick a saved thread on the left to browse its snapshot."
    }

    Column {
        width: parent.width
        visible: ArchivesPage.hasSelection
        spacing: 0.75 * Theme.rootPixelSize

        Row {
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                id: detailLabel
                objectName: "archiveDetailLabel"
                text: ArchivesPage.detailLabel
                tone: "accent"
                mono: true
                font.weight: Font.DemiBold
            }

            AppText {
                anchors.baseline: detailLabel.baseline
                text: ArchivesPage.detailPostsText
                tone: "muted"
                size: 0.85
            }
        }

        Flow {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            AppButton {
                objectName: "openLiveThread"
                text: "Open Live Thread"
                accent: true
                onClicked: ArchivesPage.openLiveThread()
            }

            AppButton {
                objectName: "exportMarkdown"
                text: "Export Markdown"
                onClicked: ArchivesPage.exportMarkdown()
            }

            AppButton {
                objectName: "exportJson"
                text: "Export JSON"
                onClicked: ArchivesPage.exportJson()
            }

            AppButton {
                objectName: "deleteArchive"
                text: "Delete"
                onClicked: ArchivesPage.deleteSelected()
            }
        }

        AppText {
            objectName: "archiveDetailTitle"
            width: parent.width
            text: ArchivesPage.detailTitle
            size: 1.25
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }

        SearchField {
            objectName: "archivePostSearch"
            width: parent.width
            placeholder: "Search within this archive..."
            text: ArchivesPage.postQuery
            onTextChanged: ArchivesPage.postQuery = text
        }

        Repeater {
            model: ArchivesPage.posts

            ArchivePostItem {
                width: pane.width
            }
        }

        AppText {
            objectName: "archivePostsCut"
            visible: ArchivesPage.postsCut
            text: "Showing first 220 matches."
            tone: "muted"
            size: 0.85
        }

        AppText {
            objectName: "noArchivePosts"
            visible: ArchivesPage.noPostMatches
            text: "No posts match this query."
            tone: "muted"
            size: 0.9
        }
    }
}
