pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// A titled grid of board tiles.
Column {
    id: section

    property string title
    property var boards: []
    property int columns: 2
    readonly property real tileWidth: (width - (columns - 1) * Theme.rootPixelSize) / columns

    spacing: Theme.rootPixelSize

    AppText {
        text: section.title
        size: 1.1
        font.weight: Font.Bold
    }

    Grid {
        columns: section.columns
        spacing: Theme.rootPixelSize

        Repeater {
            model: section.boards
            delegate: BoardTile {
                required property var modelData
                width: section.tileWidth
                boardId: modelData.boardId
                title: modelData.title
                nsfw: modelData.nsfw
            }
        }
    }
}
