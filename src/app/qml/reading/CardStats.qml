import QtQuick
import Ostrivane
import Ostrivane.Core

// The counts line of a grid card: replies, images and the sticky, closed and archived glyphs.
Row {
    id: stats

    property int replies
    property int images
    property bool sticky
    property bool closed
    property bool archived

    spacing: 0.6 * Theme.rootPixelSize

    AppText {
        text: "💬 " + stats.replies
        tone: "muted"
        size: 0.75
    }
    AppText {
        text: "🖼 " + stats.images
        tone: "muted"
        size: 0.75
    }
    Repeater {
        model: [{ shown: stats.sticky, glyph: "📌", title: "Sticky" },
                { shown: stats.closed, glyph: "🔒", title: "Closed" },
                { shown: stats.archived, glyph: "🗄", title: "Archived" }]

        AppText {
            required property var modelData
            objectName: "cardMarker"
            visible: modelData.shown
            text: modelData.glyph
            size: 0.75
            Accessible.name: modelData.title

            HoverHandler { id: markerHover }
            AppToolTip {
                text: modelData.title
                shown: markerHover.hovered
            }
        }
    }
}
