import QtQuick
import Qt5Compat.GraphicalEffects
import Ostrivane
import Ostrivane.Settings
import Ostrivane.ViewState
import Ostrivane.Reading

// The most recently read thread. Hovering or focusing it warms the thread and its picture.
Rectangle {
    id: card
    objectName: "continueReading"

    // BoardNavigation.continueReading: boardId, threadNo, site, onCurrentSite, title, details,
    // thumbnail, path, blurred. The thread opens on its own site.
    property var entry: ({})

    implicitHeight: row.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.75 * Theme.rootPixelSize
    color: Theme.surface
    border.color: mouse.containsMouse || activeFocus ? Theme.accent : Theme.border
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: "Continue Reading " + (entry.title || "")
    Keys.onReturnPressed: BoardNavigation.openOnSite(entry.site, entry.path)
    onActiveFocusChanged: if (activeFocus) warm()

    // Another site's thread is not warmed: the prefetch would ask the current site for it.
    function warm() {
        if (!entry.onCurrentSite)
            return
        Prefetcher.prefetchThreadPosts(entry.boardId, entry.threadNo)
        Prefetcher.prefetchImage(entry.thumbnail)
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: if (containsMouse) card.warm()
        onClicked: BoardNavigation.openOnSite(card.entry.site, card.entry.path)
    }

    Row {
        id: row
        x: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 1.5 * Theme.rootPixelSize
        spacing: 0.9 * Theme.rootPixelSize

        Item {
            width: thumb.width
            height: thumb.height
            clip: true

            Thumbnail {
                id: thumb
                url: card.entry.thumbnail || ""
                sizePx: 56
            }

            FastBlur {
                objectName: "continueBlur"
                anchors.fill: thumb
                visible: card.entry.blurred === true
                source: thumb
                radius: 24
                scale: 1.1
            }

            Rectangle {
                anchors.fill: thumb
                visible: card.entry.blurred === true
                color: "#73000000"

                AppText {
                    anchors.centerIn: parent
                    text: "NSFW"
                    color: "white"
                    size: 0.6
                    font.weight: Font.Bold
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - thumb.width - row.spacing
            spacing: 0.15 * Theme.rootPixelSize

            AppText {
                text: "Continue Reading"
                tone: "accent"
                size: 0.72
                font.weight: Font.Bold
            }

            AppText {
                width: parent.width
                text: card.entry.title || ""
                size: 0.95
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }

            AppText {
                width: parent.width
                text: card.entry.details || ""
                tone: "muted"
                size: 0.8
                elide: Text.ElideRight
            }
        }
    }
}
