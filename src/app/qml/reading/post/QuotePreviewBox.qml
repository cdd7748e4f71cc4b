import QtQuick
import Ostrivane
import Ostrivane.Settings

// The preview of a quoted post under the pointer: drawn above the whole window and deaf to the
// pointer, so it never steals the hover of the link it belongs to.
Rectangle {
    id: box

    required property Item anchorItem
    property point pointer
    // {number, posterId, replies, time, subject, snippet, name}, or null for no box.
    property var record: null

    readonly property Item overlayParent: anchorItem.Window.window ? anchorItem.Window.window.contentItem : null
    readonly property point origin: overlayParent ? anchorItem.mapToItem(overlayParent, pointer.x, pointer.y) : Qt.point(0, 0)

    objectName: "quotePreview"
    parent: overlayParent
    visible: record !== null && overlayParent !== null
    enabled: false
    z: 1000
    width: 288 * Theme.fontScale
    height: column.implicitHeight + 1.2 * Theme.rootPixelSize
    x: overlayParent ? Math.max(0, Math.min(origin.x - width / 3, overlayParent.width - width)) : 0
    y: origin.y + 1.25 * Theme.rootPixelSize
    radius: 0.5 * Theme.rootPixelSize
    color: Theme.surfaceRaised
    border.color: Theme.border

    Column {
        id: column
        x: 0.6 * Theme.rootPixelSize
        y: 0.6 * Theme.rootPixelSize
        width: parent.width - 1.2 * Theme.rootPixelSize
        spacing: 0.25 * Theme.rootPixelSize

        Row {
            spacing: 0.5 * Theme.rootPixelSize
            AppText { text: box.record ? box.record.number : ""; size: 0.75; mono: true; tone: "muted" }
            AppText { text: box.record ? box.record.posterId : ""; size: 0.75; mono: true; tone: "muted" }
            AppText { text: box.record ? box.record.replies : ""; size: 0.75; tone: "muted" }
            AppText { text: box.record ? box.record.time : ""; size: 0.75; tone: "muted" }
        }

        AppText {
            width: parent.width
            visible: text.length > 0
            text: box.record ? box.record.subject : ""
            tone: "accent"
            size: 0.85
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }

        AppText {
            width: parent.width
            text: box.record ? box.record.snippet : ""
            textFormat: Text.PlainText
            size: 0.85
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }

        AppText {
            visible: text.length > 0
            text: box.record ? box.record.name : ""
            size: 0.7
            tone: "muted"
        }
    }
}
