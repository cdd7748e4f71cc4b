pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Reading

// The collapsed sidebar's boards: the favourites as 40 px icon tiles.
Column {
    id: tiles

    spacing: 0.4 * Theme.rootPixelSize

    Repeater {
        model: BoardNavigation.favorites
        delegate: Item {
            id: tile
            objectName: "favoriteTile"
            required property var modelData
            width: tiles.width
            height: icon.height

            BoardIcon {
                id: icon
                anchors.horizontalCenter: parent.horizontalCenter
                boardId: tile.modelData.boardId
                nsfw: tile.modelData.nsfw
                sizePx: 40
            }

            MouseArea {
                id: mouse
                anchors.fill: icon
                z: -1
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: Router.navigate("/board/" + tile.modelData.boardId)
            }

            AppToolTip {
                text: "/" + tile.modelData.boardId + "/ " + tile.modelData.title
                shown: mouse.containsMouse
            }
        }
    }
}
