pragma ComponentBehavior: Bound
import QtQuick
import Ostrivane
import Ostrivane.Settings

// A drop-down list of the viewer's header: entries are {name, countText}.
Rectangle {
    id: menu

    property var entries: []
    property string emptyText
    signal chosen(int index)

    z: 10
    width: 16 * Theme.rootPixelSize
    height: column.implicitHeight + 0.5 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.25 * Theme.rootPixelSize

        AppText {
            visible: menu.entries.length === 0 && menu.emptyText.length > 0
            width: parent.width
            padding: 0.5 * Theme.rootPixelSize
            text: menu.emptyText
            wrapMode: Text.Wrap
            size: 0.85
            tone: "muted"
        }

        Repeater {
            model: menu.entries

            Rectangle {
                required property var modelData
                required property int index

                objectName: "viewerMenuItem"
                width: column.width
                height: 2 * Theme.rootPixelSize
                radius: 0.375 * Theme.rootPixelSize
                color: itemMouse.containsMouse ? Theme.surfaceRaised : "transparent"

                AppText {
                    anchors.left: parent.left
                    anchors.leftMargin: 0.6 * Theme.rootPixelSize
                    anchors.right: count.left
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: parent.modelData.name
                    size: 0.875
                }

                AppText {
                    id: count
                    anchors.right: parent.right
                    anchors.rightMargin: 0.6 * Theme.rootPixelSize
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.countText
                    size: 0.75
                    tone: "muted"
                }

                MouseArea {
                    id: itemMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: menu.chosen(parent.index)
                }
            }
        }
    }
}
