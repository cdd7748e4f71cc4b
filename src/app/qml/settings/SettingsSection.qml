import QtQuick
import Ostrivane
import Ostrivane.Settings

// A section of the settings view: a small upper-case title above its content.
Column {
    id: section

    property string title
    default property alias content: body.data

    spacing: 0.75 * Theme.rootPixelSize

    AppText {
        objectName: "sectionTitle"
        text: section.title
        tone: "muted"
        size: 0.75
        font.weight: Font.Bold
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.08 * Theme.rootPixelSize
    }

    Column {
        id: body
        width: parent.width
        spacing: 0.75 * Theme.rootPixelSize
    }
}
