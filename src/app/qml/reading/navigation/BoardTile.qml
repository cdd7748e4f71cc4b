import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.ViewState

// A board of the overview: its picture, "/id/", an "NSFW" chip, the title and the favourite star.
// Hovering warms the board's catalog.
Rectangle {
    id: tile
    objectName: "boardTile"

    property string boardId
    property string title
    property bool nsfw: false
    readonly property bool favorite: SettingsStore.favoriteBoards.indexOf(boardId) >= 0 // qmllint disable type

    implicitHeight: picture.height + details.implicitHeight + 1.5 * Theme.rootPixelSize
    radius: 0.75 * Theme.rootPixelSize
    color: Theme.surface
    border.color: mouse.containsMouse || activeFocus ? Theme.accent : Theme.border
    clip: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: "/" + boardId + "/ " + title
    Keys.onReturnPressed: Router.navigate("/board/" + boardId)
    onActiveFocusChanged: if (activeFocus) Prefetcher.prefetchBoardCatalog(boardId)

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: if (containsMouse) Prefetcher.prefetchBoardCatalog(tile.boardId)
        onClicked: Router.navigate("/board/" + tile.boardId)
    }

    BoardTilePreview {
        id: picture
        x: 1
        y: 1
        width: tile.width - 2
        height: width * 3 / 4
        boardId: tile.boardId
        nsfw: tile.nsfw
    }

    Column {
        id: details
        anchors.top: picture.bottom
        anchors.topMargin: 0.6 * Theme.rootPixelSize
        x: 0.75 * Theme.rootPixelSize
        width: tile.width - 1.5 * Theme.rootPixelSize
        spacing: 0.2 * Theme.rootPixelSize

        Item {
            width: parent.width
            height: star.height

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.4 * Theme.rootPixelSize

                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "/" + tile.boardId + "/"
                    tone: "accent"
                    size: 0.95
                    mono: true
                    font.weight: Font.Bold
                }

                Rectangle {
                    objectName: "nsfwChip"
                    visible: tile.nsfw
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipText.implicitWidth + 0.5 * Theme.rootPixelSize
                    height: chipText.implicitHeight + 0.1 * Theme.rootPixelSize
                    radius: 0.25 * Theme.rootPixelSize
                    color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.15)
                    border.color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.5)

                    AppText {
                        id: chipText
                        anchors.centerIn: parent
                        text: "NSFW"
                        tone: "danger"
                        size: 0.6
                        font.weight: Font.Bold
                    }
                }
            }

            IconButton {
                id: star
                objectName: "favoriteStar"
                anchors.right: parent.right
                anchors.rightMargin: -0.4 * Theme.rootPixelSize
                icon: "star"
                filled: tile.favorite
                tint: tile.favorite ? Theme.accent : Theme.textMuted
                tooltip: tile.favorite ? "Remove from favorites" : "Add to favorites"
                onClicked: SettingsStore.toggleFavoriteBoard(tile.boardId)
            }
        }

        AppText {
            width: parent.width
            text: tile.title
            tone: "muted"
            size: 0.8
            elide: Text.ElideRight
        }
    }
}
