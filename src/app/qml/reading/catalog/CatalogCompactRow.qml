import QtQuick
import Ostrivane
import Ostrivane.Settings

// One line per thread: the counts in a fixed column, the subject in the accent colour and the
// start of the comment.
CatalogCardFrame {
    id: row

    required property string compactSubject
    required property string compactExcerpt
    required property int replies
    required property int images

    reducedMenu: true
    radius: 0.4 * Theme.rootPixelSize
    implicitHeight: 2.25 * Theme.rootPixelSize

    AppText {
        id: counts
        anchors.left: parent.left
        anchors.leftMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: 64 * Theme.fontScale
        horizontalAlignment: Text.AlignRight
        text: "R:" + row.replies + " I:" + row.images
        tone: "muted"
        size: 0.7
        elide: Text.ElideRight
    }

    AppText {
        id: subject
        anchors.left: counts.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width * 0.4)
        visible: text.length > 0
        text: row.compactSubject
        textFormat: Text.PlainText
        tone: "accent"
        size: 0.85
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    AppText {
        anchors.left: subject.visible ? subject.right : counts.right
        anchors.leftMargin: 0.75 * Theme.rootPixelSize
        anchors.right: parent.right
        anchors.rightMargin: 0.6 * Theme.rootPixelSize
        anchors.verticalCenter: parent.verticalCenter
        text: row.compactExcerpt
        textFormat: Text.PlainText
        size: 0.85
        elide: Text.ElideRight
    }
}
