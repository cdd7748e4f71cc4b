import QtQuick
import Ostrivane
import Ostrivane.Settings

// The counts line of a grid card: replies, images and the sticky, closed and archived glyphs.
Row {
    id: stats

    property int replies
    property int images
    property bool sticky
    property bool closed
    property bool archived

    spacing: 0.6 * Theme.rootPixelSize

    Row {
        spacing: 0.25 * Theme.rootPixelSize
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            glyph: "💬"
            size: 0.75
        }
        AppText {
            text: stats.replies
            tone: "muted"
            size: 0.75
        }
    }
    Row {
        spacing: 0.25 * Theme.rootPixelSize
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            glyph: "🖼"
            size: 0.75
            tint: Theme.textMuted
        }
        AppText {
            text: stats.images
            tone: "muted"
            size: 0.75
        }
    }
    CardMarker {
        visible: stats.sticky
        glyph: "📌"
        title: "Sticky"
    }
    CardMarker {
        visible: stats.closed
        glyph: "🔒"
        title: "Closed"
    }
    CardMarker {
        visible: stats.archived
        glyph: "🗄"
        title: "Archived"
    }
}
