import QtQuick
import Ostrivane
import Ostrivane.Settings

// A post of an open archive: its number, poster ID and subject, and its comment on up to three
// lines.
Rectangle {
    id: item

    required property string numberText
    required property string posterIdText
    required property string subject
    required property string comment
    required property bool hasComment

    objectName: "archivePost"
    implicitHeight: textColumn.implicitHeight + 1.2 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: textColumn
        x: 0.75 * Theme.rootPixelSize
        width: parent.width - 1.5 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.25 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.5 * Theme.rootPixelSize

            AppText {
                id: numberLabel
                text: item.numberText
                tone: "muted"
                mono: true
                size: 0.8
            }

            AppText {
                anchors.baseline: numberLabel.baseline
                visible: text.length > 0
                text: item.posterIdText
                tone: "muted"
                mono: true
                size: 0.8
            }
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: item.subject
            size: 0.9
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        AppText {
            width: parent.width
            text: item.comment
            tone: item.hasComment ? "normal" : "muted"
            size: 0.9
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 3
        }
    }
}
