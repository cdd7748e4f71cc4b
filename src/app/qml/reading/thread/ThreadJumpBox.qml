import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Reading

// "Go to post": a post number and "Go"; Escape closes it.
Row {
    spacing: 0.5 * Theme.rootPixelSize

    onVisibleChanged: if (visible) field.focusInput()

    AppTextField {
        id: field
        objectName: "jumpField"
        width: 14 * Theme.rootPixelSize
        placeholder: "Post number..."
        mono: true
        text: ThreadKeys.jumpText
        onTextEdited: ThreadKeys.jumpText = text
        onAccepted: ThreadKeys.submitJump()
        Keys.onEscapePressed: ThreadKeys.closeJumpBox()
    }

    AppButton {
        objectName: "jumpGo"
        accent: true
        text: "Go"
        onClicked: ThreadKeys.submitJump()
    }
}
