import QtQuick
import Ostrivane
import Ostrivane.Settings

// A view's heading row: the title, an optional line under it, and actions at the right.
Item {
    id: heading

    property string title
    property string subtitle
    default property alias actions: actionRow.data

    // The title keeps its place whether or not the view has actions or a subtitle, so it does not
    // shift between views; the actions centre on the title line.
    implicitHeight: Math.max(titleColumn.implicitHeight, actionRow.y + actionRow.implicitHeight)

    Column {
        id: titleColumn
        anchors.left: parent.left
        anchors.right: actionRow.left
        anchors.rightMargin: Theme.rootPixelSize
        anchors.top: parent.top
        spacing: 0.2 * Theme.rootPixelSize

        AppText {
            id: titleText
            objectName: "pageTitle"
            width: parent.width
            text: heading.title
            size: 1.5
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: heading.subtitle
            tone: "muted"
            size: 0.85
        }
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        y: titleColumn.y + titleText.y + (titleText.height - height) / 2
        spacing: 0.5 * Theme.rootPixelSize
    }
}
