import QtQuick
import Ostrivane
import Ostrivane.Settings

// A multi-line text input of a fixed number of lines, with a placeholder shown while it is empty.
// textChanged fires on every change of the text.
Rectangle {
    id: area

    property alias text: edit.text
    property string placeholder
    property int lines: 4

    implicitWidth: 20 * Theme.rootPixelSize
    implicitHeight: lines * Theme.lineHeight * 0.9 * Theme.rootPixelSize + Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.background
    border.color: edit.activeFocus ? Theme.accent : Theme.border
    clip: true

    TextEdit {
        id: edit
        objectName: area.objectName + "Input"
        anchors.fill: parent
        anchors.margins: 0.5 * Theme.rootPixelSize
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: Theme.onAccent
        font.family: Theme.fontFamily
        font.pixelSize: 0.9 * Theme.rootPixelSize

        AppText {
            width: parent.width
            visible: edit.text.length === 0
            text: area.placeholder
            tone: "muted"
            size: 0.9
        }
    }
}
