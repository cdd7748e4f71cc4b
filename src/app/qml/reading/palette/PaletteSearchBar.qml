import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// The palette's input between a search glyph and the "Esc" hint. Arrows and Enter go to the palette.
Item {
    id: bar

    function focusInput() {
        input.forceActiveFocus()
    }

    implicitHeight: 3.5 * Theme.rootPixelSize

    Icon {
        id: glyph
        x: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        tint: Theme.textMuted
        sizePx: 18
    }

    TextInput {
        id: input
        objectName: "paletteInput"
        anchors.left: glyph.right
        anchors.right: escHint.left
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.rightMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: Theme.onAccent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.rootPixelSize
        text: CommandPalette.query
        onTextEdited: CommandPalette.query = text
        Keys.onPressed: (event) => { event.accepted = CommandPalette.handleKey(event.key) }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: input.text.length === 0
            text: "Search boards, paste a thread URL, or type a command..."
            tone: "muted"
            elide: Text.ElideRight
        }
    }

    KeyHint {
        id: escHint
        anchors.right: parent.right
        anchors.rightMargin: Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: "Esc"
    }
}
