import QtQuick
import Ostrivane
import Ostrivane.Settings

// A field of the rule tester's sample post: its label above a one-line input.
Column {
    id: field

    property string label
    property alias text: input.text
    signal edited(string text)

    spacing: 0.25 * Theme.rootPixelSize

    AppText {
        text: field.label
        tone: "muted"
        size: 0.8
    }

    AppTextField {
        id: input
        objectName: field.objectName + "Field"
        width: parent.width
        onTextEdited: field.edited(text)
    }
}
