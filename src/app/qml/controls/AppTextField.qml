import QtQuick
import Ostrivane
import Ostrivane.Settings

// A one-line text input with a placeholder shown while it is empty. textEdited fires on the person's
// edits only, not when `text` is set.
Rectangle {
    id: field

    property alias text: input.text
    property string placeholder
    property bool mono: false
    signal textEdited
    signal accepted

    function focusInput() {
        input.forceActiveFocus()
    }

    implicitWidth: 14 * Theme.rootPixelSize
    implicitHeight: 2.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.background
    border.color: input.activeFocus ? Theme.accent : Theme.border

    TextInput {
        id: input
        objectName: field.objectName + "Input"
        anchors.fill: parent
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        // Unfocused, a long text shows from its start.
        autoScroll: activeFocus
        selectByMouse: true
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: Theme.onAccent
        font.family: field.mono ? Theme.monoFontFamily : Theme.fontFamily
        font.pixelSize: 0.9 * Theme.rootPixelSize
        onTextEdited: field.textEdited()
        onAccepted: field.accepted()

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: input.text.length === 0
            text: field.placeholder
            tone: "muted"
            size: 0.9
            elide: Text.ElideRight
        }
    }
}
