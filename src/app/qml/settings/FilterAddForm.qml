import QtQuick
import Ostrivane
import Ostrivane.Settings
import Ostrivane.Library

// The add form: the draft rule's action, type, "Case sensitive" (for the case-aware types) and
// pattern, with "Add"; a regex the engine refuses shows the engine's message and cannot be added.
Column {
    id: form

    property FilterEditor editor

    spacing: 0.5 * Theme.rootPixelSize

    Row {
        spacing: 0.5 * Theme.rootPixelSize

        SelectMenu {
            objectName: "draftAction"
            options: form.editor.actionOptions
            value: form.editor.draftAction
            onActivated: (value) => form.editor.draftAction = value
        }

        SelectMenu {
            objectName: "draftType"
            options: form.editor.draftTypeOptions
            value: form.editor.draftType
            onActivated: (value) => form.editor.draftType = value
        }

        AppCheckBox {
            objectName: "draftCaseSensitive"
            visible: form.editor.draftCaseAware
            text: "Case sensitive"
            checked: form.editor.draftCaseSensitive
            onToggled: (checked) => form.editor.draftCaseSensitive = checked
        }
    }

    Item {
        width: parent.width
        implicitHeight: add.implicitHeight

        AppTextField {
            objectName: "draftPattern"
            anchors.left: parent.left
            anchors.right: add.left
            anchors.rightMargin: 0.5 * Theme.rootPixelSize
            mono: true
            placeholder: form.editor.draftPlaceholder
            text: form.editor.draftPattern
            onTextEdited: form.editor.draftPattern = text
            onAccepted: form.editor.addDraft()
        }

        TipButton {
            id: add
            objectName: "addFilter"
            anchors.right: parent.right
            text: "Add"
            accent: true
            available: form.editor.canAdd
            onClicked: form.editor.addDraft()
        }
    }

    AppText {
        objectName: "draftPatternError"
        width: parent.width
        visible: text.length > 0
        text: form.editor.draftError
        tone: "danger"
        size: 0.85
        wrapMode: Text.Wrap
    }
}
