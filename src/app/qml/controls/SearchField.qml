import QtQuick
import Ostrivane
import Ostrivane.Settings

// A search input with a clear button "×" while it holds text. Views call focusField() when asked
// to focus their search box.
Rectangle {
    id: field

    property alias text: input.text
    property string placeholder: "Search"
    signal accepted

    function focusField() {
        input.forceActiveFocus()
        input.selectAll()
    }

    implicitWidth: 16 * Theme.rootPixelSize
    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.surface
    border.color: input.activeFocus ? Theme.accent : Theme.border

    TextInput {
        id: input
        objectName: "searchInput"
        anchors.left: parent.left
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.rightMargin: 0.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: Theme.onAccent
        font.family: Theme.fontFamily
        font.pixelSize: 0.9 * Theme.rootPixelSize
        onAccepted: field.accepted()
        Keys.onEscapePressed: input.text = ""

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text.length === 0
            text: field.placeholder
            tone: "muted"
            size: 0.9
        }
    }

    AppText {
        id: clear
        objectName: "searchClear"
        anchors.right: parent.right
        anchors.rightMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        visible: input.text.length > 0
        text: "×"
        tone: "muted"
        size: 1.1

        MouseArea {
            anchors.fill: parent
            anchors.margins: -0.3 * Theme.rootPixelSize
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                input.text = ""
                input.forceActiveFocus()
            }
        }
    }
}
