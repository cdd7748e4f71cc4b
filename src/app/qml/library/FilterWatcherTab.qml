import QtQuick
import Ostrivane
import Ostrivane.Settings

// One tab of the filter watcher view: its label, underlined in the accent colour while selected.
Item {
    id: tab

    property string text
    property bool selected: false
    signal clicked

    implicitWidth: label.implicitWidth + 1.5 * Theme.rootPixelSize
    implicitHeight: label.implicitHeight + 1.1 * Theme.rootPixelSize
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: text

    AppText {
        id: label
        anchors.centerIn: parent
        text: tab.text
        tone: tab.selected ? "accent" : "muted"
        size: 0.95
        font.weight: Font.DemiBold
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        radius: 1
        color: tab.selected ? Theme.accent : (tab.activeFocus ? Theme.border : "transparent")
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.clicked()
    }

    Keys.onReturnPressed: tab.clicked()
    Keys.onSpacePressed: tab.clicked()
}
