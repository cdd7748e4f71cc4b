import QtQuick
import Ostrivane
import Ostrivane.Core

// STAND-IN for the opening-post card: a header line and the plain comment, from the card model's
// roles. To be replaced by PostCard (opening-post form, blur flag as for the cards) once it is in.
CatalogCardFrame {
    id: item

    required property int threadNo
    required property string name
    required property string relativeTime
    required property string gridSubject
    required property string comment
    required property int replies
    required property int images

    implicitHeight: column.implicitHeight + 1.5 * Theme.rootPixelSize

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 0.75 * Theme.rootPixelSize
        spacing: 0.35 * Theme.rootPixelSize

        Row {
            width: parent.width
            spacing: 0.6 * Theme.rootPixelSize

            AppText {
                text: item.name
                textFormat: Text.PlainText
                size: 0.85
                font.weight: Font.DemiBold
                color: Theme.success
            }
            AppText {
                text: item.relativeTime
                tone: "muted"
                size: 0.8
            }
            AppText {
                text: "No." + item.threadNo
                tone: "muted"
                mono: true
                size: 0.8
            }
            AppText {
                text: "R:" + item.replies + " I:" + item.images
                tone: "muted"
                mono: true
                size: 0.8
            }
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: item.gridSubject
            textFormat: Text.PlainText
            tone: "accent"
            size: 0.95
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        AppText {
            width: parent.width
            text: item.comment
            textFormat: Text.PlainText
            size: 0.9
            wrapMode: Text.Wrap
            maximumLineCount: 12
            elide: Text.ElideRight
        }
    }
}
