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
        text: ThreadPage.jumpText
        onTextEdited: ThreadPage.jumpText = text
        onAccepted: ThreadPage.submitJump()
        Keys.onEscapePressed: ThreadPage.closeJumpBox()
    }

    AppButton {
        objectName: "jumpGo"
        accent: true
        text: "Go"
        onClicked: ThreadPage.submitJump()
    }
}
