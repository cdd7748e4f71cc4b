import QtQuick
import Ostrivane
import Ostrivane.Settings

// A labelled folder-name field; every keystroke is reported through edited(value).
Column {
    id: field

    property string label
    property string text
    signal edited(string value)

    spacing: 0.3 * Theme.rootPixelSize

    AppText {
        text: field.label
        tone: "muted"
        size: 0.8
        font.weight: Font.DemiBold
    }

    AppTextField {
        objectName: field.objectName + "Field"
        width: parent.width
        placeholder: "Folder name"
        text: field.text
        onTextEdited: field.edited(text)
    }
}
