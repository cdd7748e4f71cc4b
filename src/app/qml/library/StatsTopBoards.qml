import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Shell
import Ostrivane.Library

// The most viewed boards as horizontal bars, most first; a line opens its board.
StatsCard {
    id: card

    title: "Top Boards"
    icon: "★"
    iconColor: "#FF9F0A"

    Column {
        width: parent.width
        spacing: 0.6 * Theme.rootPixelSize

        StatePanel {
            objectName: "topBoardsEmpty"
            width: parent.width
            visible: !StatsStore.overview.hasTopBoards
            icon: "★"
            title: "No board activity yet"
            description: "Open a few threads and your top boards will appear here."
        }

        Repeater {
            model: StatsStore.overview.topBoards

            Item {
                id: line
                objectName: "topBoard"

                required property string rankText
                required property string viewsText
                required property real fraction
                required property string linkPath

                width: parent.width
                height: 2 * Theme.rootPixelSize

                AppText {
                    id: rank
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6 * Theme.rootPixelSize
                    text: line.rankText
                    tone: "accent"
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }

                Rectangle {
                    id: track
                    anchors.left: rank.right
                    anchors.right: views.left
                    anchors.rightMargin: 0.75 * Theme.rootPixelSize
                    anchors.verticalCenter: parent.verticalCenter
                    height: 0.7 * Theme.rootPixelSize
                    radius: height / 2
                    color: Theme.surfaceRaised

                    Rectangle {
                        width: Math.max(parent.width * line.fraction, parent.height)
                        height: parent.height
                        radius: parent.radius
                        color: Theme.accent
                        opacity: mouse.containsMouse ? 1 : 0.75
                    }
                }

                AppText {
                    id: views
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5.5 * Theme.rootPixelSize
                    horizontalAlignment: Text.AlignRight
                    text: line.viewsText
                    tone: "muted"
                    size: 0.9
                }

                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Router.navigate(line.linkPath)
                }
            }
        }
    }
}
